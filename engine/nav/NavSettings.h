#pragma once
// How the navigation mesh is cut from the ground that content marks walkable: the grid it is voxelised
// on and the one agent size it is built for. All lengths in world units, the slope in degrees.
//
// The mesh keeps `agentRadius` away from walls, obstacles and drops, so agents of that radius (or
// smaller) never brush a wall; an agent with a larger radius still walks the same mesh and may. Its
// surface heights are rounded to `cellHeight`.
namespace engine {

struct NavBuildSettings {
    float cellSize = 0.2f;       ///< the grid's step across (x, z)
    float cellHeight = 0.1f;     ///< the grid's step up (y)
    float agentHeight = 1.8f;    ///< ground with less room above it than this is not walkable
    float agentRadius = 0.3f;    ///< the mesh keeps this far from walls and edges
    float agentMaxClimb = 0.4f;  ///< a step up or down an agent still takes (a kerb)
    float agentMaxSlope = 45;    ///< steeper ground is not walkable (degrees)
    float tileSize = 32;         ///< the mesh is built in square tiles of this side; a change rebuilds only the tiles it touches
};

}  // namespace engine
