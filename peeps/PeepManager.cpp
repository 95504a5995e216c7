#include "peeps/PeepManager.h"

#include <climits>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "peeps/Peep.h"
#include "road/RoadGeneratorDynamic.h"
#include "vehicle/PlayerController.h"

void PeepManager::OnCreate() {
    registerInHub(*this);
    NextColor();
}

void PeepManager::OnFirstFrame() {
    if (PlayerController* van = hub().playerController.get()) player = &van->transform();

    offsetVector = transform().position();
    if (engine::Transform* van = player.get()) offsetVector.z = van->position().z + kLeadDistance;
    transform().setPosition(offsetVector);
    spawnPoint = offsetVector;

    peepHolder = &createObject("PeepHolder").transform();
    // Content is held to the field ranges at launch; code may still set anything.
    if (intervalDistance <= 0)
        engine::logError("{}: PeepManager.intervalDistance is {}; it must be above 0, no peeps or poles are placed",
                         gameObject().name(), intervalDistance);
    if (chancePole > 0 && pole.empty())
        engine::logError("{}: PeepManager.chancePole is {} but the pole list is empty; no poles are placed",
                         gameObject().name(), chancePole);
    startRoutine(PoleRefresh());
}

void PeepManager::OnFrame() {
    engine::Transform* van = player.get();
    if (!van) return;
    offsetVector = transform().position();
    offsetVector.z = van->position().z + kLeadDistance;
    transform().setPosition(offsetVector);

    if (intervalDistance <= 0) return;
    // Strictly behind the follow point and strictly short of the level's end: a van moved back by a
    // rewind waits here until it is ahead again, so no slot is ever processed twice.
    if (!(spawnPoint.z < offsetVector.z && spawnPoint.z < levelLength())) return;
    SpawnSlot();
}

void PeepManager::SpawnSlot() {
    auto& rng = random();
    if (rng.range(0.0f, 100.0f) < chancePole && poleAvailable) {
        SpawnPole();
    } else if (rng.range(0.0f, 100.0f) < chance && peepIntervalsCounter <= 0) {
        SpawnRow();
    }
    --peepIntervalsCounter;
    spawnPoint.z += intervalDistance;
}

void PeepManager::SpawnPole() {
    spawnPoint.x = poleSide ? -poleSpread : poleSpread;
    int index = random().range(0, static_cast<int>(pole.size()));
    if (!pole.empty()) {
        instantiate(pole[static_cast<size_t>(index)], spawnPoint, engine::identityRotation(), peepHolder.get());
        ++polesPlaced_;
    }
    poleAvailable = false;
    poleSide = !poleSide;
}

void PeepManager::SpawnRow() {
    auto& rng = random();
    const float side = rng.range(0, 2) == 0 ? -spread : spread;
    spawnPoint.x = side + rng.range(-randomSpread, randomSpread);
    NextColor();

    engine::Vec3 position = spawnPoint;
    // Inclusive upper bound; the largest int has no successor, so it stands for itself.
    const int upper = peepCountMax < INT_MAX ? peepCountMax + 1 : INT_MAX;
    int bound = rng.range(peepCountMin, upper);
    if (bound >= 1) {
        // The bound is drawn anew after every peep: a longer row needs every later draw to allow it.
        int placed = 0;
        do {
            if (engine::GameObject* clone = instantiate(peep, position, engine::identityRotation(), peepHolder.get()))
                if (Peep* p = clone->getComponent<Peep>()) peepList.emplace_back(p);
            bound = rng.range(peepCountMin, upper);
            position.z += peepSpread;
            ++placed;
        } while (placed < bound);
    }
    peepIntervalsCounter = peepIntervalsCount;
    ++rowsPlaced_;
}

engine::Routine PeepManager::PoleRefresh() {
    for (;;) {
        co_await engine::seconds(poleTimeInterval);  // read anew for every wait
        poleAvailable = true;
    }
}

void PeepManager::StopPeeps() { SetDirection(0); }
void PeepManager::ReversePeeps() { SetDirection(-1); }
void PeepManager::ResumePeeps() { SetDirection(1); }

void PeepManager::SetDirection(float direction) {
    for (const engine::Ref<Peep>& entry : peepList)
        if (Peep* p = entry.get())
            if (engine::Animator* a = p->anim.get()) a->setFloat("Direction", direction);
}

void PeepManager::NextColor() { currentColor = engine::hsvToRgb(random().range(0.0f, 1.0f), 0.85f, 1.0f); }

float PeepManager::levelLength() const {
    RoadGeneratorDynamic* road = hub().roadGenerator.get();
    return road ? road->storeSpawnDistance : std::numeric_limits<float>::infinity();
}
