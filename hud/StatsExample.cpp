/*
 * Fills the stats from their maxima at the first frame, then each frame lowers them, tests for
 * death and redraws the two bars, in that order. The playerDead flag ends only the falling; the
 * tests and the bars go on.
 */
#include "hud/StatsExample.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"

namespace {

// A stat of 50 gives a slider value of 0.5.
constexpr float kBarPerPoint = 0.01f;   // a stat of 100 fills its bar

engine::Ref<engine::Slider> sliderNamed(const engine::Engine& e, const char* name) {
    engine::GameObject* obj = e.find(name);
    return engine::Ref<engine::Slider>(obj ? obj->getComponent<engine::Slider>() : nullptr);
}

void show(const engine::Ref<engine::Slider>& bar, float stat) {
    if (engine::Slider* s = bar.get()) s->setValue(stat * kBarPerPoint);
}

}  // namespace

void StatsExample::OnFirstFrame() {
    health = maxHealth;
    thirst = maxThirst;
    hunger = maxHunger;
    // A bar set in content wins over the lookup by name.
    if (!hungerBar) hungerBar = sliderNamed(engine(), "HungerBar");
    show(hungerBar, maxHunger);
    if (!thirstBar) thirstBar = sliderNamed(engine(), "Thirst Bar");
    show(thirstBar, maxThirst);
}

void StatsExample::OnFrame() {
    if (!playerDead) {
        const float dt = time().deltaTime();
        thirst -= thirstInRate * dt;
        hunger -= hungerInRate * dt;
    }
    // Tested separately, so with both stats at zero the message is logged twice a frame.
    if (thirst <= 0) Die();
    if (hunger <= 0) Die();
    engine::logInfo("{}", thirst);
    show(hungerBar, hunger);
    show(thirstBar, thirst);
}

void StatsExample::Drink(float decreaseRate) { thirst += decreaseRate; }

void StatsExample::Die() {
    playerDead = true;
    engine::logInfo("{}", kDeathMessage);
}
