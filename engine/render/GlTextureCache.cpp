#include "engine/render/GlTextureCache.h"

#include <cstdint>

#include "engine/core/Image.h"

namespace engine {

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [image, entry] : _textures) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &_white);
}

GLuint GlTextureCache::TextureOf(const std::shared_ptr<const Image>& image) {
    if (!image || image->Width() <= 0 || image->Height() <= 0) return _white;
    Entry& entry = _textures[image.get()];
    // The same owner: the same picture. A freed one's address taken by a new picture: upload again.
    if (entry.id != 0 && entry.image.lock() == image) return entry.id;
    if (entry.id == 0) glGenTextures(1, &entry.id);
    entry.image = image;
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Rows go up from the top of the picture, so texture coordinate v = 0 is its top edge (as in glTF).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return entry.id;
}

void GlTextureCache::ReleaseUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.image.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
