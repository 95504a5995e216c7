#include "hud/SliderScripts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

void SliderScripts::describe(engine::Fields<SliderScripts>& f) {
    f.field("slider", &SliderScripts::slider)
        .field("fill", &SliderScripts::fill)
        .command("FillSlider", &SliderScripts::FillSlider);
}

void SliderScripts::OnFirstFrame() { FillSlider(); }

void SliderScripts::FillSlider() {
    engine::Slider* source = slider.get();
    engine::Image* image = fill.get();
    if (source && image) image->fillAmount = source->value();
}
