#include "rewind/TimeBody.h"

void TimeBody::describe(engine::Fields<TimeBody>& f) {
    f.field("isPlayer", &TimeBody::isPlayer)
        .field("isRewinding", &TimeBody::isRewinding)
        .field("isPaused", &TimeBody::isPaused);
}
