#pragma once
// Lays the level's straight road ahead of the vehicle: identical segments end to end along +z, taken
// from a pool and handed back to it by the road eraser once they fall behind. Lays only while the next
// lay point is near the vehicle; when the lay point reaches the level's length it places the store
// where the next segment would have gone and tells the hub that the level's end is near.
//
// All positions are world space, all distances in world units; the routine paces itself in scaled
// game seconds (slow motion slows the laying down). Content values are bounded by the field ranges
// (the launch check refuses others), and the code keeps every loop within the same bounds.
#include <cstddef>
#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Pool.h"

class RoadGeneratorDynamic : public engine::Behaviour {
public:
    using SegmentPool = engine::ObjectPool<engine::Ref<engine::GameObject>>;
    /// Idle segments the pool keeps at most; one released beyond this is destroyed.
    static constexpr int kMaxIdleSegments = 200;
    /// Segments laid at once on the first frame at most.
    static constexpr int kMaxInitialSpawnCount = 500;

    TT_COMPONENT(RoadGeneratorDynamic);
    // A segment is laid only while the lay point is closer than this to the vehicle (3D).
    TT_FIELD(float, spawnDistance, engine::Range{0, 2000}) = 100;
    // Segments laid at once on the first frame.
    TT_FIELD(int, initialSpawnCount, engine::Range{0, kMaxInitialSpawnCount}) = 0;
    // One segment's length along z: the lay point's step. Content must give it.
    TT_FIELD(float, roadOffset, engine::Range{1, 1000}, engine::Required{}) = 0;
    TT_FIELD(engine::TemplateRef, roadPrefab, engine::Required{});  // the road segment
    // Room reserved for idle segments; none is made in advance.
    TT_FIELD(int, poolCapacity, engine::Range{0, kMaxIdleSegments}) = 50;
    // The level's length: no segment is laid at or beyond this z.
    TT_FIELD(float, storeSpawnDistance, engine::Range{0, 1000000}) = 0;
    // Placed at the lay point once the level's length is reached.
    TT_FIELD(engine::TemplateRef, storePrefab, engine::Required{});
    TT_FIELD(engine::Vec3, newSpawnPos){0, 0, 0};  // the lay point: where the next segment goes

private:
    std::unique_ptr<SegmentPool> _pool;  // built on the first frame

public:
    void OnCreate() override;      // registers in the hub
    void OnFirstFrame() override;  // builds the pool, lays the first segments, starts SpawnRoutine

    /// Lays one segment at the lay point and moves the lay point one segment on.
    void Spawn();
    /// Hands a segment back to the pool (it is switched off and kept for reuse).
    void DeSpawn(engine::GameObject& obj);

    /// Segments in use on the road, and idle in the pool (both 0 before the first frame).
    size_t segmentsActive() const { return _pool ? _pool->countActive() : 0; }
    size_t segmentsPooled() const { return _pool ? _pool->countInactive() : 0; }

private:
    engine::Routine SpawnRoutine();
    /// Straight-line distance from the lay point to the vehicle; false when there is no vehicle.
    bool vehicleDistance(float& distance) const;
};
