#include "road/EnvironmentManager.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "road/RoadGeneratorDynamic.h"
#include "vehicle/PlayerController.h"

void EnvironmentManager::OnFirstFrame() {
    EnviroHolder = &createObject("EnviroHolder").transform();
    if (PlayerController* vehicle = hub().playerController.get()) player = &vehicle->transform();
    MeasurePrefabs();

    if (spawnInterval > 0) {
        // The manager has not moved yet: its scene position marks the end of the fill.
        Fill(transform().position().z);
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
    if (!initialSpawned || stalled_ || !(spawnInterval > 0)) return;
    if (!(spawnPoint.z < transform().position().z && spawnPoint.z < levelLength())) return;
    SpawnSlot();
    Advance();
}

void EnvironmentManager::Fill(float fillEnd) {
    if (!std::isfinite(spawnPoint.z) || !std::isfinite(fillEnd)) {
        engine::logError("{}: EnvironmentManager fill from z {} to z {}: both must be finite, no scenery is placed",
                         gameObject().name(), spawnPoint.z, fillEnd);
        stalled_ = true;
        return;
    }
    if (!(spawnPoint.z < fillEnd)) return;
    // Floats are coarsest at the larger end: an interval that moves a slot on at both ends moves it
    // on everywhere between.
    if (!(spawnPoint.z + spawnInterval > spawnPoint.z) || !(fillEnd + spawnInterval > fillEnd)) {
        Stall(std::abs(spawnPoint.z) > std::abs(fillEnd) ? spawnPoint.z : fillEnd);
        return;
    }
    // Slots at spawnPoint z, one interval apart, below fillEnd (in double: the span may be huge).
    double slots = std::ceil((static_cast<double>(fillEnd) - spawnPoint.z) / spawnInterval);
    if (slots > kMaxFillSlots) {
        // Only the stretch nearest the manager's position is filled; the slots further back are skipped.
        double skipped = slots - kMaxFillSlots;
        engine::logWarn("{}: EnvironmentManager fill of {} slots from z {} cut to the last {}", gameObject().name(),
                        slots, spawnPoint.z, kMaxFillSlots);
        spawnPoint.z = static_cast<float>(spawnPoint.z + skipped * spawnInterval);
    }
    for (int i = 0; i < kMaxFillSlots && spawnPoint.z < fillEnd; ++i) {
        SpawnSlot();
        if (!Advance()) return;
    }
}

bool EnvironmentManager::Advance() {
    float next = spawnPoint.z + spawnInterval;
    if (!(next > spawnPoint.z)) {
        Stall(spawnPoint.z);
        return false;
    }
    spawnPoint.z = next;
    return true;
}

void EnvironmentManager::Stall(float z) {
    engine::logError("{}: EnvironmentManager.spawnInterval {} does not move a slot on at z {}; no more scenery",
                     gameObject().name(), spawnInterval, z);
    stalled_ = true;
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
    const auto i = static_cast<size_t>(index);
    if (i < footprints_.size() && !KeepsApart(footprints_[i].movedBy(position))) return;
    instantiate(prefabs[i], position, engine::identityRotation(), EnviroHolder.get());
}

void EnvironmentManager::MeasurePrefabs() {
    footprints_.clear();
    // Scratch copies under a switched-off root never come alive: no hook runs, nothing joins the
    // physics world or the picture, and they go again at once.
    engine::GameObject& scratch = createObject("EnviroFootprints");
    scratch.setActive(false);
    for (const engine::TemplateRef& prefab : prefabs) {
        engine::GameObject* copy = instantiate(prefab, engine::Vec3(0), engine::identityRotation(), &scratch.transform());
        footprints_.push_back(copy ? footprintOf(*copy) : SceneryFootprint{});
    }
    engine().destroyImmediate(scratch);
}

bool EnvironmentManager::KeepsApart(const SceneryFootprint& candidate) const {
    if (candidate.empty) return true;
    const float centreZ = (candidate.minZ + candidate.maxZ) * 0.5f;
    for (const engine::GameObject* root : engine().rootObjects()) {
        if (root->name() != "EnviroHolder" || root->isDestroying()) continue;
        for (const engine::Transform* piece : root->transform().children()) {
            const engine::GameObject& standing = piece->gameObject();
            if (standing.isDestroying()) continue;
            if (std::abs(piece->position().z - centreZ) > kNeighbourReach) continue;
            if (candidate.overlaps(footprintOf(standing), kPieceGap)) return false;
        }
    }
    return true;
}

float EnvironmentManager::levelLength() const {
    RoadGeneratorDynamic* road = hub().roadGenerator.get();
    return road ? road->storeSpawnDistance : std::numeric_limits<float>::infinity();
}
