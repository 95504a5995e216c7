#pragma once
// Lines both sides of the road with scenery: at evenly spaced slots along z, each side of a slot gets a
// piece (a template drawn from `prefabs`) by chance. The first frame fills the stretch from the first
// slot up to the manager's scene position at once; afterwards the manager keeps 100 ahead of the
// vehicle and adds at most one slot per frame, up to the level's length. Every piece is parented under
// the root object "EnviroHolder"; the road eraser removes the pieces behind the vehicle.
//
// World space, world units. Draw order per side (the replays rely on it): chance, outward offset,
// shift along z, template index. Then the piece is placed only where it keeps apart from every piece
// of scenery standing (its footprint, SceneryFootprint.h, comes no closer than kPieceGap to theirs):
// a house is never built into another, a crown never grows through a roof. A piece left out still
// made its four draws, so what is drawn after it is the same whatever was left out.
//
// Content cannot make it run away: the first-frame fill places at most kMaxFillSlots slots (the last
// ones before the manager's position), and an interval too small to move a slot's z on ends the
// spawning for good, with one log line each.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "road/SceneryFootprint.h"

class EnvironmentManager : public engine::Behaviour {
public:
    /// How far ahead of the vehicle the manager keeps itself (units along z).
    static constexpr float kLeadDistance = 100;
    /// Most slots the first-frame fill places: a level fills a few dozen; a runaway content value
    /// (a tiny interval, a first slot millions of units back) stops here within a blink.
    static constexpr int kMaxFillSlots = 4096;
    /// Least distance between the footprints of two pieces of scenery (world units).
    static constexpr float kPieceGap = 0.4f;
    /// Pieces whose position is further than this along z from a new piece are not compared with it:
    /// no piece of scenery reaches that far from its own position (world units).
    static constexpr float kNeighbourReach = 30;

    TT_COMPONENT(EnvironmentManager);
    TT_FIELD(std::vector<engine::TemplateRef>, prefabs, engine::Range{0, 256});  // the scenery templates
    TT_FIELD(float, spawnInterval, engine::Range{1, 1000}) = 5;  // distance along z between slots
    TT_FIELD(float, spawnSpread, engine::Range{0, 1000}) = 12;   // least sideways distance of a piece from the centre line
    TT_FIELD(float, randomSpread, engine::Range{0, 1000}) = 2;   // most extra outward distance, and most shift along z
    TT_FIELD(float, chance, engine::Range{0, 100}) = 30;  // percent chance of a piece on each side of a slot
    // The next slot: y is every piece's height, z the slot (each component within ±10000).
    TT_FIELD(engine::Vec3, spawnPoint, engine::Range{-10000, 10000}){0, 0, 0};
    TT_FIELD(bool, initialSpawned) = false;              // the first-frame fill has run
    TT_FIELD(engine::Ref<engine::Transform>, player);    // the vehicle's transform, from the hub on the first frame
    TT_FIELD(engine::Vec3, offsetVector){0, 0, 0};       // the follow position: own x and y, z ahead of the vehicle
    TT_FIELD(engine::Ref<engine::Transform>, EnviroHolder);  // parent of every piece (the object "EnviroHolder")

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    /// One slot at spawnPoint: the left side is drawn first, then the right, each on its own.
    void SpawnSlot();
    /// Places one piece on the side given by `side` (-1 left, +1 right) with fresh draws, where it
    /// keeps apart from what stands.
    void SpawnPiece(float side);
    /// The first-frame fill: slots from spawnPoint up to (not including) `fillEnd`, bounded.
    void Fill(float fillEnd);
    /// Moves spawnPoint on by one interval; false (and no more spawning) when its z cannot move.
    bool Advance();
    /// Ends the spawning for good: the interval is below the precision of a slot's z there.
    void Stall(float z);
    /// The footprint of each template of `prefabs`, from scratch copies that never come alive.
    void MeasurePrefabs();
    /// No piece of scenery standing comes closer than kPieceGap to `candidate`.
    bool KeepsApart(const SceneryFootprint& candidate) const;
    /// The level's length from the road generator; no limit when the level has none.
    float levelLength() const;

    std::vector<SceneryFootprint> footprints_;  // of each entry of prefabs, measured on the first frame
    bool stalled_ = false;                      // the content's slots cannot move on: nothing more
};
