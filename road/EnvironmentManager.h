#pragma once
// Lines both sides of the road with scenery: at evenly spaced slots along z, each side of a slot gets a
// piece (a template drawn from `prefabs`) by chance. The first frame fills the stretch from the first
// slot up to the manager's scene position at once; afterwards the manager keeps 100 ahead of the
// vehicle and adds at most one slot per frame, up to the level's length. Every piece is parented under
// the root object "EnviroHolder"; the road eraser removes the pieces behind the vehicle.
//
// World space, world units. Draw order per side (the replays rely on it): chance, outward offset,
// shift along z, template index.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class EnvironmentManager : public engine::Behaviour {
public:
    /// How far ahead of the vehicle the manager keeps itself (units along z).
    static constexpr float kLeadDistance = 100;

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
    /// Places one piece on the side given by `side` (-1 left, +1 right) with fresh draws.
    void SpawnPiece(float side);
    /// The level's length from the road generator; no limit when the level has none.
    float levelLength() const;
};
