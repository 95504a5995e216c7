// A whole level played headless by the autopilot, as `towertaxi --headless --autopilot` plays it:
// game seconds simulated per wall second (and per second of this process's CPU time, which a busy
// machine disturbs less), peak memory, what the level's road, scenery and traffic keep alive, and how
// often the van touched a car. Memory is per process, so compare levels with one run each:
//
//     level_run --level 1        level_run --level 3        level_run --level 3 --no-traffic
//
// --no-traffic switches the level's traffic manager off before its first frame: the same level with
// an empty road, so that the two runs' CPU time per frame tells what the traffic costs.
// Prints one JSON object. The save folder is a fresh temporary one; the content is the source tree's.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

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

struct Args {
    int level = 1;
    uint64_t seed = 1;
    int maxFrames = 60 * 60 * 5;  // five minutes of play at most
    bool traffic = true;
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
        else return false;
    }
    return a.level >= 1 && a.maxFrames > 0;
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

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: level_run [--level N] [--seed S] [--max-frames F] [--no-traffic]\n");
        return 2;
    }
    engine::setTerminalLogLevel(spdlog::level::warn);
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
        return 1;
    }
    engine::Engine& e = *session->engine;
    engine::settings().setInt("Level", args.level);
    engine::settings().setInt("Levels_Played", args.level);
    if (!app::startFirstScene(*session, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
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
    for (; frames < args.maxFrames; ++frames) {
        e.runFrame(1.0f / 60.0f);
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

    nlohmann::json out = nlohmann::json::object();
    game::addGameFigures(e, out);
    out["level"] = args.level;
    out["frames"] = frames;
    out["gameSeconds"] = e.time().time();
    out["wallSeconds"] = wall;
    out["realTimeFactor"] = wall > 0 ? e.time().time() / wall : 0.0;
    out["cpuSeconds"] = cpu;
    out["cpuRealTimeFactor"] = cpu > 0 ? e.time().time() / cpu : 0.0;
    out["cpuMsPerFrame"] = frames > 0 ? 1000.0 * cpu / frames : 0.0;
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
    std::printf("%s\n", out.dump().c_str());

    session.reset();
    std::filesystem::remove_all(save);
    return 0;
}
