#include "road/EnvironmentManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "road/RoadGeneratorDynamic.h"
#include "vehicle/PlayerController.h"

void EnvironmentManager::OnFirstFrame() {
    EnviroHolder = &createObject("EnviroHolder").transform();
    if (PlayerController* vehicle = hub().playerController.get()) player = &vehicle->transform();

    if (spawnInterval > 0) {
        // The manager has not moved yet: its scene position marks the end of the fill.
        float fillEnd = transform().position().z;
        while (spawnPoint.z < fillEnd) {
            SpawnSlot();
            spawnPoint.z += spawnInterval;
        }
    } else {
        engine::logError("{}: EnvironmentManager.spawnInterval is {}; it must be above 0, no scenery is placed",
                         gameObject().name(), spawnInterval);
    }
    initialSpawned = true;
}

void EnvironmentManager::OnFrame() {
    if (engine::Transform* vehicle = player.get()) {
        offsetVector = transform().position();
        offsetVector.z = vehicle->position().z + kLeadDistance;
        transform().setPosition(offsetVector);
    }
    if (!initialSpawned || spawnInterval <= 0) return;
    if (!(spawnPoint.z < transform().position().z && spawnPoint.z < levelLength())) return;
    SpawnSlot();
    spawnPoint.z += spawnInterval;
}

void EnvironmentManager::SpawnSlot() {
    auto& rng = random();
    if (rng.range(0.0f, 100.0f) < chance) SpawnPiece(-1);
    if (rng.range(0.0f, 100.0f) < chance) SpawnPiece(+1);
}

void EnvironmentManager::SpawnPiece(float side) {
    auto& rng = random();
    float outward = rng.range(0.0f, randomSpread);
    float along = rng.range(-randomSpread, randomSpread);
    int index = rng.range(0, static_cast<int>(prefabs.size()));
    if (prefabs.empty()) return;  // content error: nothing to place (the draws keep their order)
    engine::Vec3 position(side * (spawnSpread + outward), spawnPoint.y, spawnPoint.z + along);
    instantiate(prefabs[static_cast<size_t>(index)], position, engine::identityRotation(), EnviroHolder.get());
}

float EnvironmentManager::levelLength() const {
    RoadGeneratorDynamic* road = hub().roadGenerator.get();
    return road ? road->storeSpawnDistance : std::numeric_limits<float>::infinity();
}
