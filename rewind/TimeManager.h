#pragma once
// The single rewind controller of a level scene. It owns the flux charge that a rewind spends and
// runs the rewind sequence that a crash of the van starts while the charge is full:
//
//   ready --crash--> frozen (1 s: every time body paused, cars switched off, peeps still)
//         --> playback (3 s: the bodies play their records backwards while the charge drains; a tap
//             ends it at once and keeps what is left of the charge)
//         --> recharging (time resumes at 0.2 speed, back to 1 over 1 s; the charge refills at 1/20
//             per second of game time) --> ready (the first frame that finds the charge full)
//
// A tap while frozen does nothing. Every frame it also keeps the physics step at the authored step ×
// the time scale, so slow motion keeps the number of physics steps per real second. Waits, tweens
// and the recharge all run in scaled game time. The HUD and the peeps are reached through the hub
// and skipped where the level has none.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/TweenManager.h"

class TimeBody;

class TimeManager : public engine::Behaviour {
public:
    TT_COMPONENT(TimeManager);
    // Run-time only: every registered body, in the order they joined (each joins at its first frame).
    std::vector<engine::Ref<TimeBody>> timeBodies;
    TT_FIELD(bool, rewindAvailable) = true;  // a crash now starts a rewind instead of wrecking the van
    // The authored physics step at time scale 1, seconds (read at the first frame).
    TT_FIELD(float, fixedDeltaTime, engine::Range{0, 1}) = 0;
    TT_FIELD(float, fluxCharge, engine::Range{0, 1}) = 1;  // the flux charge; 1 is full
    TT_FIELD(bool, isRewinding) = false;    // a rewind sequence runs, from its first step to its end
    TT_FIELD(bool, rewindStarted) = false;  // playback runs and a tap ends it
    TT_FIELD(bool, recharching) = false;    // the charge is refilling
    engine::TweenHandle tween;  // run-time only: the drain of the charge during playback

    /// Run-time only: what the rewinds of this level did, for the run's summary.
    struct Counts {
        int rewinds = 0;          // rewind sequences started
        int rewindsCutShort = 0;  // playbacks a tap ended early
    } counts;

    void OnCreate() override;      // registers in the hub
    void OnFirstFrame() override;  // reads the authored physics step
    void OnFrame() override;       // physics step, recharge, tap
    void OnDestroy() override;     // a level left in slow motion leaves normal time behind

    /// Starts the rewind sequence (the van's crash, while `rewindAvailable` is set). Everything up to
    /// the 1 s freeze happens inside this call.
    void DoRewind();
    /// Slow motion back to normal speed: time scale 0.2, eased back to 1 over 1 s of game time.
    void ResumeTime();
    /// Stops time: time scale 0 and no physics steps (nothing in the game calls it).
    void StopTime();

private:
    engine::Routine TimeRewind();
    /// A tap during playback: the drain stops where it is, then the sequence ends.
    void StopRewind();
    /// The end of the sequence, from the routine's end or from a tap.
    void EndRewind();
};
