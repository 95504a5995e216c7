#pragma once
// Timed routines: C++20 coroutines that a behaviour starts and that wait across frames.
//
//     Routine SpawnRoutine() {
//         while (busy) {
//             Spawn();
//             co_await seconds(0.1f);      // scaled game seconds
//         }
//         co_await nextPhysicsStep();      // after the next physics step and its contacts
//         co_await nextFrame();            // in the next frame, after the each-frame hooks
//     }
//     startRoutine(SpawnRoutine());         // runs at once up to its first wait
//
// Waits resume in the frame loop: seconds and next-frame waits after the each-frame hooks, physics
// waits after each physics step's contact hooks. Seconds are scaled game time: at time scale 0 a
// routine waiting for seconds never resumes; at 0.2 it waits five times as long in real time.
//   seconds(s)         resumes in the first frame whose game time has reached the start time + s
//   nextFrame()        resumes in the next frame (never later in the frame the wait began in)
//   nextPhysicsStep()  resumes after the first physics step that the world takes after the wait
//                      began: begun in a physics-step hook, after that same step's contacts; begun in
//                      a contact hook, in a frame hook or between frames, after the next step's
// A routine ends when it returns, when its behaviour stops it or all its routines, when its object is
// switched off or destroyed. A routine that is stopped while its own body runs (it stops its own
// behaviour's routines, or destroys its object) runs on to its next wait and never resumes; the
// locals of a routine are destroyed when it ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RoutineScheduler;

enum class WaitKind : uint8_t { None, Seconds, Frame, PhysicsStep };

/// The coroutine type of a timed routine. Hand it to startRoutine; holding it alone runs nothing.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;      // Seconds: resume once game time reaches this
        uint64_t wakeCount = 0;   // Frame / PhysicsStep: resume once the counter passes this
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

/// Identifies a started routine so that it can be stopped alone.
struct RoutineId {
    uint64_t value = 0;
    bool operator==(const RoutineId&) const = default;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Wait this many seconds of scaled game time.
inline WaitSeconds seconds(float s) { return {s}; }
/// Wait for the next frame (resumes after that frame's each-frame hooks).
inline WaitFrame nextFrame() { return {}; }
/// Wait for the end of the next physics step (after its contact hooks).
inline WaitPhysicsStep nextPhysicsStep() { return {}; }

/// Runs the routines of one engine. Owned by the Engine; behaviours reach it through startRoutine.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    /// Starts a routine owned by `owner` and runs it up to its first wait (or its end).
    RoutineId start(LifeId owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(LifeId owner);
    void stopEverything();

    /// Resumes routines waiting for seconds (game time reached) and for the next frame.
    void resumeFrameWaits(double gameTime, uint64_t frame);
    /// Resumes routines waiting for a physics step, after physics step number `stepsDone` (counting from 1).
    void resumePhysicsWaits(uint64_t stepsDone);

    size_t running() const;

    // Read by the awaiters when a routine suspends.
    double gameTime() const { return gameTime_; }
    uint64_t frame() const { return frame_; }
    uint64_t stepsDone() const { return stepsDone_; }
    void setClock(double gameTime, uint64_t frame, uint64_t stepsDone) {
        gameTime_ = gameTime;
        frame_ = frame;
        stepsDone_ = stepsDone;
    }

private:
    struct Entry {
        Routine::Handle handle;
        LifeId owner;
        RoutineId id;
        bool stopped = false;
    };
    void resumeEntry(size_t index);
    bool ownerGone(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;           // > 0 while a routine body runs: stopping it then is deferred
    bool needsCompact_ = false;
    double gameTime_ = 0;
    uint64_t frame_ = 0;
    uint64_t stepsDone_ = 0;
};

}  // namespace engine
