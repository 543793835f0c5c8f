#pragma once
// The fighting idle pose, shared by every mutant that points to it: where each bone of the rig sits
// in the "Idle" state, so that a ragdoll can straighten into it and hand over to the animator without
// a jump. Entries are index-aligned with the mutant's bones (parents before children).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class DataReader;
}

class IdleAnimPosHolder {
public:
    /// Normalised time 0..1 in "Idle" at which the animator starts after the settle.
    float animNormalizedTime = 0.1f;
    /// Local position of each bone in the pose, rig units.
    std::vector<engine::Vector3> _recoveryPositions;
    /// Local rotation of each bone in the pose, Euler angles in degrees.
    std::vector<engine::Vector3> _recoveryRotations;

    /// The asset at a resource path ("Models/Mutant Idle Pose"), read once a process and shared.
    static std::shared_ptr<const IdleAnimPosHolder> Load(const std::string& path);
};

void Read(const engine::DataReader& reader, IdleAnimPosHolder& out);
