/*
 * Carries the run's cash from the hub to the screen and back, and turns commands into shown
 * objects and fades. The balance is read from the hub once, at the first frame; after that
 * currentBalance leads, and each change is copied to the label and the hub. The flux bar is polled
 * from the time manager every frame, while the clock changes only through ClockReady and
 * ClockCharging, which share one tween handle and the authored scale.
 */
#include "hud/UI_Manager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "game/LevelManager.h"
#include "rewind/TimeManager.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 1.0f;      // each way
constexpr float kBalanceTweenSeconds = 0.3f;

}  // namespace

void UI_Manager::OnCreate() { registerInHub(*this); }

void UI_Manager::OnFirstFrame() {
    currentBalance = hub().cash;
    // Must be taken before ClockReady below, which resets the clock to this scale.
    baseClockScale = clockImg->transform().localScale();
    // The count of levels played, not the scene index: it goes on counting after the last scene.
    if (LevelManager* levels = LevelManager::Instance())
        levelText->setText("Level " + std::to_string(levels->levelsPlayed));
    ClockReady();
}

void UI_Manager::OnFrame() {
    UpdateText();
    // The rewind comes with the time manager; a level without one leaves the bar as authored.
    if (TimeManager* flux = hub().timeManager.get())
        if (timeSlider->value() != flux->fluxCharge) timeSlider->setValue(flux->fluxCharge);
}

// Compares with the last balance written, which starts at 0: a hub cash of 50 is written at the
// first update, while 0 leaves the authored text until the balance changes. Cash must be added to
// currentBalance, since a value put straight into the hub is overwritten at the next change.
void UI_Manager::UpdateText() {
    if (prevBalance == currentBalance) return;
    prevBalance = currentBalance;
    cashTxt->setText(std::to_string(prevBalance));
    hub().cash = prevBalance;
}

void UI_Manager::TweenBalance() {
    if (currentBalance == prevBalance || tweeningBalance) return;
    tweeningBalance = true;
    tweenInt([this] { return prevBalance; }, [this](int v) { prevBalance = v; }, currentBalance, kBalanceTweenSeconds)
        .ease(engine::Ease::OutSine)
        .onComplete([this] {
            tweeningBalance = false;
            cashTxt->setText(std::to_string(currentBalance));
        });
}

void UI_Manager::RestartScene() {
    if (LevelManager* levels = LevelManager::Instance())
        levels->RestartScene();
    else
        engine::logWarn("restart: there is no level manager (the level was not started from the start scene)");
}

void UI_Manager::NextScene() {
    if (LevelManager* levels = LevelManager::Instance())
        levels->LoadNextScene();
    else
        engine::logWarn("next level: there is no level manager (the level was not started from the start scene)");
}

void UI_Manager::DisableTutorialCanv() {
    // The one reference that is not Required, hence the check.
    if (engine::GameObject* tutorial = tutorialCanvas.get()) tutorial->setActive(false);
}

void UI_Manager::ShowVictory() {
    victory->setActive(true);
    victoryParticles->setActive(true);
}

void UI_Manager::ShowRestartButton() { restartButton->setActive(true); }
void UI_Manager::ShowNextButton() { nextButton->setActive(true); }
void UI_Manager::TapToReleaseShow() { tapToRelease->setActive(true); }
void UI_Manager::TapToReleaseHide() { tapToRelease->setActive(false); }
void UI_Manager::ShowRewind() { rewindImg->setActive(true); }
void UI_Manager::HideRewind() { rewindImg->setActive(false); }
void UI_Manager::ShowTimeFlux() { fadeTo(*timeFluxBarCanv, 1); }
void UI_Manager::HideTimeFlux() { fadeTo(*timeFluxBarCanv, 0); }

void UI_Manager::ClockReady() {
    fadeTo(*timeFluxClockCanv, 1);
    engine::Transform& clock = clockImg->transform();
    // A second pulse would fight the first, and ClockCharging could stop only one of them.
    clockTween.kill();
    // A killed pulse can leave the clock at any size up to 1.2 times; starting from the authored
    // scale keeps repeated calls from shifting the pulse's range. A clock authored at 0.5 swings
    // between 0.5 and 0.6.
    clock.setLocalScale(baseClockScale);
    clockTween = tweenScale(clock, baseClockScale * kPulseScale, kPulseSeconds).loops(-1, engine::LoopType::Yoyo);
}

// Undoes ClockReady; the pulse is killed first, or it would go on writing the scale restored here.
void UI_Manager::ClockCharging() {
    clockTween.kill();
    clockImg->transform().setLocalScale(baseClockScale);
    fadeTo(*timeFluxClockCanv, 0);
}

void UI_Manager::fadeTo(engine::CanvasGroup& group, float to) {
    // The callback runs half a second later, when the group may be gone, so it keeps a Ref to
    // check instead of the plain reference.
    engine::Ref<engine::CanvasGroup> ref(&group);
    tweenFade(group, to, kFadeSeconds).onComplete([ref, to] {
        if (engine::CanvasGroup* g = ref.get()) g->alpha = to;
    });
}
