#pragma once
// The frame loops: headless (fixed frames of --frame-time, 1/60 s by default, as fast as possible) and
// windowed (real time, or fixed frames of --frame-time). The finger is the --input script, else the
// autopilot, else the window's pointer.
#include "app/GameSetup.h"

namespace app {

struct RunStats {
    uint64_t frames = 0;
    double wallSeconds = 0;
};

/// Frames a headless run makes at most: --frames, else ten minutes of play at its frame time (ten
/// minutes for each level of --levels).
int headlessFrameCap(const Options& options);
/// Runs until --frames, --levels levels won, the autopilot's end of the level (without --levels), ten
/// minutes of play a level, or a quit.
RunStats runHeadless(Session& session, const Options& options);
/// Levels won in this run (the hub's tally; 0 without a hub).
int levelsWonThisRun();
/// Runs until the window closes (or --frames, or --levels levels won). The game pauses while the
/// window has lost focus.
RunStats runWindowed(Session& session, const Options& options);

}  // namespace app
