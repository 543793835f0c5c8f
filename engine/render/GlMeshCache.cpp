/*
 * Copies meshes into GL buffers and keeps the copies in a map keyed by the mesh's address. Upload
 * is the way in: it finds or makes the entry, compares token and version, and refills the buffers
 * and the blend shape texture only when one of them differs. Tokens are held weakly, so the cache
 * does not keep a mesh alive, and ReleaseUnused frees the entries whose token has expired.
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
    if (gpu.shapes) glDeleteTextures(1, &gpu.shapes);
}

// The reference stays valid while other meshes are added, since the map does not move its
// elements, but not past a ReleaseUnused that erases this entry.
const GlMeshCache::GpuMesh& GlMeshCache::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[&mesh];
    bool fresh = gpu.vao == 0;
    // A mesh freed and another made at the same address: the token tells them apart.
    bool stale =
        !fresh && (gpu.token.expired() || gpu.token.owner_before(mesh.Token()) || mesh.Token().owner_before(gpu.token));
    if (fresh || stale) {
        if (fresh) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        // A stale entry keeps its GL names and only has its contents replaced. The old version is
        // dropped because it counted another mesh's changes.
        gpu.token = mesh.Token();
        gpu.version = 0;
    }
    if (gpu.version == mesh.Version()) return gpu;
    gpu.version = mesh.Version();

    const auto& p = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& uv = mesh.UV();
    const auto& bones = mesh.BoneWeights();
    const bool boned = !bones.empty() && bones.size() == p.size();
    // 3 position, 3 normal and 2 texture coordinate floats, plus 4 bone indices and 4 weights: 64
    // bytes a vertex with bones, 32 without. Bone weights that do not match the vertices in number
    // are ignored.
    const size_t floats = boned ? 16 : 8;
    std::vector<float> data;
    data.reserve(p.size() * floats);
    for (size_t i = 0; i < p.size(); ++i) {
        data.insert(data.end(), {p[i].x, p[i].y, p[i].z});
        Vector3 normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0.0f);
        data.insert(data.end(), {normal.x, normal.y, normal.z, t.x, t.y});
        if (!boned) continue;
        const BoneWeight& b = bones[i];
        // Indices go in as floats because every attribute below is declared GL_FLOAT.
        for (std::uint16_t index : b.boneIndex) data.push_back(static_cast<float>(index));
        data.insert(data.end(), b.weight.begin(), b.weight.end());
    }
    GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    // The vertex array records this binding, so it must be bound first; a draw then needs only the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                 mesh.Triangles().data(), usage);
    const GLsizei stride = static_cast<GLsizei>(floats * sizeof(float));
    auto attribute = [stride](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    };
    attribute(0, 3, 0);
    attribute(1, 3, 3);
    attribute(2, 2, 6);
    if (boned) {
        attribute(kJointsAttribute, 4, 8);
        attribute(kWeightsAttribute, 4, 12);
    } else {
        // An earlier upload into this vertex array may have had bones; left enabled, these would
        // read with the old stride and offsets.
        glDisableVertexAttribArray(kJointsAttribute);
        glDisableVertexAttribArray(kWeightsAttribute);
    }
    glBindVertexArray(0);
    UploadShapes(mesh, gpu);
    return gpu;
}

void GlMeshCache::UploadShapes(const Mesh& mesh, GpuMesh& gpu) {
    const auto& shapes = mesh.BlendShapes();
    const size_t vertices = mesh.Vertices().size();
    gpu.vertexCount = static_cast<int>(vertices);
    gpu.shapeCount = static_cast<int>(shapes.size());
    if (shapes.empty() || vertices == 0) {
        // A texture from an earlier upload may remain, so `shapeCount`, not `shapes`, tells
        // whether there are deltas to apply.
        gpu.shapeCount = 0;
        return;
    }
    // Texel (2 s) V + v is shape s's move of vertex v, (2 s + 1) V + v its turn of v's normal.
    const size_t texels = 2 * shapes.size() * vertices;
    // Rounded up to whole rows, as GL reads a full rectangle: 3 shapes of 500 vertices need 3000
    // texels, so 3 rows of 1024 with the last 72 left zero. Shape 1's move of vertex 10 is texel
    // 1010 (row 0, column 1010), its normal's turn texel 1510 (row 1, column 486).
    const size_t rows = (texels + kDataTextureWidth - 1) / kDataTextureWidth;
    std::vector<float> data(rows * kDataTextureWidth * 4, 0.0f);
    for (size_t s = 0; s < shapes.size(); ++s) {
        const BlendShape& shape = shapes[s];
        for (size_t v = 0; v < vertices; ++v) {
            Vector3 d = v < shape.deltaVertices.size() ? shape.deltaVertices[v] : Vector3(0.0f);
            Vector3 dn = v < shape.deltaNormals.size() ? shape.deltaNormals[v] : Vector3(0.0f);
            float* at = &data[((2 * s) * vertices + v) * 4];
            at[0] = d.x, at[1] = d.y, at[2] = d.z;
            at = &data[((2 * s + 1) * vertices + v) * 4];
            at[0] = dn.x, at[1] = dn.y, at[2] = dn.z;
        }
    }
    if (!gpu.shapes) glGenTextures(1, &gpu.shapes);
    // On the shapes' own unit, so that the picture a draw has bound stays bound.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, gpu.shapes);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kDataTextureWidth, static_cast<GLsizei>(rows), 0, GL_RGBA, GL_FLOAT,
                 data.data());
    // Read texel by texel: float textures filter nothing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unit 0 is made active again, so a later bind that names no unit does not replace the shapes.
    glActiveTexture(GL_TEXTURE0);
}

void GlMeshCache::ReleaseUnused() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // An expired token is enough to free the entry, even if a new mesh already has that
        // address: its next Upload finds no entry and starts fresh.
        if (it->second.token.expired()) {
            Delete(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
