/*
 * Compiles a vertex and a fragment shader, links them into one program, and remembers uniform
 * locations by name so that the driver is asked just once for each.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>

namespace engine {

namespace {

// The caller owns the shader returned. On failure the log is read before the shader is deleted,
// since it goes with it.
GLuint Compile(GLenum type, const char* source, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("renderer: the ") + what + " shader does not compile: " + log);
    }
    return s;
}

} // namespace

GlProgram::GlProgram(const char* vertex, const char* fragment, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Still attached, the shaders are merely marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("renderer: the ") + what + " shaders do not link: " + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(_id); }

GLint GlProgram::operator[](const char* name) {
    auto it = _locations.find(std::string_view(name));
    if (it != _locations.end()) return it->second;
    // A missing uniform's -1 is stored too, so it is not asked for again.
    return _locations.emplace(name, glGetUniformLocation(_id, name)).first->second;
}

} // namespace engine
