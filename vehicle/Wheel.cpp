#include "vehicle/Wheel.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"

void Wheel::OnFrame() {
    if (isTouchingRoad) {
        float x = transform().position().x;
        if (x < -curbStartX || x > curbStartX) {
            if (!onCurb) {
                if (engine::ParticleEffect* d = dust.get()) d->play();
                onCurb = true;
            }
            curbTimer = dustStayTimer;
            return;
        }
        if (curbTimer > 0) {
            // Scaled time: slow motion slows the countdown, a stopped clock holds it.
            curbTimer -= time().deltaTime();
            return;
        }
    }
    // Off the road, or back between the curbs with the dust time used up.
    if (onCurb) {
        if (engine::ParticleEffect* d = dust.get()) d->stop();
        onCurb = false;
    }
}

void Wheel::EmitSkids() {
    engine::TrailRenderer* t = trail.get();
    if (isTouchingRoad && t && !t->emitting()) t->setEmitting(true);
}

void Wheel::StopSkids() {
    engine::TrailRenderer* t = trail.get();
    if (t && t->emitting()) t->setEmitting(false);
}
