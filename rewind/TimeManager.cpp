#include "rewind/TimeManager.h"

#include "engine/core/Engine.h"
#include "game/CallIfPresent.h"
#include "game/GameManager.h"
#include "hud/UI_Manager.h"
#include "peeps/PeepManager.h"
#include "rewind/TimeBody.h"
#include "vehicle/PlayerController.h"

namespace {

constexpr float kFreezeSeconds = 1;     // the world stands still before playback
constexpr float kPlaybackSeconds = 3;   // longest playback; the charge drains over it
constexpr float kRechargeSeconds = 20;  // an empty charge refills in this much game time
constexpr float kSlowMotionScale = 0.2f;
constexpr float kSlowMotionSeconds = 1;

UI_Manager* Hud() {
    GameManager* hub = GameManager::Instance();
    return hub ? hub->uiManager.get() : nullptr;
}

PeepManager* Peeps() {
    GameManager* hub = GameManager::Instance();
    return hub ? hub->peepManager.get() : nullptr;
}

}  // namespace

void TimeManager::describe(engine::Fields<TimeManager>& f) {
    using T = TimeManager;
    f.field("rewindAvailable", &T::rewindAvailable)
        .field("fixedDeltaTime", &T::fixedDeltaTime)
        .field("fluxCharge", &T::fluxCharge)
        .field("isRewinding", &T::isRewinding)
        .field("rewindStarted", &T::rewindStarted)
        .field("recharching", &T::recharching);
}

void TimeManager::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->timeManager = this;
}

void TimeManager::OnFirstFrame() { fixedDeltaTime = engine().time().fixedDeltaTime(); }

void TimeManager::OnFrame() {
    engine::Time& time = engine().time();
    const float step = fixedDeltaTime * time.timeScale();
    if (time.fixedDeltaTime() != step) time.setFixedDeltaTime(step);

    if (recharching) {
        if (fluxCharge < 1) {
            fluxCharge += time.deltaTime() / kRechargeSeconds;
        } else {
            recharching = false;
            fluxCharge = 1;
            TT_CALL_IF_PRESENT(Hud(), HideTimeFlux);
            TT_CALL_IF_PRESENT(Hud(), ClockReady);
            rewindAvailable = true;
        }
    }

    if (rewindStarted && engine().input().pressedThisFrame()) {
        stopAllRoutines();
        StopRewind();
    }
}

void TimeManager::OnDestroy() {
    // The slow motion (or a stop) belongs to this level: the next scene starts at normal speed
    // with the authored physics step, which its own manager then reads as its base.
    if (!hasStarted()) return;
    engine::Time& time = engine().time();
    time.setTimeScale(1);
    if (fixedDeltaTime > 0) time.setFixedDeltaTime(fixedDeltaTime);
}

void TimeManager::DoRewind() {
    ++counts.rewinds;
    startRoutine(TimeRewind());
    rewindAvailable = false;
}

engine::Routine TimeManager::TimeRewind() {
    TT_CALL_IF_PRESENT(Hud(), ShowTimeFlux);
    TT_CALL_IF_PRESENT(Hud(), ClockCharging);
    isRewinding = true;
    for (size_t i = 0; i < timeBodies.size(); ++i) {
        TimeBody* body = timeBodies[i].get();
        if (!body) continue;
        if (!body->isPlayer) engine::killTweens(body->transform());
        body->isPaused = true;
    }
    TT_CALL_IF_PRESENT(Peeps(), StopPeeps);

    co_await engine::seconds(kFreezeSeconds);

    TT_CALL_IF_PRESENT(Hud(), TapToReleaseShow);
    rewindStarted = true;
    for (size_t i = 0; i < timeBodies.size(); ++i)
        if (TimeBody* body = timeBodies[i].get()) body->StartRewind();
    tween = engine::tweenFloat([this] { return fluxCharge; }, [this](float v) { fluxCharge = v; }, 0, kPlaybackSeconds)
                .onComplete([this] { fluxCharge = 0; })
                .target(*this);
    TT_CALL_IF_PRESENT(Peeps(), ReversePeeps);
    TT_CALL_IF_PRESENT(Hud(), ShowRewind);

    co_await engine::seconds(kPlaybackSeconds);

    EndRewind();
}

void TimeManager::StopRewind() {
    ++counts.rewindsCutShort;
    tween.kill();
    EndRewind();
}

void TimeManager::EndRewind() {
    for (size_t i = 0; i < timeBodies.size(); ++i)
        if (TimeBody* body = timeBodies[i].get()) body->StopRewind();
    isRewinding = false;
    rewindStarted = false;
    TT_CALL_IF_PRESENT(Hud(), HideRewind);
    TT_CALL_IF_PRESENT(Hud(), TapToReleaseHide);
    TT_CALL_IF_PRESENT(Peeps(), ResumePeeps);
    GameManager* hub = GameManager::Instance();
    if (PlayerController* van = hub ? hub->playerController.get() : nullptr) van->crashed = false;
    ResumeTime();
    recharching = true;
}

void TimeManager::ResumeTime() {
    engine::Time& time = engine().time();
    time.setTimeScale(kSlowMotionScale);
    engine::tweenFloat([&time] { return time.timeScale(); }, [&time](float s) { time.setTimeScale(s); }, 1,
                       kSlowMotionSeconds)
        .onComplete([&time] { time.setTimeScale(1); })
        .target(*this);
}

void TimeManager::StopTime() {
    engine::Time& time = engine().time();
    time.setTimeScale(0);
    time.setFixedDeltaTime(fixedDeltaTime * time.timeScale());
}
