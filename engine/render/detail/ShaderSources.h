#pragma once
// The renderer's GLSL, in the OpenGL ES 3.0 subset (GlProgram adds the version header).
#include "engine/core/detail/EngineOnly.h"

namespace engine::shaders {

// Models: instanced unit meshes, lit by the sun and a sky/ground ambient, fogged with distance.
extern const char* const kModelVertex;
extern const char* const kModelFragment;
// The sky: a full-screen triangle behind everything, overhead colour down to the fog at the horizon.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Blob shadows: instanced ground quads with a soft rounded falloff.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Particles: instanced camera-facing quads from the sprite atlas, premultiplied alpha.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Trails and debug lines: coloured vertices, fogged (trails) or not (lines).
extern const char* const kColorVertex;
extern const char* const kColorFragment;

}  // namespace engine::shaders
