#pragma once
// The mutant: a "mixamorig" skeleton, the plain torso, every animal's five pieces (up and down
// meshes, the stump blend shape, the stump caps shown while a piece is cut), the fight clips with
// their events, the animator controller, the idle pose, and the loose pieces thrown off by a cut.
#include <filesystem>

class MutantModel {
public:
    /// Writes Models/Mutant.glb, Models/Mutant.controller.json, Models/Mutant Idle Pose.json and
    /// Models/Mutant Pieces.glb under `resources`; prints the triangle counts.
    static void Write(const std::filesystem::path& resources);
};
