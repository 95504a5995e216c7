// What recording and rewinding cost, measured in one run and printed as one JSON object:
//
//   record   100 traffic-car time bodies recording one physics step per frame, beside the same
//            bodies paused (the frame with nothing recorded): the allocations recording adds per
//            step (the target is 0), the storage all their records take (at most 1 MB), and the
//            time one body's record step costs.
//   rewind   the densest level (the last of the build) played headless with its real content: the
//            van runs into a house put in the road while `--cars` traffic-car bodies drive in the
//            lanes ahead (each a "Car" model with a collider on the car layer, a time body and a
//            mover standing in for the traffic behaviour, plus the level's own traffic when it has
//            any). The CPU time of each frame is measured with the thread's clock while driving,
//            while frozen and during the playback (the target: every playback frame under 2 ms).
//
//     rewind [--cars N] [--seed S]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Settings.h"
#include "game/GameManager.h"
#include "rewind/TimeBody.h"
#include "rewind/TimeManager.h"
#include "vehicle/PlayerController.h"

// Every allocation of the program is counted, so that a stretch of frames can tell how many it made.
// Only `new` is replaced: the library's own `delete` frees what malloc gave.
namespace {
std::atomic<uint64_t> gAllocations{0};
}
// Not inlined: the compiler would otherwise pair the inlined malloc with the library's delete and warn.
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

namespace {

constexpr float kStep = 0.02f;
constexpr int kRecordFrames = 1000;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Drives its object along +z at `speed` units per second, as a traffic car does.
class CarMover : public engine::Behaviour {
public:
    float speed = 15;
    void OnFrame() override {
        const TimeManager* rewind = GameManager::Instance() ? GameManager::Instance()->timeManager.get() : nullptr;
        if (rewind && rewind->isRewinding) return;  // switched off during a rewind, as the traffic is
        transform().setPosition(transform().position() + engine::Vec3(0, 0, speed * time().deltaTime()));
    }
};

struct RecordFigures {
    double allocsPerStepRecording = 0;
    double allocsPerStepPaused = 0;
    size_t recordBytes = 0;
    double nsPerBodyStep = 0;
};

/// Frames of 100 recording bodies beside the same frames with the bodies paused.
RecordFigures measureRecording() {
    engine::Engine e;
    e.createObject("GameManager").addComponent<GameManager>();  // the bodies read the hub
    std::vector<TimeBody*> bodies;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject& car = e.createObject("Car");
        car.transform().setPosition(engine::Vec3(i % 2 ? 3.0f : -3.0f, 0, 10.0f * static_cast<float>(i)));
        bodies.push_back(&car.addComponent<TimeBody>());
    }
    e.runFrames(200, kStep);  // first frames, full rings
    auto run = [&](bool paused) {
        for (TimeBody* b : bodies) b->isPaused = paused;
        e.runFrames(10, kStep);
        const uint64_t allocs = gAllocations.load();
        const double start = threadCpuSeconds();
        e.runFrames(kRecordFrames, kStep);
        return std::pair<double, double>(static_cast<double>(gAllocations.load() - allocs) / kRecordFrames,
                                         threadCpuSeconds() - start);
    };
    RecordFigures f;
    const auto [pausedAllocs, pausedSeconds] = run(true);
    const auto [recordingAllocs, recordingSeconds] = run(false);
    f.allocsPerStepPaused = pausedAllocs;
    f.allocsPerStepRecording = recordingAllocs;
    for (TimeBody* b : bodies) f.recordBytes += b->pointsInTime.storageBytes() + b->pointsInTimePhys.storageBytes();
    f.nsPerBodyStep = std::max(0.0, recordingSeconds - pausedSeconds) * 1e9 / (kRecordFrames * 100.0);
    return f;
}

struct FrameTimes {
    std::vector<double> ms;
    double mean() const {
        double s = 0;
        for (double v : ms) s += v;
        return ms.empty() ? 0 : s / static_cast<double>(ms.size());
    }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv) {
    int cars = 100;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        if (k == "--cars") cars = std::atoi(argv[i + 1]);
        else if (k == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    engine::setTerminalLogLevel(spdlog::level::warn);
    const RecordFigures record = measureRecording();

    std::filesystem::path save =
        std::filesystem::temp_directory_path() / ("towertaxi-rewind-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.saveDir = save;
    options.contentDir = TT_SOURCE_CONTENT_DIR;
    std::string error;
    auto session = app::createSession(options, error);
    if (!session) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        return 1;
    }
    engine::Engine& e = *session->engine;
    const std::string level = e.buildList().back();
    options.scene = level;  // through the start scene, as the game starts a level
    if (!app::startFirstScene(*session, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto& finger = e.input().setSource(std::make_unique<engine::ScriptedInput>());
    for (int i = 0; i < 10 && e.activeSceneName() != level; ++i) e.runFrame(1.0f / 60.0f);
    e.runFrame(1.0f / 60.0f);
    auto* content = e.subsystem<engine::ContentLibrary>();
    const float houseZ = 300;
    content->instantiate("HouseBlue", engine::Pose{engine::Vec3(0, 0, houseZ), engine::identityRotation()});
    const int carLayer = content->layerByName("Car");
    for (int i = 0; i < cars; ++i) {
        engine::GameObject& car = e.createObject("BenchCar");
        car.transform().setPosition(engine::Vec3(i % 2 ? 3.0f : -3.0f, 0, 40.0f + 2.5f * static_cast<float>(i)));
        car.addComponent<TimeBody>();
        car.addComponent<CarMover>();
        engine::GameObject& model = e.createObject("Model", &car.transform());
        model.setTag("Car");
        engine::GameObject& body = e.createObject("Body", &model.transform());
        if (carLayer >= 0) body.setLayer(carLayer);
        body.addComponent<engine::BoxCollider>().setSize(engine::Vec3(1.8f, 1.3f, 4.2f));
    }
    finger.press(270);

    GameManager* hub = GameManager::Instance();
    PlayerController* van = hub ? hub->playerController.get() : nullptr;
    TimeManager* time = hub ? hub->timeManager.get() : nullptr;
    if (!van || !time) {
        std::fprintf(stderr, "%s has no van or no time manager\n", level.c_str());
        return 1;
    }
    FrameTimes driving, frozen, playback;
    for (int frame = 0; frame < 60 * 60 && !(time->rewindStarted == false && time->recharching); ++frame) {
        const bool wasFrozen = time->isRewinding && !time->rewindStarted;
        const bool wasPlayback = time->rewindStarted;
        const double start = threadCpuSeconds();
        e.runFrame(1.0f / 60.0f);
        const double ms = (threadCpuSeconds() - start) * 1e3;
        (wasPlayback ? playback : wasFrozen ? frozen : driving).ms.push_back(ms);
    }
    const size_t bodies = time->timeBodies.size();
    const int rewinds = time->counts.rewinds;

    engine::Json out = engine::Json::object();
    out["recordBodies"] = 100;
    out["recordAllocsPerStep"] = record.allocsPerStepRecording - record.allocsPerStepPaused;
    out["frameAllocsPerStepPaused"] = record.allocsPerStepPaused;
    out["recordBytes"] = record.recordBytes;
    out["recordNsPerBodyStep"] = record.nsPerBodyStep;
    out["level"] = level;
    out["timeBodies"] = bodies;
    out["rewound"] = rewinds;
    out["drivingFrames"] = driving.ms.size();
    out["drivingFrameMsMean"] = driving.mean();
    out["frozenFrameMsMean"] = frozen.mean();
    out["playbackFrames"] = playback.ms.size();
    out["playbackFrameMsMean"] = playback.mean();
    out["playbackFrameMsMax"] = playback.max();
    std::printf("%s\n", out.dump().c_str());

    session.reset();
    std::filesystem::remove_all(save);
    return rewinds == 1 ? 0 : 1;
}
