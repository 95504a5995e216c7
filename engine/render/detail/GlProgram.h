#pragma once
// A linked GLSL program. Shader sources are written in the OpenGL ES 3.0 subset and get the header
// of the context in use: `#version 330 core` on desktop GL, `#version 300 es` on GL ES.
#include "engine/core/detail/EngineOnly.h"

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with `error` naming the program and the driver's message.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, bool gles, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

}  // namespace engine
