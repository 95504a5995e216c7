#pragma once
// Every header in an engine `detail/` folder includes this one first. Those headers are the engine's
// own workings (Bullet bookkeeping, GL renderers, Dear ImGui painting, ...); the game's folders are
// compiled with TT_GAME_SIDE defined, so that reaching one from game code stops the build here.
// Game code uses the public headers beside the `detail/` folders.
#ifdef TT_GAME_SIDE
#error "this header is internal to the engine (a detail/ folder): game code uses the engine's public headers"
#endif
