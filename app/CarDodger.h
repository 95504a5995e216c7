#pragma once
// The autopilot's eye for traffic: it sees the cars near the van (one overlap query on the car layer),
// measures how each moves, and says, for a sideways place the van could steer for, how soon the van
// would run into a car there. Cars are boxes around their colliders moving on as they were measured
// moving (so a car changing lanes is met where it is going). A car right behind another as fast as it
// may start a lane change at its next look: while the full room is kept, it is taken to be on its way
// over. A car that turns off the road, or will reach a car turner within the look, sweeps its tail
// across its lane while it turns: from then on it is the box its turn can reach. The van is a box
// moving at its own speed along z (speeding up as it does), sliding toward the chosen x from its
// present sideways speed at most as fast as its steering can, its corners reaching out as it turns
// its nose into the slide.
//
// World units and seconds of game time. Deterministic: no random numbers, cars in the order the
// query returns them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class PlayerController;

namespace app {

class CarDodger {
public:
    static constexpr float kHorizon = 2.4f;        // seconds looked ahead
    static constexpr float kStep = 0.1f;           // seconds between two predicted poses
    static constexpr float kVanHalfWidth = 1.33f;  // the van's wheels stick out to 1.32 either side
    static constexpr float kVanHalfLength = 2.4f;
    static constexpr float kSteerRate = 3.5f;      // sideways speed per unit of distance to the target (1/s)
    static constexpr float kMaxSideSpeed = 8.5f;   // a little under what the van reaches at full speed (units/s)
    static constexpr float kSideAccel = 50.0f;     // how fast its sideways speed changes (units/s²)
    static constexpr float kTurnSeconds = 1.0f;    // how long a car takes to turn off the road
    static constexpr float kQuickestLaneChange = 2.0f;  // seconds: a car's lane move takes 2 to 5

    /// What the van would meet steering for one x.
    struct Outlook {
        float contact = kHorizon;  // seconds until the first touch of a car that is not a rival
        float rival = kHorizon;    // seconds until the first touch of a rival (kHorizon: none)
        bool clear() const { return contact >= kHorizon; }
        /// A rival is met and nothing else is, before or after it, within the horizon.
        bool rivalSafely() const { return clear() && rival < kHorizon; }
    };

    /// Finds the level's car turners (once per scene: they stand still).
    void findTurners();
    /// Looks at the cars around the van now; `time` is the game time (for the cars' measured speeds).
    void look(const PlayerController& van, double time);
    /// The van steering for `x` from where it is now. `margin` scales the room kept around each car
    /// (1: the full room that grows with the time ahead; 0: bodies just not touching).
    Outlook outlook(float x, float margin = 1) const { return outlook(x, margin, x, kHorizon); }
    /// The van steering for `x`, then from `switchAt` seconds on for `thenX`: a weave.
    Outlook outlook(float x, float margin, float thenX, float switchAt) const;
    /// Cars seen by the last look, and whether any of them is a rival.
    size_t carsSeen() const { return cars_.size(); }
    bool rivalSeen() const;

private:
    struct Car {
        engine::LifeId root;
        engine::Vec3 centre{0, 0, 0};   // of the box around its colliders
        engine::Vec3 half{0, 0, 0};     // half extents of that box (world axes)
        engine::Vec3 velocity{0, 0, 0}; // measured between two looks, else its driving speed
        bool rival = false;
        float turnAt = -1;              // seconds until it starts to turn off the road; < 0: it does not
        float turnSide = 1;             // +1 it turns toward +x, -1 toward -x
        float radius = 0;               // what its corners reach as it turns (from its centre, sideways)
        float speed = -1;               // its Traffic's speed (-1: not a started traffic car)
        bool mayChangeLane = false;     // right behind a car exactly as fast: a lane change may start
    };
    struct Seen {
        engine::LifeId root;
        engine::Vec3 position{0, 0, 0};
    };
    struct Turner {
        engine::Vec3 lo{0, 0, 0}, hi{0, 0, 0};  // the trigger's world box
    };

    /// When the car will start to turn (see Car::turnAt), from its pose and the turners.
    void planTurn(Car& car, const engine::Vec3& forward, float rootX) const;
    /// The car's box at `t` seconds from now.
    /// `margin` (as in outlook) scales how far a car that may change lanes is taken to have come.
    void boxAt(const Car& car, float t, float margin, float& cx, float& cz, float& hx, float& hz) const;
    /// Marks the cars that follow another as fast as it: the next look of theirs may start a lane change.
    void findFollowers();

    /// A car the van's box meets along z at one predicted step: where it is across the road.
    struct Crossing {
        float cx = 0;
        float reach = 0;  // the van's half width + the car's + the room kept: closer than this is a touch
        bool rival = false;
    };
    /// Fills crossings_ for one margin: the van's way along z does not depend on where it steers.
    void prepare(float margin) const;

    std::vector<Car> cars_;
    mutable std::vector<std::vector<Crossing>> crossings_;  // per predicted step
    mutable float preparedMargin_ = -1;                     // the margin crossings_ holds (-1: none)
    mutable size_t crossingSteps_ = 0;                      // steps up to the last with a crossing, + 1
    std::vector<Seen> lastSeen_;  // car roots' positions at the last look
    std::vector<Turner> turners_;
    double lastLook_ = -1;
    engine::Vec3 vanPosition_{0, 0, 0};
    engine::Vec3 vanVelocity_{0, 0, 0};
    float maxSpeed_ = 0;      // the van speeds up to this ...
    float acceleration_ = 0;  // ... at this rate while it drives (units/s²)
};

}  // namespace app
