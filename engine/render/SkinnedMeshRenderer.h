#pragma once
// Draws a mesh deformed by blend-shape weights (0..100 each) and by bones (the scene nodes that the
// mesh's bind poses refer to). A drawn pose is the shared mesh with the frame's skin matrices and
// weights, deformed where it is drawn (the GPU); only a bake, for a reader of the posed vertices,
// computes it on the CPU. With no weight and no bone moving it, the shared mesh draws as it is.
// Its bounds are local to the root bone (its own node when none).
#include <memory>
#include <vector>

#include "engine/core/Weak.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;
class Transform;

class SkinnedMeshRenderer : public Renderer {
public:
    /// The mesh drawn; setting it keeps the weights of the blend shapes both meshes have by index.
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    /// The bones, in the order of the mesh's bind poses (a destroyed bone reads nullptr).
    std::vector<Transform*> Bones() const;
    void SetBones(const std::vector<Transform*>& bones);
    /// The node the bounds are relative to; nullptr means this renderer's own node.
    Transform* RootBone() const;
    void SetRootBone(Transform* bone);

    /// The box around the mesh in any pose, in the root bone's space.
    const Bounds& LocalBounds() const { return _localBounds; }
    void SetLocalBounds(const Bounds& b) { _localBounds = b; }

    /// Blend-shape weight by index, 0..100; an index the mesh lacks reads 0 and is not written.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    int BlendShapeCount() const { return static_cast<int>(_weights.size()); }

    /// Writes the current pose (blend shapes and bones) into `out`, in this renderer's local space.
    void BakeMesh(Mesh& out) const;
    /// The current pose as a new mesh.
    std::shared_ptr<Mesh> BakeMesh() const;

    Bounds GetBounds() const override;
    void CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) override;

private:
    /// Whether no blend shape is weighted and no bone moves the mesh: the pose is the mesh itself.
    bool AtRest() const;
    /// Whether bones move the mesh (it has bones, a weight record per vertex and bind poses).
    bool Boned() const;
    /// Appends a skin matrix per bind pose: bone to world after it; a missing bone stays where it was
    /// bound, with this renderer's own placement.
    void AppendBoneMatrices(std::vector<Matrix4>& out) const;
    /// Whether `other`'s bone matrices are this renderer's too: the same bones, none missing, and the
    /// same bind poses.
    bool SharesSkeletonWith(const SkinnedMeshRenderer& other) const;
    /// The posed vertices and normals (of unit length when asked); in world space (returns true)
    /// when bones move them, else local.
    bool ComputePose(std::vector<Vector3>& vertices, std::vector<Vector3>& normals, bool unitNormals) const;

    std::shared_ptr<Mesh> _mesh;
    std::vector<Weak<GameObject>> _bones;
    Weak<GameObject> _rootBone;
    Bounds _localBounds;
    std::vector<float> _weights;
    mutable std::vector<Matrix4> _scratchSkin;
};

} // namespace engine
