#pragma once
// The few reaches of the pickups and the cargo into the HUD and the time manager, each a no-op when
// the manager is missing from the level (no HUD in a test scene, say) or does not yet carry what is
// asked of it. The checks are made by the compiler on the manager's own class, so nothing here needs
// changing when a manager gains the field or the command.
#include "engine/core/Object.h"

namespace hubreach {

/// Adds `amount` to the HUD's running balance.
template <class Hud> void addBalance(const engine::Ref<Hud>& hud, int amount) {
    if constexpr (requires(Hud& h) { h.currentBalance += amount; }) {
        if (Hud* h = hud.get()) h->currentBalance += amount;
    }
}

/// The HUD's running balance; `fallback` without a HUD that keeps one.
template <class Hud> int balance(const engine::Ref<Hud>& hud, int fallback) {
    if constexpr (requires(Hud& h) { static_cast<int>(h.currentBalance); }) {
        if (Hud* h = hud.get()) return h->currentBalance;
    }
    return fallback;
}

/// A collected passenger speeds up the rewind's recharge: 0.1 more charge unless it is exactly full
/// (the time manager's recharge step caps what goes past 1).
template <class Time> void addFluxCharge(const engine::Ref<Time>& timeManager, float amount) {
    if constexpr (requires(Time& t) { t.fluxCharge += amount; }) {
        if (Time* t = timeManager.get(); t && t->fluxCharge != 1.0f) t->fluxCharge += amount;
    }
}

/// The level is won: the next button, then the victory display.
template <class Hud> void showNextButton(const engine::Ref<Hud>& hud) {
    if constexpr (requires(Hud& h) { h.ShowNextButton(); }) {
        if (Hud* h = hud.get()) h->ShowNextButton();
    }
}
template <class Hud> void showVictory(const engine::Ref<Hud>& hud) {
    if constexpr (requires(Hud& h) { h.ShowVictory(); }) {
        if (Hud* h = hud.get()) h->ShowVictory();
    }
}

}  // namespace hubreach
