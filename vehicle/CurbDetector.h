#pragma once
// The curb pieces of a road segment carry this behaviour so that content can mark them, but it has no
// work of its own: each wheel finds the curb zone from its own world x (Wheel::curbStartX) and raises
// its dust there. Nothing happens on its first frame or each frame.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class CurbDetector : public engine::Behaviour {
public:
    TT_COMPONENT(CurbDetector);
};
