#pragma once
// The bone record of one piece of a mutant (the head, an arm or a leg on one side): its ragdoll
// colliders and whether the piece is cut off. All animals' records of a piece share it.
#include <vector>

#include "game/levels/InjectionOption.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

class DetailedPartInfo;

class BoneRigidInfo {
public:
    Parts part = Parts::Arms;
    PartDirection partDirection = PartDirection::None;
    /// The ragdoll colliders of the piece: a hit on any of them is a hit on this piece.
    std::vector<engine::Collider*> colliders;
    /// Inactive from set-up on, active exactly while the piece is cut; it also places the heal effect.
    engine::GameObject* bone = nullptr;

    /// The piece is cut off; false at start.
    bool IsCut() const { return _isCut; }
    /// Cuts (true) or heals (false) the piece: the flag and the `bone` object's active flag.
    void Cut(bool status);
    /// This bone's part and side are those of the record's option and side.
    bool IsSamePartNDirection(const DetailedPartInfo& record) const;

private:
    bool _isCut = false;
};
