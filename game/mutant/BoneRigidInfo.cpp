/*
 * Keeps a piece's cut flag in step with its bone object, which may be null.
 */
#include "game/mutant/BoneRigidInfo.h"

#include "engine/core/GameObject.h"
#include "game/mutant/DetailedPartInfo.h"

void BoneRigidInfo::Cut(bool status) {
    _isCut = status;
    if (bone) bone->SetActive(status);
}

// The part comes from the record's option, so SetMutantsAnimal has to run on the record first.
bool BoneRigidInfo::IsSamePartNDirection(const DetailedPartInfo& record) const {
    return part == record.injectionOption().part() && partDirection == record.partDirection;
}
