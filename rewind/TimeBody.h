#pragma once
// The recorder of one moving object's recent motion: the van (`isPlayer`) and every traffic car.
// Each physics step it records the object's world pose (the van's with its body's velocities), newest
// first, at most 161 records; when the time manager rewinds, it plays them back one per physics step
// and then hands the object back to its own motion: the van drives on from the last record it played
// with that record's velocities, a car is switched back on and starts swaying again.
//
// The time manager keeps the list of bodies (a body joins at its first frame and leaves when it is
// destroyed) and tells them when to pause (`isPaused`), when to start playing back and when to stop.
// Its first frame comes after the van's (the van's controller orders itself first), whose body it reads.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"
#include "rewind/PointInTime.h"
#include "rewind/RecordRing.h"

namespace engine { class Rigidbody; }
class Traffic;

class TimeBody : public engine::Behaviour {
public:
    TT_COMPONENT(TimeBody);
    TT_FIELD(bool, isPlayer) = false;     // the van; false on traffic cars
    TT_FIELD(bool, isRewinding) = false;  // playing the records back, one per physics step
    TT_FIELD(bool, isPaused) = false;     // neither recording nor playing back: a rewind sequence has begun
    // The traffic car's own behaviour on this object (found at the first frame); none on the van.
    TT_FIELD(engine::Ref<Traffic>, traffic, engine::Hidden{});
    // The van's body (found at the first frame); none on a car.
    TT_FIELD(engine::Ref<engine::Rigidbody>, playerRB, engine::Hidden{});

    // Run-time only, never saved: the records, newest first. The van fills only pointsInTimePhys, a
    // car only pointsInTime; the other ring stays empty and takes no storage.
    RecordRing<PointInTime> pointsInTime;
    RecordRing<PointInTimePhys> pointsInTimePhys;
    PointInTimePhys lastPointPhys;  // the van's record played back last: what the van resumes from

    void OnFirstFrame() override;    // finds the van's body, joins the time manager's list
    void OnPhysicsStep() override;   // one rewind step, else one record step unless paused
    void OnDestroy() override;       // leaves the time manager's list

    /// Playback begins: the van's sparks stop, every tween on this object is put back to its start
    /// and paused. Until the first record is played the van would resume from where it stands.
    void StartRewind();
    /// Playback ends (the time manager's end of the rewind, or this body's records ran out): the van
    /// is dynamic again with the pose and velocities of the last record played; a car's traffic
    /// behaviour is switched back on and starts swaying again. The body records again from the next
    /// physics step.
    void StopRewind();

private:
    void RecordStep();
    void RewindStep();
    /// The records of this body's own kind.
    bool OwnRecordsEmpty() const { return isPlayer ? pointsInTimePhys.empty() : pointsInTime.empty(); }
};
