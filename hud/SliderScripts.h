#pragma once
// Copies a slider's value into an image's fill amount: at its first frame, and whenever content binds
// the slider's value change to FillSlider (the HUD's flux bar fills the clock's dial this way).
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

class SliderScripts : public engine::Behaviour {
public:
    TT_COMPONENT(SliderScripts);
    TT_FIELD(engine::Ref<engine::Slider>, slider, engine::Required{});  // source of the value
    TT_FIELD(engine::Ref<engine::Image>, fill, engine::Required{});     // image whose fill amount follows it

    void OnFirstFrame() override;

    /// The fill amount becomes the slider's value (as it stands, not scaled to the slider's range).
    void FillSlider();
    TT_COMMAND(FillSlider);
};
