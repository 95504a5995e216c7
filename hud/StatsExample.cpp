#include "hud/StatsExample.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"

namespace {

constexpr float kBarPerPoint = 0.01f;   // a stat of 100 fills its bar

engine::Ref<engine::Slider> sliderNamed(const char* name) {
    engine::GameObject* obj = engine::currentEngine().find(name);
    return engine::Ref<engine::Slider>(obj ? obj->getComponent<engine::Slider>() : nullptr);
}

void show(const engine::Ref<engine::Slider>& bar, float stat) {
    if (engine::Slider* s = bar.get()) s->setValue(stat * kBarPerPoint);
}

}  // namespace

void StatsExample::describe(engine::Fields<StatsExample>& f) {
    f.field("maxHealth", &StatsExample::maxHealth)
        .field("maxThirst", &StatsExample::maxThirst)
        .field("maxHunger", &StatsExample::maxHunger)
        .field("thirstInRate", &StatsExample::thirstInRate)
        .field("hungerInRate", &StatsExample::hungerInRate)
        .field("healthBar", &StatsExample::healthBar)
        .field("hungerBar", &StatsExample::hungerBar)
        .field("thirstBar", &StatsExample::thirstBar)
        .field("health", &StatsExample::health)
        .field("thirst", &StatsExample::thirst)
        .field("hunger", &StatsExample::hunger)
        .field("playerDead", &StatsExample::playerDead)
        .command("Die", &StatsExample::Die);
}

void StatsExample::OnFirstFrame() {
    health = maxHealth;
    thirst = maxThirst;
    hunger = maxHunger;
    if (!hungerBar) hungerBar = sliderNamed("HungerBar");
    show(hungerBar, maxHunger);
    if (!thirstBar) thirstBar = sliderNamed("Thirst Bar");
    show(thirstBar, maxThirst);
}

void StatsExample::OnFrame() {
    if (!playerDead) {
        const float dt = engine::gameTime().deltaTime();
        thirst -= thirstInRate * dt;
        hunger -= hungerInRate * dt;
    }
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
