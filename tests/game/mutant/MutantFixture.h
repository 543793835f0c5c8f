#pragma once
// The real mutant templates in a scene with a floor, and the lookups the body-model tests share.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantAnimal.h"
#include "tests/support/GameFixture.h"

namespace mutant_test {

class MutantFixture : public testing_support::GameFixture {
protected:
    /// Loads a scene with a floor and the player's mutant built from its template, started.
    Mutant& LoadMutant();

    static MutantAnimal& Animal(Mutant& mutant, MutantAnimals animal);
    static DetailedPartInfo& Record(Mutant& mutant, MutantAnimals animal, Parts part,
                                    PartDirection direction = PartDirection::None);
    static BoneRigidInfo& Bone(Mutant& mutant, Parts part, PartDirection direction = PartDirection::None);

public:
    /// The look of one mesh: its first material's alpha and "_ZWrite", and its shadows.
    struct Look {
        float alpha;
        float zWrite;
        bool shadows;
    };
    static Look LookOf(engine::SkinnedMeshRenderer& mesh);
    /// Whether every material is shown (alpha 1, "_ZWrite" 1, shadows) or hidden (0, 0, none).
    static bool Shown(engine::SkinnedMeshRenderer& mesh);
    static bool Hidden(engine::SkinnedMeshRenderer& mesh);
};

} // namespace mutant_test
