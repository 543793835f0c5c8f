#pragma once
// Private to the OpenGL ES backend: the GPU copies of meshes (interleaved position, normal and
// texture coordinate, with bone indices and weights where bones move the mesh; 32-bit indices; the
// blend shapes' deltas in a float texture), uploaded the first time a mesh is drawn and again when
// its version changes, released once the mesh is gone. Needs a current context.
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Mesh;

class GlMeshCache {
public:
    /// A mesh on the GPU: its vertex array (attributes 0 position, 1 normal, 2 texture coordinate,
    /// 10 bone indices and 11 their weights) and its blend shapes' deltas (0: none).
    struct GpuMesh {
        std::weak_ptr<void> token;
        std::uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLuint shapes = 0;
        int shapeCount = 0;
        int vertexCount = 0;
    };
    /// The vertex attributes of bone indices and weights.
    static constexpr GLuint kJointsAttribute = 10, kWeightsAttribute = 11;
    /// Texels a row of a float texture of vertex data (within WebGL2's least texture size, 2048).
    static constexpr int kDataTextureWidth = 1024;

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
    static void UploadShapes(const Mesh& mesh, GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> _meshes;
};

} // namespace engine
