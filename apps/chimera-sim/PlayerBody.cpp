#include "apps/chimera-sim/PlayerBody.h"

#include "engine/core/Core.h"
#include "game/mutant/EnemyMutant.h"
#include "game/mutant/Mutant.h"

namespace {

// The player's mutant: the first mutant of the scene that is not the arena's opponent.
Mutant* PlayerMutant() {
    if (!engine::Engine::HasCurrent() || !engine::Engine::Current().scene) return nullptr;
    for (engine::Transform* root : engine::Engine::Current().scene->Roots())
        for (Mutant* m : root->gameObject().GetComponentsInChildren<Mutant>(true))
            if (!dynamic_cast<EnemyMutant*>(m)) return m;
    return nullptr;
}

// "Head", "LeftArm", "RightLeg" ...
std::string PieceName(const BoneRigidInfo& bone) {
    std::string side =
        bone.partDirection == PartDirection::None ? "" : std::string(engine::EnumName(bone.partDirection));
    switch (bone.part) {
    case Parts::Head:
        return side + "Head";
    case Parts::Arms:
        return side + "Arm";
    case Parts::Legs:
        return side + "Leg";
    }
    return side + std::string(engine::EnumName(bone.part));
}

} // namespace

PlayerBody PlayerBody::Read() {
    PlayerBody body;
    Mutant* mutant = PlayerMutant();
    if (!mutant) return body;
    for (const Mutant::PartInfo& slot : mutant->PartInfosList()) {
        std::string animal(engine::EnumName(slot.injectionOption.mutantAnimal()));
        switch (slot.injectionOption.part()) {
        case Parts::Arms:
            body.arms = animal;
            break;
        case Parts::Head:
            body.head = animal;
            break;
        case Parts::Legs:
            body.legs = animal;
            break;
        }
    }
    for (const BoneRigidInfo& bone : mutant->boneRigidInfos)
        if (bone.IsCut()) body.cut.push_back(PieceName(bone));
    return body;
}
