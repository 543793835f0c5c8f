#pragma once
// Private to the OpenGL ES backend: the GPU copies of meshes (interleaved position, normal and
// texture coordinate; 32-bit indices), uploaded the first time a mesh is drawn and again when its
// version changes, released once the mesh is gone. Needs a current context.
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Mesh;

class GlMeshCache {
public:
    /// A mesh on the GPU: its vertex array (attributes 0 position, 1 normal, 2 texture coordinate).
    struct GpuMesh {
        std::weak_ptr<void> token;
        std::uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU copy of `mesh`, uploaded when new or changed.
    const GpuMesh& Upload(const Mesh& mesh);
    /// Releases the copies of meshes that are gone.
    void ReleaseUnused();

private:
    static void Delete(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> _meshes;
};

} // namespace engine
