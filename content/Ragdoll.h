#pragma once
// The ragdoll: a small cartoon humanoid of 11 bodies. Built bare for tests and benchmarks, or rigged
// onto the mutant model's skeleton, which has the same shape.
#include <array>

#include "engine/core/ObjectTemplate.h"

namespace content {

class Ragdoll {
public:
    /// The bone names, hips first, in hierarchy order (each body's object carries its bone's name).
    static constexpr std::array<const char*, 11> BoneNames = {
        "mixamorig:Hips",        "mixamorig:Spine",      "mixamorig:Head",         "mixamorig:LeftArm",
        "mixamorig:LeftForeArm", "mixamorig:RightArm",   "mixamorig:RightForeArm", "mixamorig:LeftUpLeg",
        "mixamorig:LeftLeg",     "mixamorig:RightUpLeg", "mixamorig:RightLeg"};
    /// Height from the soles to the top of the head, in units.
    static constexpr float Height = 1.05f;

    /// Builds the ragdoll in T-pose, facing +z, its soles at the root's origin, under `parent`.
    static engine::GameObject* Build(engine::Transform* parent = nullptr);
    /// Gives the bones of these names under `root` (a model's skeleton of the same shape) their
    /// bodies, colliders and joints; a DataError names the root and the missing bone.
    static void Rig(engine::Transform* root);
    /// A template that builds it ("RagdollPf").
    static engine::ObjectTemplate Template();
};

} // namespace content
