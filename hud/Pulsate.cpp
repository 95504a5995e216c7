/*
 * With the defaults, scale 1 swings to 1.5 and back each second.
 */
#include "hud/Pulsate.h"

void Pulsate::OnFirstFrame() {
    engine::Transform& t = transform();
    tweenScale(t, t.localScale() * scale, interval).loops(-1, engine::LoopType::Yoyo);
}

void Pulsate::OnDestroy() { killTweens(transform()); }
