/*
 * Builds a GLSL program from two header-less sources and owns the resulting GL name. build()
 * compiles the vertex shader, then the fragment shader, then links, and stops at the first failure
 * with the driver's log in the error. use() and uniform() are meaningful once it has returned
 * true.
 */
#include "engine/render/detail/GlProgram.h"

#include <vector>

namespace engine {

namespace {
GLuint compile(GLenum kind, const char* source, bool gles, std::string& log) {
    const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\nprecision highp float;\nprecision highp int;\n";
    // GLSL wants #version ahead of other code, so the header goes first and the sources must not
    // carry their own.
    const char* parts[] = {header, source};
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so that an empty log still reads as a terminated string.
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, bool gles,
                      std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, gles, log);
    // Skipped after a vertex failure, so the log holds the message of the stage that failed first.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, gles, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + " " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The program keeps its attached shaders alive; GL frees them once the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(id_, len, nullptr, text.data());
        error = std::string(name) + " link: " + text.data();
        glDeleteProgram(id_);
        // Keeps the destructor from deleting the name a second time.
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine
