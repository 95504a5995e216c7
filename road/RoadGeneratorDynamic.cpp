#include "road/RoadGeneratorDynamic.h"

#include "engine/content/FieldTable.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "game/GameManager.h"
#include "vehicle/PlayerController.h"

void RoadGeneratorDynamic::describe(engine::Fields<RoadGeneratorDynamic>& f) {
    f.field("spawnDistance", &RoadGeneratorDynamic::spawnDistance)
        .field("initialSpawnCount", &RoadGeneratorDynamic::initialSpawnCount)
        .field("roadOffset", &RoadGeneratorDynamic::roadOffset)
        .field("roadPrefab", &RoadGeneratorDynamic::roadPrefab)
        .field("poolCapacity", &RoadGeneratorDynamic::poolCapacity)
        .field("storeSpawnDistance", &RoadGeneratorDynamic::storeSpawnDistance)
        .field("storePrefab", &RoadGeneratorDynamic::storePrefab)
        .field("newSpawnPos", &RoadGeneratorDynamic::newSpawnPos);
}

void RoadGeneratorDynamic::OnCreate() {
    if (GameManager* hub = GameManager::Instance()) hub->roadGenerator = this;
}

void RoadGeneratorDynamic::OnFirstFrame() {
    newSpawnPos = transform().position();

    SegmentPool::Actions actions;
    // A fresh segment comes at the template's own pose with no parent; Spawn places it.
    actions.create = [this] { return engine::Ref<engine::GameObject>(engine::instantiate(roadPrefab)); };
    actions.onGet = [](engine::Ref<engine::GameObject>& seg) {
        if (engine::GameObject* o = seg.get()) o->setActive(true);
    };
    actions.onRelease = [](engine::Ref<engine::GameObject>& seg) {
        if (engine::GameObject* o = seg.get()) o->setActive(false);
    };
    actions.onDestroy = [this](engine::Ref<engine::GameObject>& seg) {
        if (engine::GameObject* o = seg.get()) engine().destroy(*o);
    };
    size_t capacity = poolCapacity > 0 ? static_cast<size_t>(poolCapacity) : 0;
    _pool = std::make_unique<SegmentPool>(std::move(actions), capacity, kMaxIdleSegments);

    for (int i = 0; i < initialSpawnCount; ++i) Spawn();

    startRoutine(SpawnRoutine());
}

void RoadGeneratorDynamic::Spawn() {
    engine::GameObject* segment = _pool->get().get();
    if (!segment) return;  // the template could not be cloned (reported by the content library)
    segment->transform().setParent(&transform());
    segment->transform().setPosition(newSpawnPos);
    newSpawnPos.z += roadOffset;
}

void RoadGeneratorDynamic::DeSpawn(engine::GameObject& obj) {
    if (_pool) _pool->release(engine::Ref<engine::GameObject>(&obj));
}

bool RoadGeneratorDynamic::vehicleDistance(float& distance) const {
    GameManager* hub = GameManager::Instance();
    PlayerController* vehicle = hub ? hub->playerController.get() : nullptr;
    if (!vehicle) return false;
    distance = glm::distance(newSpawnPos, vehicle->transform().position());
    return true;
}

engine::Routine RoadGeneratorDynamic::SpawnRoutine() {
    while (newSpawnPos.z < storeSpawnDistance) {
        float distance = 0;
        if (vehicleDistance(distance) && distance < spawnDistance) Spawn();
        co_await engine::seconds(0.1f);
    }
    engine::instantiate(storePrefab, newSpawnPos, engine::identityRotation());
    if (GameManager* hub = GameManager::Instance()) hub->PrepareForFinish();
}
