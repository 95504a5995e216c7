#pragma once
// A short-lived floating label (the money popup): at its first frame it turns to face along the main
// camera's view, starts rising 5 units over 1 s, fades out from 0.2 s to 0.4 s and then removes its
// parent object, which takes the label with it.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

class AlignToCamera : public engine::Behaviour {
public:
    TT_COMPONENT(AlignToCamera);
    TT_FIELD(engine::Ref<engine::CanvasGroup>, canvGrp);  // faded out

    void OnFirstFrame() override;

private:
    engine::Routine FadeAndRemove();
};
