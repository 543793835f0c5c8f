/*
 * Tests visibility, reaches blend shapes by name and copies one skinned mesh's set-up onto
 * another. Both named weight methods go through GetBlendShapeIndexByName, whose -1 covers a
 * missing mesh as well as a missing name: the setter stops on it, while the getter passes it on to
 * the renderer.
 */
#include "game/runtime/extensions/RendererExtensions.h"

#include <algorithm>

#include "engine/render/ViewVolume.h"

namespace VornTemplate::Extensions {

bool RendererExtensions::IsVisibleFrom(const engine::Renderer& renderer, const engine::Camera& camera) {
    // Only the bounds are tested, not the enabled state; RendererHandle depends on this to switch
    // a disabled renderer back on.
    return engine::ViewVolume::TestPlanesAABB(camera.ViewVolumePlanes(), renderer.GetBounds());
}

int RendererExtensions::GetBlendShapeIndexByName(const engine::SkinnedMeshRenderer& skinnedMesh,
                                                 const std::string& name) {
    const auto& mesh = skinnedMesh.SharedMesh();
    return mesh ? mesh->GetBlendShapeIndex(name) : -1;
}

void RendererExtensions::SetBlendShapeWeight(engine::SkinnedMeshRenderer& skinnedMesh, const std::string& keyName,
                                             float value) {
    int index = GetBlendShapeIndexByName(skinnedMesh, keyName);
    // Index 0 is a real blend shape, so only negative values are refused.
    if (index >= 0) skinnedMesh.SetBlendShapeWeight(index, value);
}

float RendererExtensions::GetBlendShapeWeight(const engine::SkinnedMeshRenderer& skinnedMesh,
                                              const std::string& keyName) {
    return skinnedMesh.GetBlendShapeWeight(GetBlendShapeIndexByName(skinnedMesh, keyName));
}

void RendererExtensions::CopySkinnedMesh(engine::SkinnedMeshRenderer& thisMesh,
                                         const engine::SkinnedMeshRenderer& otherMesh, bool copyBlendShapes,
                                         bool copyRootBone) {
    thisMesh.SetSharedMesh(otherMesh.SharedMesh());
    if (copyRootBone) thisMesh.SetRootBone(otherMesh.RootBone());
    engine::Bounds world = otherMesh.GetBounds();
    thisMesh.SetLocalBounds(engine::Bounds(world.center, world.Size()));
    thisMesh.SetBones(otherMesh.Bones());
    if (copyBlendShapes) {
        // The smaller count keeps each index valid on both sides: with 5 shapes here and 3 there,
        // weights 0 to 2 are copied.
        int shared = std::min(thisMesh.BlendShapeCount(), otherMesh.BlendShapeCount());
        for (int i = 0; i < shared; ++i) thisMesh.SetBlendShapeWeight(i, otherMesh.GetBlendShapeWeight(i));
    }
}

} // namespace VornTemplate::Extensions
