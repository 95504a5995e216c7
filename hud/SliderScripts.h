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
    engine::Ref<engine::Slider> slider;   // source of the value
    engine::Ref<engine::Image> fill;      // image whose fill amount follows the slider

    static void describe(engine::Fields<SliderScripts>& f);

    void OnFirstFrame() override;

    /// The fill amount becomes the slider's value (as it stands, not scaled to the slider's range).
    void FillSlider();
};
