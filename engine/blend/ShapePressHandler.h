#pragma once
// The stock shape handler: presses the old meshes to zero width about their long axis while the new
// meshes grow from zero width to their full shape, so the new part seems to grow out of the old one.
// The press is a blend shape ("Blend Press") added to a private copy of each mesh the first time it is
// blended, so skinning and the other blend shapes keep working, and a pressed mesh keeps its press
// until it is blended into again.
#include <string_view>
#include <vector>

#include "engine/blend/MeshBlendHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class Mesh;
class SkinnedMeshRenderer;

class ShapePressHandler : public MeshBlendHandler {
public:
    /// The name of the blend shape that holds the press.
    static constexpr std::string_view PressShapeName = "Blend Press";

    /// The index of the press blend shape of `renderer`'s mesh, giving the renderer a copy of its mesh
    /// with that shape first when the mesh lacks it; -1 when the renderer has no mesh.
    static int EnsurePressShape(SkinnedMeshRenderer& renderer);
    /// The long axis of a mesh's vertices (their principal direction through their mean): a point and a
    /// unit direction; the direction is zero for fewer than two distinct vertices.
    static void LongAxis(const Mesh& mesh, Vector3& point, Vector3& direction);

    void Begin(MeshBlendConverter& converter) override;
    /// Old meshes at `fraction` of their press (1: zero width), new ones at 1 - `fraction`.
    void Apply(MeshBlendConverter& converter, float fraction) override;
    /// The old meshes back at full width.
    void Revert(MeshBlendConverter& converter) override;

private:
    struct Pressed {
        Weak<SkinnedMeshRenderer> renderer;
        int shape = -1;
    };
    std::vector<Pressed> _old, _new;
};

} // namespace engine
