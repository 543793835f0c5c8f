/*
 * Mirrors each mesh passed to Upload in one vertex array and two buffers, kept in a map under the
 * mesh's address. An address can be reused, so an entry also holds the mesh's token, which tells
 * which mesh it stands for, and the version it was filled from. Upload returns at once while both
 * still match and refills the buffers otherwise; ReleaseUnused drops entries whose token has
 * expired.
 */
#include "engine/render/GlMeshCache.h"

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, gpu] : _meshes) Delete(gpu);
}

void GlMeshCache::Delete(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
}

const GlMeshCache::GpuMesh& GlMeshCache::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[&mesh];
    bool fresh = gpu.vao == 0;
    // A mesh freed and another made at the same address: the token tells them apart.
    bool stale =
        !fresh && (gpu.token.expired() || gpu.token.owner_before(mesh.Token()) || mesh.Token().owner_before(gpu.token));
    if (fresh || stale) {
        // A stale entry keeps its GL names and is only filled again; making new ones would leak
        // the old.
        if (fresh) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        gpu.token = mesh.Token();
        // Forgets the old mesh's version, lest an equal number on the new mesh pass for data
        // already uploaded.
        gpu.version = 0;
    }
    if (gpu.version == mesh.Version()) return gpu;
    gpu.version = mesh.Version();

    const auto& p = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& uv = mesh.UV();
    std::vector<float> data;
    data.reserve(p.size() * 8);
    for (size_t i = 0; i < p.size(); ++i) {
        data.insert(data.end(), {p[i].x, p[i].y, p[i].z});
        // Missing normals point up and missing texture coordinates are zero, so each vertex fills
        // its 8 floats.
        Vector3 normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0.0f);
        data.insert(data.end(), {normal.x, normal.y, normal.z, t.x, t.y});
    }
    GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    // The vertex array records this binding, so it must be bound first; drawing then needs the
    // vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                 mesh.Triangles().data(), usage);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return gpu;
}

void GlMeshCache::ReleaseUnused() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.token.expired()) {
            Delete(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
