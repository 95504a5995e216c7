// What the people's animators cost a frame: 40 people of the game's person template (its shared
// machine, PersonAnimator) running and changing state as people by the road do, measured in one run
// in each of the ways a frame can find them.
//
//   Animators/Seen      every figure in view: machines run and limbs are posed each frame
//   Animators/OutOfView no figure in view (a headless run, or people behind the camera): machines run
//   Animators/Frozen    every figure in view, the game paused for the rewind (Direction 0)
// Counters: per_animator_ns, the frame's animation update divided by the 40 animators.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"

namespace {

constexpr int kPeople = 40;

enum class Mode { Seen, OutOfView, Frozen };

struct People {
    std::unique_ptr<app::Session> session;
    std::filesystem::path save;
    std::vector<engine::Animator*> animators;
    engine::AnimationSystem* system = nullptr;
    uint64_t frame = 0;

    People() {
        engine::setTerminalLogLevel(spdlog::level::warn);
        save = std::filesystem::temp_directory_path() / ("towertaxi-bench-anim-" + std::to_string(::getpid()));
        app::Options options;
        options.headless = true;
        options.saveDir = save;
        options.contentDir = TT_SOURCE_CONTENT_DIR;
        std::string error;
        session = app::createSession(options, error);
        if (!session) throw std::runtime_error(error);
        engine::Engine& e = *session->engine;
        auto* content = e.subsystem<engine::ContentLibrary>();
        system = engine::AnimationSystem::of(e);
        for (int i = 0; i < kPeople; ++i) {
            engine::Pose at{engine::Vec3(static_cast<float>(i % 8) * 2, 0, static_cast<float>(i / 8) * 2), engine::identityRotation()};
            engine::GameObject* person = content->instantiate("Person", at, nullptr);
            if (!person) throw std::runtime_error("the Person template did not instantiate");
            animators.push_back(person->getComponent<engine::Animator>());
        }
    }
    ~People() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(save, ec);
    }

    /// People by the road: each starts and stops running now and then, dancers get a trigger.
    void direct() {
        for (size_t i = 0; i < animators.size(); ++i) {
            engine::Animator& a = *animators[i];
            if ((frame + i * 7) % 90 == 0) a.setBool("Move", !a.getBool("Move"));
            if (i % 5 == 0 && (frame + i) % 200 == 0) {
                a.setBool("Dancer", true);
                a.setTrigger("Dance2");
            }
        }
        ++frame;
    }
    void set(Mode mode) {
        if (mode == Mode::OutOfView)
            system->setNothingSeen();
        else
            system->setViewer(nullptr);
        for (engine::Animator* a : animators) a->setFloat("Direction", mode == Mode::Frozen ? 0.0f : 1.0f);
    }
};

void run(benchmark::State& state, Mode mode) {
    People people;
    people.set(Mode::Seen);
    for (int i = 0; i < 60; ++i) {  // a second of play first: states spread out
        people.direct();
        people.system->update(1.0f / 60.0f);
    }
    people.set(mode);
    double seconds = 0;
    for (auto _ : state) {
        people.direct();
        auto t0 = std::chrono::steady_clock::now();
        people.system->update(1.0f / 60.0f);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
    }
    state.counters["per_animator_ns"] = seconds / static_cast<double>(state.iterations()) / kPeople * 1e9;
}

void BM_Seen(benchmark::State& s) { run(s, Mode::Seen); }
void BM_OutOfView(benchmark::State& s) { run(s, Mode::OutOfView); }
void BM_Frozen(benchmark::State& s) { run(s, Mode::Frozen); }
BENCHMARK(BM_Seen)->Name("Animators/Seen")->UseManualTime()->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OutOfView)->Name("Animators/OutOfView")->UseManualTime()->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frozen)->Name("Animators/Frozen")->UseManualTime()->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
