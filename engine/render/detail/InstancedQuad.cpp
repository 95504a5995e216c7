/*
 * Creates the GL objects for a quad that is drawn once per instance, six corner vertices at a
 * time.
 */
#include "engine/render/detail/InstancedQuad.h"

namespace engine {

void makeInstancedQuad(GLuint& vao, GLuint& cornerBuffer, GLuint& instanceBuffer) {
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &cornerBuffer);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The attribute remembers the buffer bound at this moment, so binding the instance buffer
    // afterwards does not disturb the corners.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
}

}  // namespace engine
