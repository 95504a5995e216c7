/*
 * The first-frame copy covers a slider whose value has not changed yet.
 */
#include "hud/SliderScripts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

void SliderScripts::OnFirstFrame() { FillSlider(); }

void SliderScripts::FillSlider() { fill->fillAmount = slider->value(); }
