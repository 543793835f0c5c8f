#pragma once
// Private to the OpenGL ES backend: one linked shader program and its uniform locations, looked up
// once each. Needs a current context.
#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    /// Compiles and links; std::runtime_error with the driver's log, naming `what`, on failure.
    GlProgram(const char* vertex, const char* fragment, const char* what);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// The program's GL name.
    GLuint Id() const { return _id; }
    /// The location of uniform `name` (-1 when the program has none of that name).
    GLint operator[](const char* name);

private:
    /// Hashes a name as it is given, so that a lookup by a literal makes no string (and no allocation).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    GLuint _id = 0;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> _locations;
};

} // namespace engine
