/*
 * Hands the authored image and hot spot to the engine once.
 */
#include "hud/MyCursor.h"

#include "engine/ui/PointerImage.h"

void MyCursor::OnFirstFrame() { engine::setPointerImage(myCursor, hotSpot); }
