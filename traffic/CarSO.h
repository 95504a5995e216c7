#pragma once
// One traffic car variant, a data asset (assets/cars/<Name>.json) that the traffic manager's variant list
// names. A single variant puts one of its models into one lane slot; a `dual` variant fills both slots
// of a row with its first model on the left and its second on the right. Rival (`destroyable`) and
// `special` variants are rationed by the manager's clocks.
//
// Speeds are world units per second of scaled game time; `chance` is a percent weight of the
// variant's roll (see TrafficManager::SpawnNewTraffic).
#include <vector>

#include "engine/content/Fields.h"

namespace engine { class ReadContext; }

struct CarSO {
    static constexpr const char* kAssetFolder = "cars";  // "CarCity": assets/cars/CarCity.json

    std::vector<engine::TemplateRef> prefab;  // car models: each a root tagged "Car" with its car colliders right under it
    bool dual = false;          // fills both lane slots of a row at once: prefab[0] left, prefab[1] right
    bool destroyable = false;   // a rival: taken only while the manager's rivalAvailable is set
    bool special = false;       // taken only while the manager's specialAvailable is set
    float chance = 0;           // 0..100: the roll passes unless chance × spawnChanceMult is below it
    float minSpeed = 0;         // lower end of the car's speed draw (units/s)
    float maxSpeed = 0;         // upper end of the car's speed draw (units/s)

    /// The models this variant needs: two for a pair, one for a single car.
    size_t modelsNeeded() const { return dual ? 2 : 1; }

    static void describe(engine::Fields<CarSO>& f);
    /// The launch check's rules: enough models, a chance in 0..100, a speed range in order.
    void checkContent(engine::ReadContext& ctx) const;
};
