#pragma once
// Helpers on renderers and skinned meshes: visibility from a camera, blend shapes by name, and
// making one skinned mesh draw what another draws.
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace VornTemplate::Extensions {

class RendererExtensions {
public:
    /// Whether the renderer's world bounds touch the camera's view volume (also while the renderer is off).
    static bool IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera);
    /// The blend shape's index in the skinned mesh's shared mesh; -1 when it has none of that name.
    static int GetBlendShapeIndexByName(const engine::SkinnedMeshRenderer& skinnedMesh, const std::string& name);
    /// Sets the named blend shape's weight (0..100); does nothing when the name is missing.
    static void SetBlendShapeWeight(engine::SkinnedMeshRenderer& skinnedMesh, const std::string& keyName, float value);
    /// The named blend shape's weight; 0 for a name the mesh lacks.
    static float GetBlendShapeWeight(const engine::SkinnedMeshRenderer& skinnedMesh, const std::string& keyName);
    /// Makes `thisMesh` draw what `otherMesh` draws: its shared mesh, optionally its root bone, its
    /// current world bounds (centre and size) as local bounds, its bones, optionally its weights.
    static void CopySkinnedMesh(engine::SkinnedMeshRenderer& thisMesh, const engine::SkinnedMeshRenderer& otherMesh,
                                bool copyBlendShapes, bool copyRootBone);
};

} // namespace VornTemplate::Extensions
