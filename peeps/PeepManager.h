#pragma once
// The pedestrian spawner of a level scene. It keeps itself 100 ahead of the van and walks a line of
// evenly spaced slots along the road; each slot (at most one per frame, none at or past the level's
// length) may get a pole (a road-side prop from `pole`, on alternating sides, at most one per tick of
// the pole clock) or a row of peeps on one side of the road. It owns the colour new peeps take
// (`currentColor`), the living row peeps (`peepList`, through which a rewind freezes, reverses and
// resumes their animation) and the hungry peeps walking into the store (`hungryPeepList`).
//
// World space, world units; the road runs along +z from x = 0 (negative x is the left side). The pole
// clock waits in scaled game seconds. Draw order per slot (the replays rely on it): pole chance; then,
// when no pole was placed, row chance; a pole draws its template index; a row draws its side, its
// shift, its colour hue, then one row-size bound before the first peep and one after every peep.
#include <cstddef>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class Peep;
class PeepHungry;

class PeepManager : public engine::Behaviour {
public:
    /// How far ahead of the van the manager keeps itself, and so the first slot (units along z).
    static constexpr float kLeadDistance = 100;

    TT_COMPONENT(PeepManager);
    TT_FIELD(engine::TemplateRef, peep, engine::Required{});  // the row peep (a root with Peep); ramps clone it too
    TT_FIELD(std::vector<engine::TemplateRef>, pole, engine::Range{0, 64});  // pole props, one drawn per pole
    TT_FIELD(float, intervalDistance, engine::Range{2, 1000}) = 15;  // z between consecutive slots
    TT_FIELD(float, spread, engine::Range{0, 1000}) = 8;             // sideways distance of a row from the centre line
    TT_FIELD(float, poleSpread, engine::Range{0, 1000}) = 8;         // sideways distance of a pole from the centre line
    TT_FIELD(float, randomSpread, engine::Range{0, 1000}) = 1;       // largest random sideways shift of a row
    TT_FIELD(float, chance, engine::Range{0, 100}) = 0;              // percent chance of a row in a slot without a pole
    TT_FIELD(float, chancePole, engine::Range{0, 100}) = 1;          // percent chance of a pole while one is available
    TT_FIELD(float, poleTimeInterval, engine::Range{0, 3600}) = 2;   // period of the pole clock, scaled seconds
    TT_FIELD(std::vector<engine::Ref<Peep>>, peepList);              // every living row peep, in spawn order
    TT_FIELD(std::vector<engine::Ref<PeepHungry>>, hungryPeepList);  // the hungry peeps walking into the store
    TT_FIELD(int, peepIntervalsCount, engine::Range{-1000, 1000}) = 0;  // after a row: slots to wait (counter to 0)
    TT_FIELD(float, peepSpread, engine::Range{-100, 100}) = 2;       // z between the peeps of one row
    TT_FIELD(int, peepCountMin, engine::Range{-20, 20}) = 3;         // smallest row-size bound
    TT_FIELD(int, peepCountMax, engine::Range{-20, 20}) = 5;         // largest row-size bound (inclusive)
    TT_FIELD(engine::Color, currentColor, engine::Hidden{}){1, 1, 1, 1};  // the colour a peep takes at its first frame
    TT_FIELD(engine::Ref<engine::Transform>, peepHolder);  // parent of every row peep and pole ("PeepHolder")
    TT_FIELD(int, peepIntervalsCounter) = 0;               // slots left before another row may come; no floor
    TT_FIELD(engine::Ref<engine::Transform>, player);      // the van's transform, from the hub on the first frame
    // The next slot; x is rewritten by every pole and row (each component within ±100000).
    TT_FIELD(engine::Vec3, spawnPoint, engine::Range{-100000, 100000}){0, 0, 0};
    TT_FIELD(engine::Vec3, offsetVector){0, 0, 0};  // the follow position: own x and y, z ahead of the van
    TT_FIELD(bool, poleAvailable) = false;          // the pole clock has ticked since the last pole
    TT_FIELD(bool, poleSide) = false;               // side of the next pole: false = right (+x), true = left

    void OnCreate() override;      // registers in the hub, draws the first colour
    void OnFirstFrame() override;  // finds the van, places the first slot, makes "PeepHolder", starts the pole clock
    void OnFrame() override;       // follows the van, processes at most one slot

    /// Sets "Direction" of every listed peep's animator to 0 (frozen), -1 (backwards), 1 (forward).
    void StopPeeps();
    void ReversePeeps();
    void ResumePeeps();
    /// Draws a new currentColor: a random hue at saturation 0.85 and value 1.
    void NextColor();

    /// Placed since the scene started (the run's summary): rows, poles, and peeps that ramps stood.
    size_t peepRows() const { return rowsPlaced_; }
    size_t polesPlaced() const { return polesPlaced_; }
    size_t rampPeeps() const { return rampPeepsPlaced_; }
    /// A ramp stood one more peep from this manager's template.
    void countRampPeep() { ++rampPeepsPlaced_; }

private:
    engine::Routine PoleRefresh();
    void SpawnSlot();
    void SpawnPole();
    void SpawnRow();
    void SetDirection(float direction);
    /// The level's length from the road generator; no limit when the level has none.
    float levelLength() const;

    size_t rowsPlaced_ = 0;
    size_t polesPlaced_ = 0;
    size_t rampPeepsPlaced_ = 0;
};
