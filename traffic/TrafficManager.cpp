#include "traffic/TrafficManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Queries.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "road/RoadGeneratorDynamic.h"
#include "traffic/Traffic.h"
#include "vehicle/PlayerController.h"

void TrafficManager::OnCreate() { registerInHub(*this); }

void TrafficManager::OnFirstFrame() {
    PlayerController* van = hub().playerController.get();
    spawnVector = (van ? van->transform().position() : transform().position()) +
                  engine::Vec3(0, 0, spawnVectorOffsetZ);
    trafficHolder = &createObject("TrafficHolder").transform();
    startRoutine(RivalTimer());
    startRoutine(SpecialTimer());
    InitialSpawn();
}

void TrafficManager::InitializeTraffic() {
    // A copy: a car's start must not see the list change under it.
    std::vector<engine::Ref<Traffic>> cars = traffic;
    for (const engine::Ref<Traffic>& ref : cars)
        if (Traffic* car = ref.get(); car && !car->isDestroying()) car->Initialize();
    gameStarted = true;
}

void TrafficManager::InitialSpawn() { startRoutine(SpawnRoutine()); }

float TrafficManager::LevelEnd() const {
    const RoadGeneratorDynamic* road = hub().roadGenerator.get();
    return road ? road->storeSpawnDistance : std::numeric_limits<float>::infinity();
}

engine::Routine TrafficManager::SpawnRoutine() {
    if (!(intervalDist > 0))
        engine::logError("TrafficManager: intervalDist must be above 0 (it is {}); one row per pass", intervalDist);
    for (;;) {
        int rows = 0;
        // Rows are laid at once, several in one pass when the vehicle has run ahead, and the row that
        // would lie at or past the level's end is never laid (also a NaN z ends the routine).
        while (spawnVector.z < LevelEnd()) {
            PlayerController* van = hub().playerController.get();
            if (!van || !(spawnVector.z - van->transform().position().z < offset)) break;
            SpawnNewTraffic();
            spawnVector.z += intervalDist;
            if (++rows >= kMaxRowsPerPass || !(intervalDist > 0)) break;
        }
        if (!(spawnVector.z < LevelEnd())) co_return;
        co_await engine::seconds(kSpawnPass);
    }
}

engine::Routine TrafficManager::RivalTimer() {
    for (;;) {
        co_await engine::seconds(rivalInterval);
        rivalAvailable = true;
    }
}

engine::Routine TrafficManager::SpecialTimer() {
    for (;;) {
        co_await engine::seconds(specialInterval);
        specialAvailable = true;
    }
}

Traffic* TrafficManager::CloneEmptyCar(const engine::Vec3& position) {
    engine::GameObject* obj = instantiate(trafficPrefab, position, engine::identityRotation(), trafficHolder.get());
    if (!obj) return nullptr;
    Traffic* car = obj->getComponent<Traffic>();
    if (!car) {
        engine::logError("TrafficManager: the empty car '{}' carries no Traffic", trafficPrefab.name());
        destroy(*obj);
    }
    return car;
}

bool TrafficManager::SlotTaken(const Traffic& car) const {
    return !engine::overlapSphere(car.transform().position(), kSlotRadius, carLayer).empty();
}

void TrafficManager::SpawnNewTraffic() {
    engine::Random& rng = random();
    // The draws come in a fixed order (slot A's jitter, slot B's, then each variant's roll and what
    // the chosen variant draws), so a seed gives the same traffic every run.
    const float jitterA = rng.range(-kSlotJitter, kSlotJitter);
    Traffic* carA = CloneEmptyCar(spawnVector - engine::Vec3(spreadDist + jitterA, 0, 0));
    const bool takenA = !carA || SlotTaken(*carA);
    const float jitterB = rng.range(-kSlotJitter, kSlotJitter);
    Traffic* carB = CloneEmptyCar(spawnVector + engine::Vec3(spreadDist + jitterB, 0, 0));
    const bool takenB = !carB || SlotTaken(*carB);

    bool gotA = false;
    if (!takenA) {
        for (const engine::AssetRef<CarSO>& ref : carVariants) {
            const CarSO* v = ref.get();
            if (!v) continue;  // an unusable asset, reported by the content library
            if (v->chance * spawnChanceMult < static_cast<float>(rng.range(0, 100))) continue;
            if (v->dual) {
                if (v->special && !specialAvailable) continue;
                if (!carB || v->prefab.size() < 2) continue;  // refused by the launch check
                TakePair(*carA, *carB, *v);
                return;  // the pair fills the row whatever slot B's test found
            }
            if (v->destroyable && !rivalAvailable) continue;
            if (v->special && !specialAvailable) continue;
            if (v->prefab.empty()) continue;  // refused by the launch check
            TakeSingle(*carA, *v);
            gotA = true;
            break;
        }
    }

    bool gotB = false;
    if (!takenB) {
        for (const engine::AssetRef<CarSO>& ref : carVariants) {
            const CarSO* v = ref.get();
            if (!v) continue;
            if (v->chance * spawnChanceMult < static_cast<float>(rng.range(0, 100))) continue;
            if (v->dual) continue;  // a pair is laid from slot A only
            // The flags as car A left them: one rival or special car per row at most.
            if (v->destroyable && !rivalAvailable) continue;
            if (v->special && !specialAvailable) continue;
            if (v->prefab.empty()) continue;
            TakeSingle(*carB, *v);
            gotB = true;
            break;
        }
    }

    if (carA && !gotA) destroy(carA->gameObject());
    if (carB && !gotB) destroy(carB->gameObject());
}

void TrafficManager::TakeSingle(Traffic& car, const CarSO& variant) {
    engine::Random& rng = random();
    const engine::TemplateRef& model = variant.prefab[static_cast<size_t>(
        rng.range(0, static_cast<int>(variant.prefab.size())))];
    car.speed = rng.range(variant.minSpeed, variant.maxSpeed);
    traffic.emplace_back(&car);
    if (gameStarted) car.Initialize();
    AddModel(car, model);
    if (variant.destroyable) rivalAvailable = false;
    if (variant.special) specialAvailable = false;
    ++counts.carsSpawned;
    if (variant.destroyable) ++counts.rivalsSpawned;
}

void TrafficManager::TakePair(Traffic& left, Traffic& right, const CarSO& variant) {
    engine::Random& rng = random();
    AddModel(left, variant.prefab[0]);
    AddModel(right, variant.prefab[1]);
    left.speed = rng.range(variant.minSpeed, variant.maxSpeed);
    right.speed = rng.range(variant.minSpeed, variant.maxSpeed);
    if (gameStarted) {
        left.Initialize();
        right.Initialize();
    }
    traffic.emplace_back(&left);
    traffic.emplace_back(&right);
    // A pair ignores the rival clock: it neither waits for it nor uses it up.
    if (variant.special) specialAvailable = false;
    counts.carsSpawned += 2;
    if (variant.destroyable) counts.rivalsSpawned += 2;
}

void TrafficManager::AddModel(Traffic& car, const engine::TemplateRef& model) {
    instantiate(model, car.transform().position(), engine::identityRotation(), &car.transform());
}

int TrafficManager::carsAlive() const {
    return static_cast<int>(std::count_if(traffic.begin(), traffic.end(), [](const engine::Ref<Traffic>& ref) {
        const Traffic* car = ref.get();
        return car && !car->isDestroying();
    }));
}

void TrafficManager::Forget(const Traffic& car) {
    std::erase_if(traffic, [&car](const engine::Ref<Traffic>& ref) { return !ref.get() || ref.get() == &car; });
}
