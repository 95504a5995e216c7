#include "hud/MyCursor.h"

#include "engine/ui/PointerImage.h"

void MyCursor::describe(engine::Fields<MyCursor>& f) {
    f.field("myCursor", &MyCursor::myCursor).field("hotSpot", &MyCursor::hotSpot);
}

void MyCursor::OnFirstFrame() { engine::setPointerImage(myCursor, hotSpot); }
