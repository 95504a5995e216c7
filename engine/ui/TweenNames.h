#pragma once
// The names content files use for the tween settings: easing curves by their enumerator names
// ("Linear", "OutQuad", "InOutBack", ...) and loop types ("Restart", "Yoyo").
#include <utility>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine {

const std::vector<std::pair<Ease, const char*>>& enumNames(Ease);
const std::vector<std::pair<LoopType, const char*>>& enumNames(LoopType);

}  // namespace engine
