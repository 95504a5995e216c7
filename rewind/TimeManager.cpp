#include "rewind/TimeManager.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "hud/UI_Manager.h"
#include "peeps/PeepManager.h"
#include "rewind/TimeBody.h"
#include "traffic/Traffic.h"
#include "vehicle/PlayerController.h"

namespace {

constexpr float kFreezeSeconds = 1;     // the world stands still before playback
constexpr float kPlaybackSeconds = 3;   // longest playback; the charge drains over it
constexpr float kRechargeSeconds = 20;  // an empty charge refills in this much game time
constexpr float kSlowMotionScale = 0.2f;
constexpr float kSlowMotionSeconds = 1;

// The HUD and the peeps, when the level has them.
UI_Manager* Hud() { return hub().uiManager.get(); }
PeepManager* Peeps() { return hub().peepManager.get(); }

}  // namespace

void TimeManager::OnCreate() { registerInHub(*this); }

void TimeManager::OnFirstFrame() { fixedDeltaTime = time().fixedDeltaTime(); }

void TimeManager::OnFrame() {
    engine::Time& clock = time();
    const float step = fixedDeltaTime * clock.timeScale();
    if (clock.fixedDeltaTime() != step) clock.setFixedDeltaTime(step);

    if (recharching) {
        if (fluxCharge < 1) {
            fluxCharge += clock.deltaTime() / kRechargeSeconds;
        } else {
            recharching = false;
            fluxCharge = 1;
            if (UI_Manager* hud = Hud()) {
                hud->HideTimeFlux();
                hud->ClockReady();
            }
            rewindAvailable = true;
        }
    }

    if (rewindStarted && input().pressedThisFrame()) {
        stopAllRoutines();
        StopRewind();
    }
}

void TimeManager::OnDestroy() {
    // The slow motion (or a stop) belongs to this level: the next scene starts at normal speed
    // with the authored physics step, which its own manager then reads as its base.
    if (!hasStarted()) return;
    engine::Time& clock = time();
    clock.setTimeScale(1);
    if (fixedDeltaTime > 0) clock.setFixedDeltaTime(fixedDeltaTime);
}

void TimeManager::DoRewind() {
    ++counts.rewinds;
    startRoutine(TimeRewind());
    rewindAvailable = false;
}

engine::Routine TimeManager::TimeRewind() {
    if (UI_Manager* hud = Hud()) {
        hud->ShowTimeFlux();
        hud->ClockCharging();
    }
    isRewinding = true;
    for (size_t i = 0; i < timeBodies.size(); ++i) {
        TimeBody* body = timeBodies[i].get();
        if (!body) continue;
        if (!body->isPlayer) {
            if (Traffic* car = body->traffic.get()) car->setEnabled(false);
            killTweens(body->transform());
        }
        body->isPaused = true;
    }
    if (PeepManager* peeps = Peeps()) peeps->StopPeeps();

    co_await engine::seconds(kFreezeSeconds);

    if (UI_Manager* hud = Hud()) hud->TapToReleaseShow();
    rewindStarted = true;
    for (size_t i = 0; i < timeBodies.size(); ++i)
        if (TimeBody* body = timeBodies[i].get()) body->StartRewind();
    tween = tweenFloat([this] { return fluxCharge; }, [this](float v) { fluxCharge = v; }, 0, kPlaybackSeconds)
                .onComplete([this] { fluxCharge = 0; });
    if (PeepManager* peeps = Peeps()) peeps->ReversePeeps();
    if (UI_Manager* hud = Hud()) hud->ShowRewind();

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
    if (UI_Manager* hud = Hud()) {
        hud->HideRewind();
        hud->TapToReleaseHide();
    }
    if (PeepManager* peeps = Peeps()) peeps->ResumePeeps();
    if (PlayerController* van = hub().playerController.get()) van->crashed = false;
    ResumeTime();
    recharching = true;
}

void TimeManager::ResumeTime() {
    engine::Time& clock = time();
    clock.setTimeScale(kSlowMotionScale);
    // Tied to this manager: a level left in slow motion ends it (OnDestroy restores normal time).
    tweenFloat([&clock] { return clock.timeScale(); }, [&clock](float s) { clock.setTimeScale(s); }, 1,
               kSlowMotionSeconds)
        .onComplete([&clock] { clock.setTimeScale(1); });
}

void TimeManager::StopTime() {
    engine::Time& clock = time();
    clock.setTimeScale(0);
    clock.setFixedDeltaTime(fixedDeltaTime * clock.timeScale());
}
