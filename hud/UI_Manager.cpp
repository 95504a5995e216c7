#include "hud/UI_Manager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UiTweens.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "rewind/TimeManager.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 1.0f;      // each way
constexpr float kBalanceTweenSeconds = 0.3f;

void setShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* o = obj.get()) o->setActive(shown);
}

/// Fades a canvas group from its current opacity to `to`; the end value is set once more at the end.
void fadeTo(const engine::Ref<engine::CanvasGroup>& group, float to) {
    engine::CanvasGroup* g = group.get();
    if (!g) return;
    engine::tweenFade(*g, to, kFadeSeconds).onComplete([group, to] {
        if (engine::CanvasGroup* done = group.get()) done->alpha = to;
    });
}

}  // namespace

void UI_Manager::describe(engine::Fields<UI_Manager>& f) {
    f.field("restartButton", &UI_Manager::restartButton)
        .field("nextButton", &UI_Manager::nextButton)
        .field("rewindImg", &UI_Manager::rewindImg)
        .field("victory", &UI_Manager::victory)
        .field("victoryParticles", &UI_Manager::victoryParticles)
        .field("timeFluxBarCanv", &UI_Manager::timeFluxBarCanv)
        .field("timeFluxClockCanv", &UI_Manager::timeFluxClockCanv)
        .field("clockImg", &UI_Manager::clockImg)
        .field("timeSlider", &UI_Manager::timeSlider)
        .field("cashTxt", &UI_Manager::cashTxt)
        .field("levelText", &UI_Manager::levelText)
        .field("tapToRelease", &UI_Manager::tapToRelease)
        .field("tutorialCanvas", &UI_Manager::tutorialCanvas)
        .field("currentBalance", &UI_Manager::currentBalance)
        .command("RestartScene", &UI_Manager::RestartScene)
        .command("NextScene", &UI_Manager::NextScene)
        .command("DisableTutorialCanv", &UI_Manager::DisableTutorialCanv)
        .command("ShowVictory", &UI_Manager::ShowVictory)
        .command("ShowRestartButton", &UI_Manager::ShowRestartButton)
        .command("ShowNextButton", &UI_Manager::ShowNextButton)
        .command("TapToReleaseShow", &UI_Manager::TapToReleaseShow)
        .command("TapToReleaseHide", &UI_Manager::TapToReleaseHide)
        .command("ShowRewind", &UI_Manager::ShowRewind)
        .command("HideRewind", &UI_Manager::HideRewind)
        .command("ShowTimeFlux", &UI_Manager::ShowTimeFlux)
        .command("HideTimeFlux", &UI_Manager::HideTimeFlux)
        .command("ClockReady", &UI_Manager::ClockReady)
        .command("ClockCharging", &UI_Manager::ClockCharging)
        .command("TweenBalance", &UI_Manager::TweenBalance);
}

void UI_Manager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->uiManager = this;
}

void UI_Manager::OnFirstFrame() {
    if (GameManager* hub = GameManager::Instance()) currentBalance = hub->cash;
    if (engine::Image* clock = clockImg.get()) baseClockScale = clock->transform().localScale();
    // The count of levels played, not the scene index: it goes on counting after the last scene.
    if (engine::Text* label = levelText.get())
        if (LevelManager* levels = LevelManager::Instance()) label->setText("Level " + std::to_string(levels->levelsPlayed));
    ClockReady();
}

void UI_Manager::OnFrame() {
    UpdateText();
    GameManager* hub = GameManager::Instance();
    TimeManager* time = hub ? hub->timeManager.get() : nullptr;
    engine::Slider* slider = timeSlider.get();
    if (time && slider && slider->value() != time->fluxCharge) slider->setValue(time->fluxCharge);
}

void UI_Manager::UpdateText() {
    if (prevBalance == currentBalance) return;
    prevBalance = currentBalance;
    if (engine::Text* label = cashTxt.get()) label->setText(std::to_string(prevBalance));
    if (GameManager* hub = GameManager::Instance()) hub->cash = prevBalance;
}

void UI_Manager::TweenBalance() {
    if (currentBalance == prevBalance || tweeningBalance) return;
    tweeningBalance = true;
    engine::tweenInt([this] { return prevBalance; }, [this](int v) { prevBalance = v; }, currentBalance,
                     kBalanceTweenSeconds)
        .ease(engine::Ease::OutSine)
        .target(*this)
        .onComplete([this] {
            tweeningBalance = false;
            if (engine::Text* label = cashTxt.get()) label->setText(std::to_string(currentBalance));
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

void UI_Manager::DisableTutorialCanv() { setShown(tutorialCanvas, false); }

void UI_Manager::ShowVictory() {
    setShown(victory, true);
    setShown(victoryParticles, true);
}

void UI_Manager::ShowRestartButton() { setShown(restartButton, true); }
void UI_Manager::ShowNextButton() { setShown(nextButton, true); }
void UI_Manager::TapToReleaseShow() { setShown(tapToRelease, true); }
void UI_Manager::TapToReleaseHide() { setShown(tapToRelease, false); }
void UI_Manager::ShowRewind() { setShown(rewindImg, true); }
void UI_Manager::HideRewind() { setShown(rewindImg, false); }
void UI_Manager::ShowTimeFlux() { fadeTo(timeFluxBarCanv, 1); }
void UI_Manager::HideTimeFlux() { fadeTo(timeFluxBarCanv, 0); }

void UI_Manager::ClockReady() {
    fadeTo(timeFluxClockCanv, 1);
    engine::Image* clock = clockImg.get();
    if (!clock) return;
    // A second pulse would fight the first, and ClockCharging could stop only one of them.
    clockTween.kill();
    clock->transform().setLocalScale(baseClockScale);
    clockTween = engine::tweenScale(clock->transform(), baseClockScale * kPulseScale, kPulseSeconds)
                     .loops(-1, engine::LoopType::Yoyo);
}

void UI_Manager::ClockCharging() {
    clockTween.kill();
    if (engine::Image* clock = clockImg.get()) clock->transform().setLocalScale(baseClockScale);
    fadeTo(timeFluxClockCanv, 0);
}
