/*
 * Shows and hides one animal's meshes for one body piece by changing their materials. Init has to
 * run before EnableDisableParts, which works on the renderers cached there and skips a null one.
 * SetMutantsAnimal has to run before it too, since the blend shape is chosen from the option built
 * there. From then on EnableDisableParts decides which meshes change, HandlePartMat picks the fade
 * time and ChangeMatA applies it.
 */
#include "game/mutant/DetailedPartInfo.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/mutant/BoneRigidInfo.h"

using namespace engine;

void DetailedPartInfo::SetMutantsAnimal(MutantAnimals mutantAnimals) {
    _injectionOption = InjectionOption(part, mutantAnimals);
}

void DetailedPartInfo::Init(BoneRigidInfo& bone) {
    if (bone.bone) bone.bone->SetActive(false);
    _upPartSkinned = upPart ? upPart->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
    _downPartSkinned = downPart ? downPart->GetComponentInChildren<SkinnedMeshRenderer>(true) : nullptr;
}

std::vector<GameObject*> DetailedPartInfo::GetParts() const {
    std::vector<GameObject*> parts;
    if (upPart) parts.push_back(upPart);
    if (downPart) parts.push_back(downPart);
    return parts;
}

int DetailedPartInfo::PartBlendShapeIndex(const InjectionOption& option) {
    if (option.part() == Parts::Head) return -1;
    if (option.mutantAnimal() == MutantAnimals::Crab) return option.part() == Parts::Arms ? 1 : -1;
    return 0;
}

void DetailedPartInfo::EnableDisableParts(bool status, bool instant, bool first, bool isCut) {
    if (!first && _upPartSkinned && _upPartSkinned->BlendShapeCount() > 0) {
        int index = PartBlendShapeIndex(_injectionOption);
        // Runs for a cut as well, so the stump that stays visible is set to weight 100. Showing
        // the piece again brings it back to 0.
        if (index >= 0) _upPartSkinned->SetBlendShapeWeight(index, status ? 0.0f : 100.0f);
    }
    if (_downPartSkinned) HandlePartMat(*_downPartSkinned, status, instant);
    // A cut of a two-mesh piece leaves the up part on the body as its stump.
    if ((status || !isCut || !_downPartSkinned) && _upPartSkinned) HandlePartMat(*_upPartSkinned, status, instant);
}

bool DetailedPartInfo::IsSamePartNDirection(const DetailedPartInfo& other) const {
    return part == other.part && partDirection == other.partDirection;
}

bool DetailedPartInfo::IsSamePartNDirection(const BoneRigidInfo& bone) const {
    return part == bone.part && partDirection == bone.partDirection;
}

void DetailedPartInfo::HandlePartMat(Renderer& renderer, bool status, bool instant) {
    if (status) ChangeMatA(renderer, 1.0f, instant ? 0.0f : FadeInDuration);
    else ChangeMatA(renderer, 0.0f, 0.0f);
}

void DetailedPartInfo::ChangeMatA(Renderer& renderer, float a, float duration) {
    for (const std::shared_ptr<Material>& material : renderer.Materials()) {
        // The latest call wins: a fade still running on this material stops where it stands.
        Tweens::Kill(*material);
        // Read after the kill, so a new fade starts from the alpha the old one had reached, and
        // the red, green and blue parts are kept.
        Color color = material->GetColor();
        if (duration != 0.0f) {
            Material* m = material.get();
            Tweens::ColorTo(
                *material, [m] { return m->GetColor(); }, [m](Color c) { m->SetColor(c); },
                Color(color.r, color.g, color.b, a), duration);
        } else {
            material->SetColor(Color(color.r, color.g, color.b, a));
        }
        // Depth writing and shadows switch at once, even while the alpha is still fading in.
        material->SetFloat("_ZWrite", a);
        renderer.SetShadowCasting(a != 0.0f);
    }
}
