#pragma once
// The frame loops: headless (fixed 1/60 s frames, as fast as possible) and windowed (real time).
#include "app/GameSetup.h"

namespace app {

struct RunStats {
    uint64_t frames = 0;
    double wallSeconds = 0;
};

/// Runs until --frames, the autopilot's end of the level, or a quit.
RunStats runHeadless(Session& session, const Options& options);
/// Runs until the window closes (or --frames). The game pauses while the window has lost focus.
RunStats runWindowed(Session& session, const Options& options);

}  // namespace app
