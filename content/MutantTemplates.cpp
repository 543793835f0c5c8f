#include "content/MutantTemplates.h"

#include <string>

#include "content/HazardTemplates.h"
#include "content/MutantLooks.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/final/MutantFightHelper.h"
#include "game/mutant/EnemyMutant.h"
#include "game/mutant/IdleAnimPosHolder.h"
#include "game/mutant/MutantAnimal.h"

using namespace engine;

namespace content {

namespace {

struct PieceSpec {
    Parts part;
    PartDirection direction;
    const char* name;             // the model's piece name
    std::vector<const char*> rig; // the bones whose colliders are the piece's
};

const std::vector<PieceSpec>& Pieces() {
    static const std::vector<PieceSpec> pieces = {
        {Parts::Head, PartDirection::None, "Head", {"mixamorig:Head"}},
        {Parts::Arms, PartDirection::Left, "LeftArm", {"mixamorig:LeftArm", "mixamorig:LeftForeArm"}},
        {Parts::Arms, PartDirection::Right, "RightArm", {"mixamorig:RightArm", "mixamorig:RightForeArm"}},
        {Parts::Legs, PartDirection::Left, "LeftLeg", {"mixamorig:LeftUpLeg", "mixamorig:LeftLeg"}},
        {Parts::Legs, PartDirection::Right, "RightLeg", {"mixamorig:RightUpLeg", "mixamorig:RightLeg"}},
    };
    return pieces;
}

Transform& Require(Transform& root, const std::string& name) {
    Transform* found = root.FindDeep(name);
    if (!found) throw DataError("Models/Mutant", name, "the mutant needs this object");
    return *found;
}

int PieceIndex(const char* name) {
    for (size_t i = 0; i < MutantLooks::PieceNames.size(); ++i)
        if (std::string(MutantLooks::PieceNames[i]) == name) return static_cast<int>(i);
    return -1;
}

// The model as a mutant: the animator first (the mutant takes it at creation), then `M` with its
// bone records, then one MutantAnimal per animal on the animal's group of pieces.
template <class M> M* Assemble(Transform* parent, const char* name) {
    GameObject* root = MutantLooks::BuildRagdoll(parent);
    root->SetName(name);
    root->AddComponent<Animator>(AnimatorController::Load("Models/Mutant.controller"));
    M* mutant = root->AddComponent<M>();
    HazardTemplates::AddCutHelper(*root);
    // Long enough to watch an arm grow out of the old one on a phone, short enough for the run to go on.
    mutant->transformationDuration = 0.8f;
    mutant->disableOldPartsAfter = 0.25f;
    // A grippy, dead surface: a thrown body skids a little and comes to rest instead of bouncing.
    mutant->fractionMat.friction = 0.8f;
    mutant->fractionMat.bounciness = 0.05f;
    mutant->boxIdlePosHolder = IdleAnimPosHolder::Load("Models/Mutant Idle Pose");
    auto* fighter = root->AddComponent<MutantFightHelper>();
    fighter->playableAnimNames = {"Arms Left Punch", "Arms Right Punch", "Head Butt", "Legs Left Kick",
                                  "Legs Right Kick"};
    // A short breath between blows, so that both fighters trade several hits in a few seconds.
    fighter->waitBeforeAnimPlay = {0.05f, 0.35f};
    fighter->crossFadeDuration = 0.2f;
    // About eight head or leg blows end a fight; a pure puncher needs four times as many.
    fighter->defaultAttackPower = 13.0f;
    // A blow reads at phone size: a spark the size of a fist, and its damage rising in gold (the
    // enemy's blows in red) in figures about a sixth of the fighters' height.
    fighter->hitVFXScaleMultiplier = 0.6f;
    fighter->hitNumberFontSize = 4.0f;
    fighter->hitNumberColor = Color(1.0f, 0.84f, 0.2f, 1.0f);
    Transform& t = root->transform();
    for (const PieceSpec& piece : Pieces()) {
        BoneRigidInfo bone;
        bone.part = piece.part;
        bone.partDirection = piece.direction;
        for (const char* rigName : piece.rig)
            for (Collider* c : Require(t, rigName).gameObject().GetComponents<Collider>()) bone.colliders.push_back(c);
        bone.bone = &Require(t, std::string(piece.name) + " Stump").gameObject();
        mutant->boneRigidInfos.push_back(bone);
    }
    for (int a = 0; a < MutantLooks::AnimalCount; ++a) {
        const std::string animalName = MutantLooks::AnimalNames[static_cast<size_t>(a)];
        Transform& group = Require(t, animalName);
        auto* animal = group.gameObject().AddComponent<MutantAnimal>();
        animal->myMutantAnimal = static_cast<MutantAnimals>(a);
        for (const PieceSpec& piece : Pieces()) {
            DetailedPartInfo record;
            record.part = piece.part;
            record.partDirection = piece.direction;
            const std::string base = animalName + " " + piece.name;
            if (Transform* whole = group.Find(base)) {
                record.upPart = &whole->gameObject();
            } else {
                record.upPart = &Require(group, base + " Up").gameObject();
                record.downPart = &Require(group, base + " Down").gameObject();
            }
            record.partPf = MutantLooks::PieceTemplate(a, PieceIndex(piece.name));
            animal->detailedPartInfos.push_back(std::move(record));
        }
    }
    return mutant;
}

} // namespace

ObjectTemplate MutantTemplate() {
    return ObjectTemplate("mutantPf",
                          [](Transform* parent) { return &Assemble<Mutant>(parent, "Mutant")->gameObject(); });
}

ObjectTemplate EnemyMutantTemplate() {
    return ObjectTemplate("enemyMutantPf", [](Transform* parent) {
        EnemyMutant* enemy = Assemble<EnemyMutant>(parent, "EnemyMutant");
        // Mostly whole: now and then the head or the arms come off before the fight.
        enemy->startCutCountRange = {0.0f, 1.5f};
        enemy->GetComponent<MutantFightHelper>()->hitNumberColor = Color(1.0f, 0.3f, 0.25f, 1.0f);
        return &enemy->gameObject();
    });
}

} // namespace content
