/*
 * Sets up a popup's motion at its first frame, then leaves its fade and removal to a routine that
 * runs beside the rise.
 */
#include "hud/AlignToCamera.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

namespace {
constexpr float kRise = 5;           // units
constexpr float kRiseSeconds = 1;
constexpr float kFadeDelay = 0.2f;   // seconds of game time
constexpr float kFadeSeconds = 0.2f;
}  // namespace

void AlignToCamera::OnFirstFrame() {
    engine::Transform& t = transform();
    // Looking at a point one view direction ahead makes the label parallel to the view, not aimed
    // at the camera.
    if (const engine::Camera* camera = engine::Camera::main(engine()))
        t.lookAt(t.position() + camera->forward(), engine::Vec3(0, 1, 0));
    tweenMoveY(t, t.position().y + kRise, kRiseSeconds);
    startRoutine(FadeAndRemove());
}

engine::Routine AlignToCamera::FadeAndRemove() {
    co_await engine::seconds(kFadeDelay);
    if (engine::CanvasGroup* group = canvGrp.get()) {
        engine::Transform* t = &transform();
        tweenFade(*group, 0, kFadeSeconds)
            .ease(engine::Ease::OutSine)
            .onComplete([this, t] { killTweens(*t); });
    }
    // Waits out the fade: 0.2 + 0.2 = 0.4 s, so the 1 s rise is cut short.
    co_await engine::seconds(kFadeSeconds);
    // A label without a parent removes only itself.
    engine::Transform* parent = transform().parent();
    destroy(parent ? parent->gameObject() : gameObject());
}
