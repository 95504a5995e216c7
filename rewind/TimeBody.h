#pragma once
// The recorder of one moving object's recent motion (the van, each traffic car), played back by the
// time manager's rewind. For now it carries the flags the other behaviours read: the recording and
// the playback come with the rewind itself.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class TimeBody : public engine::Behaviour {
public:
    TT_COMPONENT(TimeBody);
    TT_FIELD(bool, isPlayer) = false;     // this body is the player's van
    TT_FIELD(bool, isRewinding) = false;  // the body is playing its records back
    TT_FIELD(bool, isPaused) = false;     // neither recording nor playing back: a rewind sequence has begun
};
