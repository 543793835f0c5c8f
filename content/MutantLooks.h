#pragma once
// The mutant's generated model as scene objects: the "mixamorig" skeleton, the torso, one group of
// piece meshes per animal (named as the animals), and the stump caps under the bones. Shows one
// animal's pieces the way the body model does (colour alpha, "_ZWrite", shadows) and puts the
// skeleton in the idle pose the fight starts from.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"

namespace content {

class MutantLooks {
public:
    static constexpr int AnimalCount = 5;
    /// The animals in the order of their numbers (Rhino 0 ... Human 4), as the model names its groups.
    static constexpr std::array<const char*, AnimalCount> AnimalNames = {"Rhino", "Eagle", "Shark", "Crab", "Human"};
    /// The piece names that follow the animal's name in the meshes' names.
    static constexpr std::array<const char*, 5> PieceNames = {"Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};

    /// Instantiates "Models/Mutant" under `parent` as an object named "Mutant".
    static engine::GameObject* Build(engine::Transform* parent);
    /// The same with the eleven-body ragdoll on its bones (bodies, colliders, character joints).
    static engine::GameObject* BuildRagdoll(engine::Transform* parent);
    /// The loose copy of one animal's piece thrown off by a cut ("<Animal><Piece>PartPf"): the piece's
    /// mesh from "Models/Mutant Pieces" with a box collider and a rigid body.
    static engine::ObjectTemplate PieceTemplate(int animal, int piece);
    /// Shows every piece of animal `animal` (0..4) and hides every other animal's, with the stump
    /// caps hidden.
    static void ShowAnimal(engine::GameObject* mutant, int animal);
    /// Sets every bone to the pose of "Models/Mutant Idle Pose".
    static void ApplyIdlePose(engine::GameObject* mutant);
    /// The bones: every node under `mutant` whose name contains "mixamorig", parents before children.
    static std::vector<engine::Transform*> Bones(engine::GameObject* mutant);
};

} // namespace content
