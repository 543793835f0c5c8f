#pragma once
// Private to the OpenGL ES backend: the GPU copies of pictures, one texture per picture, known by
// the picture's owner (a weak reference): a picture is uploaded the first time it is drawn, and its
// texture released once the picture is gone, so a new picture at a freed one's address is uploaded
// afresh. Pictures do not change once made. Needs a current context.
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>

namespace engine {

class Image;

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The texture of `image` (mipmapped, v = 0 at its top row), uploaded when new; a white texel for none.
    GLuint TextureOf(const std::shared_ptr<const Image>& image);
    /// The one white texel.
    GLuint White() const { return _white; }
    /// Releases the textures of pictures that are gone.
    void ReleaseUnused();

private:
    struct Entry {
        std::weak_ptr<const Image> image;
        GLuint id = 0;
    };
    std::unordered_map<const Image*, Entry> _textures;
    GLuint _white = 0;
};

} // namespace engine
