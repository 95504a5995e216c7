#pragma once
// The engine's clock. Every duration here is in seconds.
#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled seconds of the current frame (the fixed step while inside a physics step).
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of the current frame, not scaled.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled game seconds since the engine started (advanced at the start of each frame).
    double time() const { return time_; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t physicsStepCount() const { return physicsSteps_; }

    /// 1 is normal speed, 0 stops everything that waits on scaled time. Negative values read as 0.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s > 0 ? s : 0; }

    /// Scaled seconds per physics step (authored default 0.02). 0 or less: no physics steps (and no
    /// time owed to them piles up). A change made inside a physics step applies from the next step.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }

    /// At most this many physics steps run in one frame; the whole steps still owed beyond it are
    /// dropped (the fraction of a step carries on) so that a slow frame never snowballs into slower ones.
    int maxPhysicsStepsPerFrame() const { return maxPhysicsSteps_; }
    void setMaxPhysicsStepsPerFrame(int n) { maxPhysicsSteps_ = n < 1 ? 1 : n; }

    /// A single frame counts as at most this many real seconds (a hitch or a breakpoint).
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    /// Frames per second the windowed loop aims for; 0 or less: as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    bool inPhysicsStep() const { return inPhysicsStep_; }

private:
    friend class Engine;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    uint64_t frameCount_ = 0;
    uint64_t physicsSteps_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    int maxPhysicsSteps_ = 8;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int targetFrameRate_ = -1;
    bool inPhysicsStep_ = false;
    double physicsAccumulator_ = 0;
};

}  // namespace engine
