// A whole level played headless by the autopilot, as `towertaxi --headless --autopilot` plays it:
// game seconds simulated per wall second (and per second of this process's CPU time, which a busy
// machine disturbs less), peak memory, what the level's road, scenery and traffic keep alive, and how
// often the van touched a car. Memory is per process, so compare levels with one run each:
//
//     level_run --level 1        level_run --level 3        level_run --level 3 --no-traffic
//
// --no-traffic switches the level's traffic manager off before its first frame: the same level with
// an empty road, so that the two runs' CPU time per frame tells what the traffic costs.
// --repeat N plays the level N times (one JSON object each) and then prints the targets over the
// runs, min / median / max (scripts/bench runs the busiest level so):
//   game seconds per wall second at least 1,000; steady-state allocations per frame 0.
// Prints one JSON object. The save folder is a fresh temporary one; the content is the source tree's.
//
// Heap allocations are counted per frame (this program replaces operator new): allocsPerFrame over
// the run, and over the frames whose object count did not change (no spawn, no destruction: the
// steady state) their mean, their largest, and the share of them with none at all.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "Targets.h"
#include "app/Autopilot.h"
#include "app/CarContacts.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "game/RunSummary.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/TrafficManager.h"
#include "vehicle/PlayerController.h"

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

// GCC's check that new pairs with delete sees the replaced pair below as malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Args {
    int level = 1;
    uint64_t seed = 1;
    int maxFrames = 60 * 60 * 5;  // five minutes of play at most
    bool traffic = true;
    int repeat = 1;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (k == "--no-traffic") {
            a.traffic = false;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (k == "--level") a.level = std::atoi(v);
        else if (k == "--seed") a.seed = std::strtoull(v, nullptr, 10);
        else if (k == "--max-frames") a.maxFrames = std::atoi(v);
        else if (k == "--repeat") a.repeat = std::atoi(v);
        else return false;
    }
    return a.level >= 1 && a.maxFrames > 0 && a.repeat >= 1 && a.repeat <= 100;
}

/// Peak resident memory of this process so far, in megabytes (Linux reports kilobytes).
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// CPU seconds this process has used so far.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Plays the level once; false (with a message) when the game did not start.
bool playOnce(const Args& args, nlohmann::json& out) {
    std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("towertaxi-level-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);

    app::Options options;
    options.headless = true;
    options.autopilot = true;
    options.seed = args.seed;
    options.saveDir = save;
    options.contentDir = TT_SOURCE_CONTENT_DIR;
    std::string error;
    auto session = app::createSession(options, error);
    if (!session) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        return false;
    }
    engine::Engine& e = *session->engine;
    engine::settings().setInt("Level", args.level);
    engine::settings().setInt("Levels_Played", args.level);
    if (!app::startFirstScene(*session, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    auto& pilot = e.input().setSource(std::make_unique<app::Autopilot>(options.seed));

    double startupMegabytes = peakMegabytes();
    size_t peakSegments = 0, peakScenery = 0, peakObjects = 0;
    int peakCars = 0;
    engine::Ref<app::CarContacts> contacts;
    int frames = 0;
    int framesAfterStore = 0;
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    uint64_t allocsTotal = 0, steadyAllocs = 0, steadyMax = 0;
    int steadyFrames = 0, steadyClean = 0;
    for (; frames < args.maxFrames; ++frames) {
        const size_t objectsBefore = e.objectCount();
        const uint64_t allocsBefore = allocations.load(std::memory_order_relaxed);
        e.runFrame(1.0f / 60.0f);
        const uint64_t allocs = allocations.load(std::memory_order_relaxed) - allocsBefore;
        allocsTotal += allocs;
        if (e.objectCount() == objectsBefore) {
            ++steadyFrames;
            steadyAllocs += allocs;
            steadyMax = std::max(steadyMax, allocs);
            steadyClean += allocs == 0;
        }
        GameManager* hub = GameManager::Instance();
        if (PlayerController* van = hub ? hub->playerController.get() : nullptr; van && !contacts)
            contacts = &app::CarContacts::on(*van);
        if (TrafficManager* traffic = hub ? hub->trafficManager.get() : nullptr) {
            // Off before its first frame (the level's objects were made at the end of this frame).
            if (!args.traffic && !traffic->hasStarted()) traffic->setEnabled(false);
            peakCars = std::max(peakCars, traffic->carsAlive());
        }
        const RoadGeneratorDynamic* road = hub ? hub->roadGenerator.get() : nullptr;
        if (road) peakSegments = std::max(peakSegments, road->segmentsActive() + road->segmentsPooled());
        peakScenery = std::max(peakScenery, game::sceneryAlive(e));
        peakObjects = std::max(peakObjects, e.objectCount());
        if (pilot.levelFinished()) break;
        // The level is over once the van has reached the store (placed at the road's lay point), or
        // at the latest 20 s after the store was placed.
        if (hub && hub->storeSpawned) {
            const PlayerController* van = hub->playerController.get();
            if (road && van && van->transform().position().z >= road->newSpawnPos.z) break;
            if (++framesAfterStore > 60 * 20) break;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = cpuSeconds() - cpuStart;

    out = nlohmann::json::object();
    game::addGameFigures(e, out);
    out["level"] = args.level;
    out["frames"] = frames;
    out["gameSeconds"] = e.time().time();
    out["wallSeconds"] = wall;
    out["realTimeFactor"] = wall > 0 ? e.time().time() / wall : 0.0;
    out["cpuSeconds"] = cpu;
    out["cpuRealTimeFactor"] = cpu > 0 ? e.time().time() / cpu : 0.0;
    out["cpuMsPerFrame"] = frames > 0 ? 1000.0 * cpu / frames : 0.0;
    out["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocsTotal) / frames : 0.0;
    out["steadyFrames"] = steadyFrames;
    out["steadyAllocsPerFrame"] = steadyFrames > 0 ? static_cast<double>(steadyAllocs) / steadyFrames : 0.0;
    out["steadyAllocsMax"] = steadyMax;
    out["steadyFramesWithoutAllocs"] = steadyFrames > 0 ? static_cast<double>(steadyClean) / steadyFrames : 0.0;
    out["traffic"] = args.traffic;
    out["peakCarsAlive"] = peakCars;
    out["carTouches"] = contacts ? contacts->touches : 0;
    out["rivalTouches"] = contacts ? contacts->rivalTouches : 0;
    out["peakMemoryMB"] = peakMegabytes();
    out["memoryAtStartMB"] = startupMegabytes;
    out["peakSegments"] = peakSegments;
    out["peakScenery"] = peakScenery;
    out["peakObjects"] = peakObjects;
    out["objectsAtEnd"] = e.objectCount();

    session.reset();
    std::filesystem::remove_all(save);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: level_run [--level N] [--seed S] [--max-frames F] [--no-traffic] [--repeat N]\n");
        return 2;
    }
    engine::setTerminalLogLevel(spdlog::level::warn);
    for (int r = 0; r < args.repeat; ++r) {
        nlohmann::json out;
        if (!playOnce(args, out)) return 1;
        std::printf("%s\n", out.dump().c_str());
        if (args.repeat == 1) continue;
        const std::string level = "LevelRun level " + std::to_string(args.level);
        bench::record(level + " game s per wall s", out["realTimeFactor"].get<double>(), 1000, false);
        bench::record(level + " game s per CPU s", out["cpuRealTimeFactor"].get<double>(), 1000, false);
        bench::record(level + " steady-state allocations per frame", out["steadyAllocsPerFrame"].get<double>(), 0);
    }
    if (args.repeat > 1) bench::printTargets();
    return 0;
}
