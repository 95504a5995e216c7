#pragma once
// The player's settings that shape the renderer, read once when the window opens.
//
//   "MsaaSamples"   multisample anti-aliasing of the 3D scene: 0 (off), 2, 4 or 8 samples; unset, 4.
//                   Low-end devices take 2 or 0: 4x costs a software renderer about twice a frame.
//                   Another value is refused with one log line and 4 is used.
#include "engine/render/RenderOptions.h"

namespace engine {
class Settings;
}

namespace app {

inline constexpr const char* kMsaaSamplesKey = "MsaaSamples";
inline constexpr int kDefaultMsaaSamples = 4;

/// The sample count `settings` ask for (see above).
int msaaSamplesFrom(const engine::Settings& settings);

}  // namespace app
