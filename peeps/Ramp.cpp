#include "peeps/Ramp.h"

#include "engine/core/Log.h"
#include "engine/physics/Queries.h"
#include "game/GameManager.h"
#include "game/Hub.h"
#include "peeps/Peep.h"
#include "peeps/PeepManager.h"

void Ramp::OnFirstFrame() {
    engine::Transform* origin = raypoint.get();
    spawnOffset = origin ? origin->position() : transform().position();
    PeepManager* peeps = hub().peepManager.get();
    if (!peeps) {
        engine::logWarn("{}: Ramp found no PeepManager in the hub; it stands no peeps", gameObject().name());
        return;
    }
    peeps->NextColor();

    for (int i = 0; i < peepNumber; ++i) {
        engine::RaycastHit hit;
        // A miss leaves the origin where it is, and nothing solid has changed since: every ray left
        // would miss in the same way.
        if (!engine::raycast(spawnOffset, engine::Vec3(0, -1, 0), kRayLength, hit)) break;
        if (engine::GameObject* clone = instantiate(peeps->peep, hit.point, engine::identityRotation())) {
            if (Peep* p = clone->getComponent<Peep>()) p->rampPeep = true;
            peeps->countRampPeep();
        }
        spawnOffset.z += spawnInterval;
    }
}
