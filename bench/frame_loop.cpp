// The frame loop's own cost: what the engine spends calling behaviours and resuming routines, with
// nothing else in the world (no physics world, no renderer).
//
//   FrameLoop/Empty          a frame of an engine with no objects (the fixed cost of a frame)
//   FrameLoop/Behaviours     1,000 objects with a trivial behaviour each; every frame owes exactly one
//                            physics step, so a frame makes 2,000 behaviour calls (step + frame hook)
//   FrameLoop/FrameHooksOnly the same objects with physics steps off: 1,000 calls per frame
//   Routines/NextFrame       1,000 routines that each wait for the next frame, resumed every frame
//
// Each reports the time per frame and, as the counter "per_call" / "per_resume", the time per behaviour
// call or per routine resume (the frame time divided by the calls, the fixed frame cost included).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr int kObjects = 1000;
constexpr float kStepFrame = 0.02f;  // one 0.02 s physics step per frame

/// The least a behaviour can do: count its calls (so the calls cannot be optimised away).
class Ticker : public Behaviour {
public:
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++steps; }
    uint64_t frames = 0;
    uint64_t steps = 0;
};

void quietLog() { setTerminalLogLevel(spdlog::level::warn); }

void perCall(benchmark::State& state, const char* name, double callsPerFrame) {
    state.counters[name] = benchmark::Counter(callsPerFrame, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_FrameLoopEmpty(benchmark::State& state) {
    quietLog();
    Engine e;
    for (auto _ : state) e.runFrame(kStepFrame);
    benchmark::DoNotOptimize(e.time().frameCount());
}
BENCHMARK(BM_FrameLoopEmpty)->Name("FrameLoop/Empty");

void runBehaviours(benchmark::State& state, bool physicsSteps) {
    quietLog();
    Engine e;
    if (!physicsSteps) e.time().setFixedDeltaTime(0);
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kObjects; ++i) tickers.push_back(&e.createObject("Obj").addComponent<Ticker>());
    e.runFrame(kStepFrame);  // first frames out of the way
    for (auto _ : state) e.runFrame(kStepFrame);
    uint64_t calls = 0;
    for (Ticker* t : tickers) calls += t->frames + t->steps;
    benchmark::DoNotOptimize(calls);
    double callsPerFrame = physicsSteps ? 2.0 * kObjects : kObjects;
    if (calls < callsPerFrame * static_cast<double>(state.iterations())) state.SkipWithError("hooks were not called");
    perCall(state, "per_call", callsPerFrame);
}

void BM_FrameLoopBehaviours(benchmark::State& state) { runBehaviours(state, true); }
BENCHMARK(BM_FrameLoopBehaviours)->Name("FrameLoop/Behaviours");

void BM_FrameLoopFrameHooksOnly(benchmark::State& state) { runBehaviours(state, false); }
BENCHMARK(BM_FrameLoopFrameHooksOnly)->Name("FrameLoop/FrameHooksOnly");

Routine everyFrame(uint64_t& resumes) {
    for (;;) {
        co_await nextFrame();
        ++resumes;
    }
}

void BM_RoutinesNextFrame(benchmark::State& state) {
    quietLog();
    Engine e;
    e.time().setFixedDeltaTime(0);
    Behaviour& host = e.createObject("Host").addComponent<Ticker>();
    uint64_t resumes = 0;
    for (int i = 0; i < kObjects; ++i) host.startRoutine(everyFrame(resumes));
    e.runFrame(kStepFrame);
    uint64_t before = resumes;
    for (auto _ : state) e.runFrame(kStepFrame);
    benchmark::DoNotOptimize(resumes);
    if (resumes - before != static_cast<uint64_t>(kObjects) * state.iterations())
        state.SkipWithError("routines were not resumed once per frame");
    perCall(state, "per_resume", kObjects);
}
BENCHMARK(BM_RoutinesNextFrame)->Name("Routines/NextFrame");

}  // namespace

BENCHMARK_MAIN();
