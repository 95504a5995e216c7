#pragma once
// The heads-up display of a level scene, one behaviour on the level's canvas: the cash balance, the
// level number, the time-flux display (a bar while the rewind charge refills, a pulsing clock while it
// is ready), the rewind image and the tap-to-release hint during a rewind, the first level's tutorial,
// and the restart button, next button, victory banner and particles at the end of a run.
//
// It owns the run's live balance: other behaviours add to `currentBalance`, and the HUD's next frame
// writes the new balance to the label and into the hub's cash (which the hub saves when a level is
// won). While the balance has not changed since the level started, the label keeps its authored text.
// When the flux display shows and hides is the time manager's decision, told through the commands.
// The end-of-run objects are only ever shown; a new level scene brings a new HUD.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

class UI_Manager : public engine::Behaviour {
public:
    TT_COMPONENT(UI_Manager);
    // hidden until the vehicle is wrecked
    TT_FIELD(engine::Ref<engine::GameObject>, restartButton, engine::Required{});
    // hidden until the level is won
    TT_FIELD(engine::Ref<engine::GameObject>, nextButton, engine::Required{});
    // shown while a rewind plays
    TT_FIELD(engine::Ref<engine::GameObject>, rewindImg, engine::Required{});
    // victory banner
    TT_FIELD(engine::Ref<engine::GameObject>, victory, engine::Required{});
    // victory particle effect
    TT_FIELD(engine::Ref<engine::GameObject>, victoryParticles, engine::Required{});
    // the flux bar's group; its opacity fades
    TT_FIELD(engine::Ref<engine::CanvasGroup>, timeFluxBarCanv, engine::Required{});
    // the clock's group; its opacity fades
    TT_FIELD(engine::Ref<engine::CanvasGroup>, timeFluxClockCanv, engine::Required{});
    // the clock; its local scale pulses
    TT_FIELD(engine::Ref<engine::Image>, clockImg, engine::Required{});
    // the flux bar: the charge, 0..1
    TT_FIELD(engine::Ref<engine::Slider>, timeSlider, engine::Required{});
    // cash balance
    TT_FIELD(engine::Ref<engine::Text>, cashTxt, engine::Required{});
    // "Level N"
    TT_FIELD(engine::Ref<engine::Text>, levelText, engine::Required{});
    // shown while a tap can end the rewind
    TT_FIELD(engine::Ref<engine::GameObject>, tapToRelease, engine::Required{});
    // tutorial overlay: the first level's only
    TT_FIELD(engine::Ref<engine::GameObject>, tutorialCanvas);
    TT_FIELD(int, currentBalance) = 0;   // the run's live cash; the hub's cash from the first frame on

    void OnCreate() override;      // registers in the hub
    void OnFirstFrame() override;  // balance from the hub, the clock's authored scale, the level label, ClockReady
    void OnFrame() override;       // UpdateText, then the bar follows the flux charge when it changed

    /// Reloads the level through the level manager (the restart button).
    void RestartScene();
    TT_COMMAND(RestartScene);
    /// Loads the next level through the level manager (the next button).
    void NextScene();
    TT_COMMAND(NextScene);
    void DisableTutorialCanv();
    TT_COMMAND(DisableTutorialCanv);
    /// Shows the victory banner, then its particles.
    void ShowVictory();
    TT_COMMAND(ShowVictory);
    void ShowRestartButton();
    TT_COMMAND(ShowRestartButton);
    void ShowNextButton();
    TT_COMMAND(ShowNextButton);
    void TapToReleaseShow();
    TT_COMMAND(TapToReleaseShow);
    void TapToReleaseHide();
    TT_COMMAND(TapToReleaseHide);
    void ShowRewind();
    TT_COMMAND(ShowRewind);
    void HideRewind();
    TT_COMMAND(HideRewind);
    /// Fades the flux bar in / out over 0.5 s.
    void ShowTimeFlux();
    TT_COMMAND(ShowTimeFlux);
    void HideTimeFlux();
    TT_COMMAND(HideTimeFlux);
    /// Fades the clock in over 0.5 s and starts its endless pulse to 1.2 times its authored scale,
    /// one second each way. A pulse still running is stopped first, so there is only ever one.
    void ClockReady();
    TT_COMMAND(ClockReady);
    /// Stops the pulse, puts the clock back to its authored scale and fades it out over 0.5 s.
    void ClockCharging();
    TT_COMMAND(ClockCharging);

private:
    /// Writes a changed balance to the label and to the hub.
    void UpdateText();
    /// Counts the label up to the balance over 0.3 s. Nothing in the game calls it; content may bind it.
    void TweenBalance();
    TT_COMMAND(TweenBalance);
    /// Fades a canvas group from its opacity to `to`; the end value is set once more at the end.
    void fadeTo(engine::CanvasGroup& group, float to);

    bool tweeningBalance = false;          // a balance tween runs
    int prevBalance = 0;                   // the balance last written to the label
    engine::Vec3 baseClockScale{1, 1, 1};  // the clock's local scale as authored (first frame)
    engine::TweenHandle clockTween;        // the clock's running pulse
};
