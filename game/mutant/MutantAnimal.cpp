/*
 * Ties one animal's part records to the mutant above them and answers which pieces that animal can
 * show. Awake stores the mutant that OnEnable and GetParts go through, so it has to run first.
 */
#include "game/mutant/MutantAnimal.h"

#include "engine/anim/Animator.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "game/mutant/Mutant.h"

using namespace engine;

void MutantAnimal::Awake() {
    _mutant = GetComponentInParent<Mutant>(true);
    if (!_mutant) throw DataError(gameObject().Name(), "MutantAnimal", "has no Mutant on its object or above it");
    for (DetailedPartInfo& record : detailedPartInfos) record.SetMutantsAnimal(myMutantAnimal);
}

void MutantAnimal::OnEnable() {
    if (!_mutant) return; // refused at creation, and said so
    for (DetailedPartInfo& record : detailedPartInfos) {
        record.Init(_mutant->GetBoneRigidInfo(record));
        for (GameObject* part : record.GetParts()) part->AddComponent<Animator>();
    }
}

std::vector<DetailedPartInfo*> MutantAnimal::GetParts(Parts part, bool lookForCut) {
    std::vector<DetailedPartInfo*> parts;
    for (DetailedPartInfo& record : detailedPartInfos) {
        if (record.part != part) continue;
        // The cut state lies on the bone record, looked up by part and side, not on the animal's
        // own record.
        if (lookForCut && _mutant->GetBoneRigidInfo(record).IsCut()) continue;
        parts.push_back(&record);
    }
    return parts;
}
