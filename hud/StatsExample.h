#pragma once
// A self-contained example of survival stats: thirst and hunger fall every second, two sliders show
// them (each stat times 0.01, so a stat of 100 fills a bar), and the player dies when either reaches
// zero. Once dead the stats stop falling and the death message is logged again every frame. Sliders
// left unset are looked up by the names "HungerBar" and "Thirst Bar"; bars that are neither set nor
// found are skipped. It reads nothing of the game and nothing calls it.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Slider;
}

class StatsExample : public engine::Behaviour {
public:
    float maxHealth = 0;
    float maxThirst = 0;
    float maxHunger = 0;
    float thirstInRate = 0;                  // thirst lost per second (scaled time)
    float hungerInRate = 0;                  // hunger lost per second
    engine::Ref<engine::Slider> healthBar;
    engine::Ref<engine::Slider> hungerBar;   // looked up by name when not set
    engine::Ref<engine::Slider> thirstBar;   // looked up by name when not set
    float health = 0;                        // maxHealth at the first frame
    float thirst = 0;                        // maxThirst at the first frame
    float hunger = 0;                        // maxHunger at the first frame
    bool playerDead = false;                 // stops the stats from falling

    static constexpr const char* kDeathMessage = "You have died because of thrst or hunger";

    static void describe(engine::Fields<StatsExample>& f);

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Adds `decreaseRate` to thirst: no upper limit, and also after death (it does not revive).
    void Drink(float decreaseRate);
    /// Marks the player dead and logs the death message.
    void Die();
};
