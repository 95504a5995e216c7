#pragma once
// The procedural low-poly meshes, built on the CPU as flat-shaded triangles (each face keeps its own
// normal). Unit sized, centred on the origin; see Model.h for each shape's extent. A capsule is drawn
// as a cylinder between two spheres, so it has no mesh of its own.
#include "engine/core/detail/EngineOnly.h"

#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The meshes the renderer keeps on the GPU.
enum class UnitMesh { box, cylinder, cone, sphere, plane, wedge };
inline constexpr int kUnitMeshCount = 6;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;   // outward, unit length
};

/// Three vertices per triangle; each triangle's vertex order satisfies
/// cross(b - a, c - a) = outward normal (the renderer culls the faces turned away from the camera).
std::vector<MeshVertex> buildUnitMesh(UnitMesh mesh);

}  // namespace engine
