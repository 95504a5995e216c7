#include "road/RoadGeneratorDynamic.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/GameManager.h"
#include "game/Hub.h"
#include "vehicle/PlayerController.h"

void RoadGeneratorDynamic::OnCreate() { registerInHub(*this); }

void RoadGeneratorDynamic::OnFirstFrame() {
    newSpawnPos = transform().position();

    SegmentPool::Actions actions;
    // A fresh segment comes at the template's own pose with no parent; Spawn places it.
    actions.create = [this] { return engine::Ref<engine::GameObject>(instantiate(roadPrefab)); };
    actions.onGet = [](engine::Ref<engine::GameObject>& seg) {
        if (engine::GameObject* o = seg.get()) o->setActive(true);
    };
    actions.onRelease = [](engine::Ref<engine::GameObject>& seg) {
        if (engine::GameObject* o = seg.get()) o->setActive(false);
    };
    actions.onDestroy = [this](engine::Ref<engine::GameObject>& seg) {
        if (engine::GameObject* o = seg.get()) destroy(*o);
    };
    // Code may have set the fields past their content ranges: the same bounds hold here.
    const int capacity = std::clamp(poolCapacity, 0, kMaxIdleSegments);
    _pool = std::make_unique<SegmentPool>(std::move(actions), static_cast<size_t>(capacity),
                                          static_cast<size_t>(kMaxIdleSegments));

    const int initial = std::clamp(initialSpawnCount, 0, kMaxInitialSpawnCount);
    for (int i = 0; i < initial; ++i) Spawn();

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
    PlayerController* vehicle = hub().playerController.get();
    if (!vehicle) return false;
    distance = glm::distance(newSpawnPos, vehicle->transform().position());
    return true;
}

engine::Routine RoadGeneratorDynamic::SpawnRoutine() {
    while (newSpawnPos.z < storeSpawnDistance) {
        // A lay point that does not move on (roadOffset 0 or less, which only code can set) would pile a
        // segment onto one spot every pass for as long as the vehicle stays near: it lays nothing.
        float distance = 0;
        if (roadOffset > 0 && vehicleDistance(distance) && distance < spawnDistance) Spawn();
        co_await engine::seconds(0.1f);
    }
    instantiate(storePrefab, newSpawnPos, engine::identityRotation());
    hub().PrepareForFinish();
}
