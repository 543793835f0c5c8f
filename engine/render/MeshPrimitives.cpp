#include "engine/render/MeshPrimitives.h"

namespace engine {

namespace {
/// Adds a face: corner `o`, spanning `u` then `v`, so that (u x v) is its outward normal; wound clockwise.
void Face(std::vector<Vector3>& p, std::vector<Vector3>& n, std::vector<Vector2>& t, std::vector<std::uint32_t>& idx,
          Vector3 o, Vector3 u, Vector3 v) {
    auto base = static_cast<std::uint32_t>(p.size());
    Vector3 normal = Normalized(glm::cross(u, v));
    p.insert(p.end(), {o, o + u, o + u + v, o + v});
    n.insert(n.end(), 4, normal);
    t.insert(t.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    // With (u x v) outward, o, o+u, o+u+v runs clockwise seen from outside.
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
} // namespace

std::shared_ptr<Mesh> MeshPrimitives::Box(Vector3 size) {
    Vector3 h = size * 0.5f;
    std::vector<Vector3> p, n;
    std::vector<Vector2> t;
    std::vector<std::uint32_t> idx;
    Vector3 X(size.x, 0, 0), Y(0, size.y, 0), Z(0, 0, size.z);
    Face(p, n, t, idx, {-h.x, -h.y, -h.z}, Y, X); // front (-Z)
    Face(p, n, t, idx, {h.x, -h.y, h.z}, Y, -X);  // back (+Z)
    Face(p, n, t, idx, {-h.x, -h.y, h.z}, Y, -Z); // left (-X)
    Face(p, n, t, idx, {h.x, -h.y, -h.z}, Y, Z);  // right (+X)
    Face(p, n, t, idx, {-h.x, h.y, -h.z}, Z, X);  // top (+Y)
    Face(p, n, t, idx, {-h.x, -h.y, h.z}, -Z, X); // bottom (-Y)
    auto mesh = std::make_shared<Mesh>("Box");
    mesh->SetVertices(std::move(p));
    mesh->SetNormals(std::move(n));
    mesh->SetUV(std::move(t));
    mesh->SetTriangles(std::move(idx));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(Vector2 size, Vector2 tiles) {
    Vector2 h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>("Plane");
    mesh->SetVertices({{-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0, 1, 0)));
    mesh->SetUV({{0, tiles.y}, {0, 0}, {tiles.x, 0}, {tiles.x, tiles.y}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(Vector2 size) {
    Vector2 h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace engine
