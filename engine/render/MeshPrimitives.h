#pragma once
// Simple meshes built in code: boxes, planes, quads (placeholders, tests, the road strip).
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class MeshPrimitives {
public:
    /// A box of this size centred on the origin, with flat normals per face.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3(1.0f));
    /// A flat rectangle on the XZ plane facing up (+Y), centred on the origin, uv 0..tiles.
    static std::shared_ptr<Mesh> Plane(Vector2 size = Vector2(10.0f), Vector2 tiles = Vector2(1.0f));
    /// A rectangle on the XY plane facing -Z (towards a camera looking along +Z), centred on the origin.
    static std::shared_ptr<Mesh> Quad(Vector2 size = Vector2(1.0f));
};

} // namespace engine
