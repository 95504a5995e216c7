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
// leaves `traffic` as it goes. Content values are bounded by the field ranges (the launch check refuses
// others); code may set any, and the routines keep their loops bounded all the same.
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "traffic/CarSO.h"

class Traffic;

class TrafficManager : public engine::Behaviour {
public:
    using Variants = std::vector<engine::AssetRef<CarSO>>;
    using CarList = std::vector<engine::Ref<Traffic>>;

    TT_COMPONENT(TrafficManager);
    TT_FIELD(Variants, carVariants, engine::Range{0, 64});  // in priority order: earlier variants are tried first
    // The empty car: Traffic on its root, nothing on the car layer.
    TT_FIELD(engine::TemplateRef, trafficPrefab, engine::Required{});
    TT_FIELD(bool, gameStarted) = false;  // set by InitializeTraffic; later cars start at once
    // Every car that got a variant and still exists, in spawn order.
    TT_FIELD(CarList, traffic, engine::Hidden{});
    // Parent of every car root, made on the first frame.
    TT_FIELD(engine::Ref<engine::Transform>, trafficHolder, engine::Hidden{});
    TT_FIELD(float, spawnChanceMult, engine::Range{0, 100}) = 1;  // factor on every variant's chance
    TT_FIELD(engine::LayerMask, carLayer);  // the car colliders' layer, for the slot tests
    TT_FIELD(float, rivalInterval, engine::Range{0, 3600}) = 0;     // seconds between two settings of rivalAvailable
    TT_FIELD(float, specialInterval, engine::Range{0, 3600}) = 10;  // seconds between two settings of specialAvailable
    TT_FIELD(bool, rivalAvailable) = false;    // a rival variant may be taken
    TT_FIELD(bool, specialAvailable) = false;  // a special variant may be taken
    // Distance along z between two rows ("Positioning" in the inspector).
    TT_FIELD(float, intervalDist, engine::Range{5, 10000}, engine::Required{}) = 0;
    TT_FIELD(float, spreadDist, engine::Range{0, 50}) = 0;  // sideways distance of each lane slot from the start line
    TT_FIELD(float, offset, engine::Range{0, 2000}) = 0;    // rows are laid while the next lies less than this ahead
    // The first row's distance ahead of the vehicle's start.
    TT_FIELD(float, spawnVectorOffsetZ, engine::Range{-10000, 10000}) = 0;
    TT_FIELD(engine::Vec3, spawnVector){0, 0, 0};  // the centre of the next row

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
    /// Gives `car` a single variant: model, speed, list, start, flags.
    void TakeSingle(Traffic& car, const CarSO& variant);
    /// Gives both cars their halves of a dual variant.
    void TakePair(Traffic& left, Traffic& right, const CarSO& variant);
    /// Clones a model template as a child of the car, at the car's position, unrotated.
    void AddModel(Traffic& car, const engine::TemplateRef& model);
    /// z of the level's end; +infinity without a road generator.
    float LevelEnd() const;
};
