#pragma once
// The mesh shared by the instanced sprite renderers (particles, blob shadows): a quad of two triangles
// with corners at ±1 on attribute 0, and an empty buffer for the per-instance attributes.
#include "engine/core/detail/EngineOnly.h"

#include <epoxy/gl.h>

namespace engine {

/// Makes the vertex array and both buffers, and leaves the vertex array and the instance buffer bound
/// so that the caller can describe its instance attributes (from attribute 1 on).
void makeInstancedQuad(GLuint& vao, GLuint& cornerBuffer, GLuint& instanceBuffer);

}  // namespace engine
