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
}  // namespace engine

class StatsExample : public engine::Behaviour {
public:
    TT_COMPONENT(StatsExample);
    TT_FIELD(float, maxHealth) = 0;
    TT_FIELD(float, maxThirst) = 0;
    TT_FIELD(float, maxHunger) = 0;
    TT_FIELD(float, thirstInRate) = 0;                  // thirst lost per second (scaled time)
    TT_FIELD(float, hungerInRate) = 0;                  // hunger lost per second
    TT_FIELD(engine::Ref<engine::Slider>, healthBar);
    TT_FIELD(engine::Ref<engine::Slider>, hungerBar);   // looked up by name when not set
    TT_FIELD(engine::Ref<engine::Slider>, thirstBar);   // looked up by name when not set
    TT_FIELD(float, health) = 0;                        // maxHealth at the first frame
    TT_FIELD(float, thirst) = 0;                        // maxThirst at the first frame
    TT_FIELD(float, hunger) = 0;                        // maxHunger at the first frame
    TT_FIELD(bool, playerDead) = false;                 // stops the stats from falling

    static constexpr const char* kDeathMessage = "You have died because of thrst or hunger";

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Adds `decreaseRate` to thirst: no upper limit, and also after death (it does not revive).
    void Drink(float decreaseRate);
    /// Marks the player dead and logs the death message.
    void Die();
    TT_COMMAND(Die);
};
