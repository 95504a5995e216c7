/*
 * Switches a peep between facing the van and running from a car through one shared flag,
 * carDetected. The CarCheck routine sets and clears the flag, and OnFrame reads it to choose the
 * movement. The heading for a flight is set once, when the flag goes up, so nothing else may turn
 * the peep until it goes down.
 */
#include "peeps/Peep.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Queries.h"
#include "engine/render/Model.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "peeps/PeepManager.h"
#include "rewind/TimeManager.h"
#include "vehicle/PlayerController.h"

void Peep::OnFirstFrame() {
    mat = gameObject().getComponentInChildren<engine::Model>();
    GameManager& game = hub();
    if (PlayerController* van = game.playerController.get()) player = &van->transform();
    PeepManager* peeps = game.peepManager.get();
    // The colour is read now, not when the peep was cloned: if NextColor runs in between, the peep
    // takes the later colour.
    if (engine::Model* model = mat.get(); model && peeps) model->setColor(peeps->currentColor);

    if (fakePeep) return;
    startRoutine(DelayedAnimatorStart());
    startRoutine(CarCheck());
}

void Peep::OnFrame() {
    if (fakePeep) return;
    engine::Transform& t = transform();
    if (carDetected) {
        // Keeps the heading the car check gave it: straight away from the centre line.
        t.setPosition(t.position() + t.forward() * (runSpeed * time().deltaTime()));
        return;
    }
    engine::Transform* van = player.get();
    if (!van) return;
    const engine::Vec3 v = van->position();
    lookVector = engine::Vec3(v.x, 0, v.z);  // the ground under the van, not the peep's own height
    t.lookAt(lookVector);
}

void Peep::OnDestroy() {
    if (fakePeep) return;
    // The hub may be gone already when the whole world is torn down.
    GameManager* game = GameManager::Instance();
    PeepManager* peeps = game ? game->peepManager.get() : nullptr;
    if (!peeps) return;
    auto& list = peeps->peepList;
    // The entries that stay keep their spawn order. A ramp peep is not in the list, so for it this
    // removes nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Peep>& p) { return p == this; }),
               list.end());
}

void Peep::ReverseAnimator() { SetDirection(-1); }
void Peep::NormalizeAnimator() { SetDirection(1); }
void Peep::StopAnimator() { SetDirection(0); }

void Peep::SetDirection(float direction) {
    if (engine::Animator* a = anim.get()) a->setFloat("Direction", direction);
}

engine::Routine Peep::DelayedAnimatorStart() {
    // Each peep draws its own wait, which puts the peeps of a row out of step with each other.
    co_await engine::seconds(random().range(0.0f, kMaxAnimatorDelay));
    if (engine::Animator* a = anim.get()) a->setEnabled(true);
}

engine::Routine Peep::CarCheck() {
    for (;;) {
        if (rampPeep) co_return;
        const bool car = CarBehind();
        engine::Animator* a = anim.get();
        // Only a change of state is acted on, so a car that stays in range does not restart the
        // flight.
        if (car && !carDetected) {
            if (a) a->setBool("Move", true);
            engine::Transform& t = transform();
            // A peep at x = 8 gets +1 and looks towards x = 9; one at x = -8 gets -1 and looks
            // towards x = -9.
            const float away = t.position().x >= 0 ? 1.0f : -1.0f;  // a peep on the centre line runs to +x
            t.lookAt(t.position() + engine::Vec3(away, 0, 0));
            carDetected = true;
        } else if (!car && carDetected) {
            carDetected = false;
            if (a) a->setBool("Move", false);
        }
        co_await engine::seconds(kCarCheckInterval);
    }
}

bool Peep::CarBehind() const {
    const engine::Vec3 p = transform().position();
    engine::RaycastHit hit;
    if (!engine::raycast(engine::Vec3(p.x, kCarRayHeight, p.z), engine::Vec3(0, 0, -1), carDetectionRange, hit,
                         carLayer))
        return false;
    const TimeManager* rewind = hub().timeManager.get();
    // A rewind counts as no car, so a peep that is fleeing stops at its next check.
    return !(rewind && rewind->isRewinding);
}
