#pragma once
// One animal's version of one piece of the mutant: its mesh objects (the up part, and the down part
// that disappears when a two-mesh piece is cut) and the loose piece thrown off by a cut. A mesh is
// shown or hidden through its materials (alpha, "_ZWrite") and its shadows, never its active flag.
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "game/levels/InjectionOption.h"

namespace engine {
class GameObject;
class Renderer;
class SkinnedMeshRenderer;
} // namespace engine

class BoneRigidInfo;

class DetailedPartInfo {
public:
    /// Seconds a shown mesh takes to fade in when not instant.
    static constexpr float FadeInDuration = 0.5f;

    Parts part = Parts::Arms;
    PartDirection partDirection = PartDirection::None;
    /// The main mesh object (required); it stays on the body when a two-mesh piece is cut.
    engine::GameObject* upPart = nullptr;
    /// The second mesh object, hidden by a cut; none for one-mesh pieces.
    engine::GameObject* downPart = nullptr;
    /// The loose piece thrown off when this piece is cut.
    engine::ObjectTemplate partPf;

    /// This record's part with the owning component's animal.
    const InjectionOption& injectionOption() const { return _injectionOption; }
    void SetMutantsAnimal(MutantAnimals mutantAnimals);

    /// Deactivates the piece's `bone` object and caches the skinned meshes of the two parts.
    void Init(BoneRigidInfo& bone);
    engine::SkinnedMeshRenderer* UpPartSkinned() const { return _upPartSkinned; }
    /// None when there is no down part.
    engine::SkinnedMeshRenderer* DownPartSkinned() const { return _downPartSkinned; }

    /// `upPart` then `downPart`, each only if present.
    std::vector<engine::GameObject*> GetParts() const;
    /// Shows (`status` true) or hides the piece. Hiding is at once; showing fades in over
    /// FadeInDuration unless `instant`. Unless `first` (set-up), the part blend shape goes to 0 when
    /// shown and 100 when hidden. A cut (`isCut`) of a two-mesh piece hides only the down part.
    void EnableDisableParts(bool status, bool instant, bool first, bool isCut);

    bool IsSamePartNDirection(const DetailedPartInfo& other) const;
    bool IsSamePartNDirection(const BoneRigidInfo& bone) const;

    /// The index of the blend shape a record of this option drives: 1 for the crab's arms, 0 for the
    /// other arms and legs, -1 for the head and the crab's legs.
    static int PartBlendShapeIndex(const InjectionOption& option);

private:
    void HandlePartMat(engine::Renderer& renderer, bool status, bool instant);
    void ChangeMatA(engine::Renderer& renderer, float a, float duration);

    InjectionOption _injectionOption;
    engine::SkinnedMeshRenderer* _upPartSkinned = nullptr;
    engine::SkinnedMeshRenderer* _downPartSkinned = nullptr;
};
