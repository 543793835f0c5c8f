/*
 * Builds the player's mutant over a floor and finds its animals, part records and bones for the
 * tests. The lookups scan the mutant's own lists and return references into them, so a test
 * changes the real object; when nothing matches they throw, which ends the test at the wrong
 * lookup. The look helpers read a mesh's materials and shadows without changing them.
 */
#include "tests/game/mutant/MutantFixture.h"

#include "content/MutantTemplates.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"

using namespace engine;

namespace mutant_test {

Mutant& MutantFixture::LoadMutant() {
    Mutant* mutant = nullptr;
    LoadScene([&] {
        GameObject::Create("Floor")->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0));
        mutant = Instantiate<Mutant>(content::MutantTemplate(), {0, 0.02f, 0}, IdentityRotation());
    });
    Step(1);
    return *mutant;
}

MutantAnimal& MutantFixture::Animal(Mutant& mutant, MutantAnimals animal) {
    for (MutantAnimal* a : mutant.MutantAnimalsList())
        if (a->myMutantAnimal == animal) return *a;
    throw std::logic_error("no such animal");
}

DetailedPartInfo& MutantFixture::Record(Mutant& mutant, MutantAnimals animal, Parts part, PartDirection direction) {
    // The direction must match exactly: PartDirection::None finds the head, but asking for arms
    // without a side throws.
    for (DetailedPartInfo& r : Animal(mutant, animal).detailedPartInfos)
        if (r.part == part && r.partDirection == direction) return r;
    throw std::logic_error("no such record");
}

BoneRigidInfo& MutantFixture::Bone(Mutant& mutant, Parts part, PartDirection direction) {
    for (BoneRigidInfo& b : mutant.boneRigidInfos)
        if (b.part == part && b.partDirection == direction) return b;
    throw std::logic_error("no such bone");
}

MutantFixture::Look MutantFixture::LookOf(SkinnedMeshRenderer& mesh) {
    const Material& m = *mesh.Materials().front();
    return {m.GetColor().a, m.GetFloat("_ZWrite"), mesh.ShadowCasting()};
}

bool MutantFixture::Shown(SkinnedMeshRenderer& mesh) {
    // A mesh at alpha 0.5 is neither Shown nor Hidden, so a false answer from one does not imply
    // the other.
    for (const auto& m : mesh.Materials())
        if (m->GetColor().a != 1.0f || m->GetFloat("_ZWrite") != 1.0f) return false;
    return mesh.ShadowCasting();
}

bool MutantFixture::Hidden(SkinnedMeshRenderer& mesh) {
    for (const auto& m : mesh.Materials())
        if (m->GetColor().a != 0.0f || m->GetFloat("_ZWrite") != 0.0f) return false;
    return !mesh.ShadowCasting();
}

} // namespace mutant_test
