// How the frame and the bookkeeping grow with the scene: the same road scene with 1,000 and with
// 10,000 scenery pieces (a static box each, on an object of its own with a model child), the van
// driving through it, measured side by side in one run.
//
//   Scaling/Frame     one engine frame (one physics step) of each scene
//   Scaling/Destroy   one scenery piece destroyed at once and a new one laid in its place, in each scene
//                     (the road's recycling, the eraser's work)
// Counters:
//   small_us, large_us   the mean time in the 1,000- and the 10,000-piece scene
//   ratio                large_us / small_us
// Targets: a frame of 10,000 pieces costs at most 10 times one of 1,000 (linear or better); a destroy
// costs the same at either size (at most 1.5 times, for the larger scene's colder caches).
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kSmall = 1000, kLarge = 10000;

struct Scene {
    Engine engine;
    Rigidbody* van = nullptr;
    std::deque<GameObject*> pieces;  ///< oldest first
    int laid = 0;

    /// Pieces stand in rows beside a long road, 40 to a row, so that the scene spreads as a level does.
    void lay() {
        int i = laid++;
        float side = i % 2 ? 1.0f : -1.0f;
        float x = side * (8.0f + static_cast<float>((i / 2) % 20) * 3);
        float z = static_cast<float>(i / 40) * 4;
        GameObject& piece = engine.createObject("Scenery");
        piece.setTag("Enviro");
        piece.transform().setPosition(Vec3(x, 1.5f, z));
        piece.addComponent<BoxCollider>().setSize(Vec3(2, 3, 2));
        engine.createObject("Model", &piece.transform());
        pieces.push_back(&piece);
    }

    explicit Scene(int count) {
        PhysicsWorld::install(engine);
        GameObject& road = engine.createObject("Road");
        road.transform().setPosition(Vec3(0, -0.2f, 5000));
        road.addComponent<BoxCollider>().setSize(Vec3(9, 0.4f, 10000));
        for (int i = 0; i < count; ++i) lay();
        GameObject& body = engine.createObject("Van");
        body.transform().setPosition(Vec3(0, 0.8f, 0));
        auto& capsule = body.addComponent<CapsuleCollider>();
        capsule.setRadius(0.6f);
        capsule.setHeight(4);
        capsule.setDirection(2);
        van = &body.addComponent<Rigidbody>();
        van->setMass(50);
        for (int i = 0; i < 50; ++i) frame();
    }
    void frame() {
        Vec3 v = van->velocity();
        van->setVelocity(Vec3(0, v.y, 20));
        if (van->position().z > 9000) van->transform().setPosition(Vec3(0, 0.8f, 0));
        engine.runFrame(kStep);
    }
    void recycle() {
        GameObject* oldest = pieces.front();
        pieces.pop_front();
        engine.destroyImmediate(*oldest);
        lay();
    }
};

using Clock = std::chrono::steady_clock;

template <class Work> double timed(Work&& work) {
    auto t0 = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void report(benchmark::State& state, double small, double large, const char* target, double limit) {
    double n = static_cast<double>(state.iterations());
    state.counters["small_us"] = small / n * 1e6;
    state.counters["large_us"] = large / n * 1e6;
    state.counters["ratio"] = small > 0 ? large / small : 0;
    bench::record(target, small > 0 ? large / small : 0, limit);
}

void BM_Frame(benchmark::State& state) {
    setTerminalLogLevel(spdlog::level::warn);
    Scene small(kSmall), large(kLarge);
    double smallSeconds = 0, largeSeconds = 0;
    for (auto _ : state) {
        double s = timed([&] { small.frame(); });
        double l = timed([&] { large.frame(); });
        smallSeconds += s;
        largeSeconds += l;
        state.SetIterationTime(s + l);
    }
    report(state, smallSeconds, largeSeconds, "Scaling frame 10,000/1,000 pieces", 10);
}
BENCHMARK(BM_Frame)->Name("Scaling/Frame")->UseManualTime()->Iterations(500)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_Destroy(benchmark::State& state) {
    setTerminalLogLevel(spdlog::level::warn);
    Scene small(kSmall), large(kLarge);
    double smallSeconds = 0, largeSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        double s = timed([&] { small.recycle(); });
        double l = timed([&] { large.recycle(); });
        smallSeconds += s;
        largeSeconds += l;
        state.SetIterationTime(s + l);
        // A frame now and then, as the game destroys a few pieces between frames.
        if (++n % 10 == 0) {
            small.frame();
            large.frame();
        }
    }
    report(state, smallSeconds, largeSeconds, "Scaling destroy+lay 10,000/1,000 pieces", 1.5);
}
BENCHMARK(BM_Destroy)->Name("Scaling/Destroy")->UseManualTime()->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

TT_BENCHMARK_MAIN();
