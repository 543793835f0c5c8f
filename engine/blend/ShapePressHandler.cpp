/*
 * Gives the meshes of both sides a blend shape that flattens them onto their own long axis, then
 * drives the two sides in opposite directions by weight alone. The vertex work is done once, in
 * Begin, which notes the shape's index for each renderer; Apply and Revert just set weights.
 * Renderers are held weakly, so one destroyed during the blend is skipped. The copied meshes stay
 * on their renderers after Revert, and a later blend finds the shape by name.
 */
#include "engine/blend/ShapePressHandler.h"

#include <cmath>
#include <string>

#include "engine/blend/MeshBlendConverter.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {
// The mesh as it was, with the press appended last so the indices of its own blend shapes stay.
std::shared_ptr<Mesh> CopyWithPress(const Mesh& mesh) {
    auto copy = std::make_shared<Mesh>(mesh.Name());
    copy->SetVertices(mesh.Vertices());
    copy->SetNormals(mesh.Normals());
    copy->SetUV(mesh.UV());
    std::vector<std::vector<std::uint32_t>> lists;
    // Cuts the one flat index array back into a list per submesh, so the copy keeps the same
    // submesh order.
    for (const SubMesh& s : mesh.SubMeshes())
        lists.emplace_back(mesh.Triangles().begin() + s.indexStart,
                           mesh.Triangles().begin() + s.indexStart + s.indexCount);
    copy->SetSubMeshTriangles(lists);
    copy->SetBoneWeights(mesh.BoneWeights());
    copy->SetBindposes(mesh.Bindposes());
    for (const BlendShape& shape : mesh.BlendShapes()) copy->AddBlendShape(shape);
    copy->SetBounds(mesh.GetBounds());
    if (mesh.IsDynamic()) copy->MarkDynamic();

    Vector3 point, direction;
    ShapePressHandler::LongAxis(mesh, point, direction);
    BlendShape press{std::string(ShapePressHandler::PressShapeName), {}, {}};
    press.deltaVertices.reserve(mesh.Vertices().size());
    for (const Vector3& v : mesh.Vertices()) {
        // Drops the vertex straight onto the axis. With the axis (0, 1, 0) through (1, 0, 0),
        // vertex (3, 5, 0) lands on (1, 5, 0), a delta of (-2, 0, 0): its place along the axis
        // stays and its width goes.
        Vector3 onAxis = point + direction * glm::dot(v - point, direction);
        press.deltaVertices.push_back(onAxis - v);
    }
    copy->AddBlendShape(std::move(press));
    return copy;
}

void SetWeight(const Weak<SkinnedMeshRenderer>& renderer, int shape, float weight) {
    if (renderer) renderer->SetBlendShapeWeight(shape, weight);
}
} // namespace

// Returns the vertices' mean and the unit direction in which they spread most. The direction stays
// zero when there are no vertices or no spread, so callers must not take it for a unit vector
// unchecked.
void ShapePressHandler::LongAxis(const Mesh& mesh, Vector3& point, Vector3& direction) {
    const auto& vertices = mesh.Vertices();
    point = Vector3(0.0f);
    direction = Vector3(0.0f);
    if (vertices.empty()) return;
    glm::dvec3 mean(0.0);
    for (const Vector3& v : vertices) mean += glm::dvec3(v);
    mean /= static_cast<double>(vertices.size());
    glm::dmat3 covariance(0.0);
    glm::dvec3 low(vertices[0]), high(vertices[0]);
    for (const Vector3& v : vertices) {
        glm::dvec3 d = glm::dvec3(v) - mean;
        // The sum is not divided by the vertex count, since the loop below normalises at each step
        // and scale does not change the direction.
        covariance += glm::outerProduct(d, d);
        low = glm::min(low, glm::dvec3(v));
        high = glm::max(high, glm::dvec3(v));
    }
    point = Vector3(mean);
    // Power iteration from the longest side of the box: a limb's axis comes out in a few steps.
    glm::dvec3 size = high - low;
    // A box of 0.2 by 1.5 by 0.3 starts from (0, 1, 0); ties go to x, then y. A start at right
    // angles to the answer would never turn towards it.
    glm::dvec3 axis = size.x >= size.y && size.x >= size.z ? glm::dvec3(1, 0, 0)
                      : size.y >= size.z                   ? glm::dvec3(0, 1, 0)
                                                           : glm::dvec3(0, 0, 1);
    for (int i = 0; i < 64; ++i) {
        glm::dvec3 next = covariance * axis;
        double length = glm::length(next);
        if (length < 1e-12) return; // every vertex in one place: nothing to press
        axis = next / length;
    }
    direction = Vector3(axis);
}

int ShapePressHandler::EnsurePressShape(SkinnedMeshRenderer& renderer) {
    const auto& mesh = renderer.SharedMesh();
    if (!mesh) return -1;
    // A renderer that was in an earlier blend already wears a pressed copy, and this lookup keeps
    // a second press from being added.
    int index = mesh->GetBlendShapeIndex(std::string(PressShapeName));
    if (index >= 0) return index;
    // A private copy: the model's mesh may be shared with other renderers that stay unpressed.
    renderer.SetSharedMesh(CopyWithPress(*mesh));
    // Asks the renderer again, because the press is in the new copy: a mesh with 3 shapes of its
    // own now has 4, and the press is index 3.
    return renderer.SharedMesh()->BlendShapeCount() - 1;
}

void ShapePressHandler::Begin(MeshBlendConverter& converter) {
    _old.clear();
    _new.clear();
    for (SkinnedMeshRenderer* r : converter.FromRenderers()) _old.push_back({r, EnsurePressShape(*r)});
    for (SkinnedMeshRenderer* r : converter.ToRenderers()) _new.push_back({r, EnsurePressShape(*r)});
}

void ShapePressHandler::Apply(MeshBlendConverter& /*converter*/, float fraction) {
    // At fraction 0.25 the old side stands at weight 25 and the new at 75; at 1 the new side is
    // back to its full shape.
    for (const Pressed& p : _old) SetWeight(p.renderer, p.shape, 100.0f * fraction);
    for (const Pressed& p : _new) SetWeight(p.renderer, p.shape, 100.0f * (1.0f - fraction));
}

void ShapePressHandler::Revert(MeshBlendConverter& /*converter*/) {
    for (const Pressed& p : _old) SetWeight(p.renderer, p.shape, 0.0f);
}

} // namespace engine
