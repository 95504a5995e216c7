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
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class UI_Manager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> restartButton;        // hidden until the vehicle is wrecked
    engine::Ref<engine::GameObject> nextButton;           // hidden until the level is won
    engine::Ref<engine::GameObject> rewindImg;            // shown while a rewind plays
    engine::Ref<engine::GameObject> victory;              // victory banner
    engine::Ref<engine::GameObject> victoryParticles;     // victory particle effect
    engine::Ref<engine::CanvasGroup> timeFluxBarCanv;     // the flux bar's group; its opacity fades
    engine::Ref<engine::CanvasGroup> timeFluxClockCanv;   // the clock's group; its opacity fades
    engine::Ref<engine::Image> clockImg;                  // the clock; its local scale pulses
    engine::Ref<engine::Slider> timeSlider;               // the flux bar; its value is the charge, 0..1
    engine::Ref<engine::Text> cashTxt;                    // cash balance
    engine::Ref<engine::Text> levelText;                  // "Level N"
    engine::Ref<engine::GameObject> tapToRelease;         // shown while a tap can end the rewind
    engine::Ref<engine::GameObject> tutorialCanvas;       // tutorial overlay of the first level
    int currentBalance = 0;   // the run's live cash; the hub's cash from the first frame on

    static void describe(engine::Fields<UI_Manager>& f);

    void OnCreate() override;      // registers in the hub
    void OnFirstFrame() override;  // balance from the hub, the clock's authored scale, the level label, ClockReady
    void OnFrame() override;       // UpdateText, then the bar follows the flux charge when it changed

    /// Reloads the level through the level manager (the restart button).
    void RestartScene();
    /// Loads the next level through the level manager (the next button).
    void NextScene();
    void DisableTutorialCanv();
    /// Shows the victory banner, then its particles.
    void ShowVictory();
    void ShowRestartButton();
    void ShowNextButton();
    void TapToReleaseShow();
    void TapToReleaseHide();
    void ShowRewind();
    void HideRewind();
    /// Fades the flux bar in / out over 0.5 s.
    void ShowTimeFlux();
    void HideTimeFlux();
    /// Fades the clock in over 0.5 s and starts its endless pulse to 1.2 times its authored scale,
    /// one second each way. A pulse still running is stopped first, so there is only ever one.
    void ClockReady();
    /// Stops the pulse, puts the clock back to its authored scale and fades it out over 0.5 s.
    void ClockCharging();

private:
    /// Writes a changed balance to the label and to the hub.
    void UpdateText();
    /// Counts the label up to the balance over 0.3 s. Nothing in the game calls it; content may bind it.
    void TweenBalance();

    bool tweeningBalance = false;       // a balance tween runs
    int prevBalance = 0;                // the balance last written to the label
    engine::Vec3 baseClockScale{1, 1, 1};  // the clock's local scale as authored (first frame)
    engine::TweenHandle clockTween;     // the clock's running pulse
};
