#pragma once
// Fills the road ahead of the vehicle with rows of traffic cars, one row every `intervalDist` along z
// up to `offset` ahead of the vehicle, until the level's length (the road generator's
// `storeSpawnDistance`). A row has two lane slots mirrored about the vehicle's starting x; each slot
// gets an empty car (the `trafficPrefab`, carrying Traffic) that is tested for room and then given a
// variant from `carVariants` (or destroyed again). Rival and special variants are rationed by two
// clocks with fixed periods from the first frame. Cars wait until InitializeTraffic (the player's
// first press) and start at once after it.
//
// World units and seconds of scaled game time throughout. Cars live under the "TrafficHolder" object
// the manager makes at the origin; the eraser, an explosion or the scene's end destroys them, and each
// leaves `traffic` as it goes.
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "traffic/CarSO.h"

class Traffic;

class TrafficManager : public engine::Behaviour {
public:
    std::vector<engine::AssetRef<CarSO>> carVariants;  // in priority order: earlier variants are tried first
    engine::TemplateRef trafficPrefab;                 // the empty car: Traffic on its root, nothing on the car layer
    bool gameStarted = false;                          // set by InitializeTraffic; later cars start at once
    std::vector<engine::Ref<Traffic>> traffic;         // every car that got a variant and still exists, in spawn order
    engine::Ref<engine::Transform> trafficHolder;      // parent of every car root, made on the first frame
    float spawnChanceMult = 1;                         // factor on every variant's chance
    engine::LayerMask carLayer;                        // the car colliders' layer, for the slot tests
    float rivalInterval = 0;                           // seconds between two settings of rivalAvailable
    float specialInterval = 10;                        // seconds between two settings of specialAvailable
    bool rivalAvailable = false;                       // a rival variant may be taken
    bool specialAvailable = false;                     // a special variant may be taken
    float intervalDist = 0;                            // distance along z between two rows ("Positioning")
    float spreadDist = 0;                              // sideways distance of each lane slot from the start line
    float offset = 0;                                  // rows are laid while the next lies less than this ahead
    float spawnVectorOffsetZ = 0;                      // the first row's distance ahead of the vehicle's start
    engine::Vec3 spawnVector{0, 0, 0};                 // the centre of the next row

    static constexpr float kSlotRadius = 12;          // a slot is taken when a car collider lies this close
    static constexpr float kSlotJitter = 0.2f;        // each slot's x varies by up to this either way
    static constexpr float kSpawnPass = 0.1f;         // seconds between two passes of the spawn routine
    /// Rows laid in one pass at most, so that a hostile look-ahead cannot hold up a frame.
    static constexpr int kMaxRowsPerPass = 256;

    /// What the traffic did in this scene, for the run's summary.
    struct Counts {
        int carsSpawned = 0;    // cars that got a variant
        int rivalsSpawned = 0;  // of them, rivals (destroyable variants)
        int brakes = 0;         // brakes to the speed of a slower car ahead
        int laneChanges = 0;    // lane moves started
        int turns = 0;          // cars sent off the road by a car turner
        int explosions = 0;     // cars exploded
    };
    Counts counts;

    static void describe(engine::Fields<TrafficManager>& f);

    void OnCreate() override;      // registers in the hub
    void OnFirstFrame() override;  // the first row's place, the holder, the clocks, the first rows

    /// Starts every listed car (in list order), then marks the game started.
    virtual void InitializeTraffic();
    /// Lays one row at `spawnVector`.
    void SpawnNewTraffic();
    /// Starts SpawnRoutine.
    void InitialSpawn();
    /// Cars in `traffic` that are alive and not being destroyed.
    int carsAlive() const;
    /// Called by a car as it goes: it leaves `traffic`.
    void Forget(const Traffic& car);

private:
    engine::Routine SpawnRoutine();
    engine::Routine RivalTimer();
    engine::Routine SpecialTimer();

    /// A fresh empty car under the holder at `position`, or nullptr (reported by the content library).
    Traffic* CloneEmptyCar(const engine::Vec3& position);
    /// True when any car collider lies within kSlotRadius of the empty car.
    bool SlotTaken(const Traffic& car) const;
    /// The walk over the variants for one slot (car A when `firstSlot`). Returns the variant taken;
    /// sets `pairTaken` when a dual variant took the whole row.
    const CarSO* PickVariant(Traffic& car, Traffic* other, bool firstSlot, bool& pairTaken);
    /// Gives `car` a single variant: model, speed, list, start, flags.
    void TakeSingle(Traffic& car, const CarSO& variant);
    /// Gives both cars their halves of a dual variant.
    void TakePair(Traffic& left, Traffic& right, const CarSO& variant);
    /// Clones a model template as a child of the car, at the car's position, unrotated.
    void AddModel(Traffic& car, const engine::TemplateRef& model);
    /// z of the level's end; +infinity without a road generator.
    float LevelEnd() const;
};
