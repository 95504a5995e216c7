// What it costs to make one object from a template while a level runs: a scenery piece, a road
// segment and a person by the road, each made and destroyed again (as the road's spawning and the
// eraser do), in a running level 1.
//
//   Instantiate/<Template>   ContentLibrary::instantiate + destroyImmediate of one instance
// Counters: allocs, heap allocations per instance (made and destroyed); objects, in its tree.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

// GCC's check that new pairs with delete sees the replaced pair below as malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every heap allocation of the program is counted (the benchmark reads the count around its work).
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Level {
    std::unique_ptr<app::Session> session;
    std::filesystem::path save;

    Level() {
        engine::setTerminalLogLevel(spdlog::level::warn);
        save = std::filesystem::temp_directory_path() / ("towertaxi-bench-inst-" + std::to_string(::getpid()));
        app::Options options;
        options.headless = true;
        options.saveDir = save;
        options.contentDir = TT_SOURCE_CONTENT_DIR;
        std::string error;
        session = app::createSession(options, error);
        if (!session) throw std::runtime_error(error);
        engine::settings().setInt("Level", 1);
        engine::settings().setInt("Levels_Played", 1);
        if (!app::startFirstScene(*session, options, error)) throw std::runtime_error(error);
        session->engine->runFrames(10);
    }
    ~Level() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(save, ec);
    }
};

void run(benchmark::State& state, const char* templateName) {
    Level level;
    engine::Engine& e = *level.session->engine;
    auto& content = *e.subsystem<engine::ContentLibrary>();
    const engine::Pose away{engine::Vec3(40, 0, -2000), engine::identityRotation()};
    uint64_t allocs = 0;
    size_t objects = 0;
    for (auto _ : state) {
        uint64_t before = allocations.load(std::memory_order_relaxed);
        size_t count = e.objectCount();
        engine::GameObject* made = content.instantiate(templateName, away, nullptr);
        if (!made) {
            state.SkipWithError("the template did not instantiate");
            return;
        }
        objects = e.objectCount() - count;
        e.destroyImmediate(*made);
        allocs += allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(objects);
}

void BM_Scenery(benchmark::State& s) { run(s, "HouseSmall"); }
void BM_Segment(benchmark::State& s) { run(s, "RoadSegment"); }
void BM_Peep(benchmark::State& s) { run(s, "Peep"); }
BENCHMARK(BM_Scenery)->Name("Instantiate/HouseSmall")->Iterations(500)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Segment)->Name("Instantiate/RoadSegment")->Iterations(500)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peep)->Name("Instantiate/Peep")->Iterations(500)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
