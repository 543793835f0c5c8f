/*
 * Finds the player's mutant through the Shuffler and copies its state into plain strings: one
 * animal name per part slot and one name per cut bone. The result holds no pointers into the
 * scene.
 */
#include "apps/chimera-sim/PlayerBody.h"

#include "game/mutant/BoneRigidInfo.h"
#include "game/mutant/Mutant.h"
#include "game/run/Shuffler.h"

namespace {

std::string PieceName(const BoneRigidInfo& bone) {
    // Bones with neither direction get no prefix: a left arm becomes "LeftArm", an undirected head
    // just "Head".
    std::string side = bone.partDirection == PartDirection::Left    ? "Left"
                       : bone.partDirection == PartDirection::Right ? "Right"
                                                                    : "";
    switch (bone.part) {
    case Parts::Head:
        return side + "Head";
    case Parts::Arms:
        return side + "Arm";
    case Parts::Legs:
        return side + "Leg";
    }
    return side;
}

} // namespace

PlayerBody PlayerBody::Read() {
    PlayerBody body;
    Shuffler* run = Shuffler::Instance.Get();
    const Mutant* mutant = run ? run->PlayerMutant() : nullptr;
    // Without a Shuffler or a mutant the defaults stand: "Human" for each part and nothing cut.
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
