#pragma once
// One animal's look of the mutant's pieces: its part records, on an object under the mutant's root.
// Every animal the mutant can take (Human included) has one.
#include <vector>

#include "engine/core/Component.h"
#include "game/mutant/DetailedPartInfo.h"

class Mutant;

class MutantAnimal : public engine::Component {
public:
    MutantAnimals myMutantAnimal = MutantAnimals::Human;
    /// This animal's part records, in authored order.
    std::vector<DetailedPartInfo> detailedPartInfos;

    /// A new list of the records of `part`, in authored order; with `lookForCut` only those whose
    /// piece is not cut.
    std::vector<DetailedPartInfo*> GetParts(Parts part, bool lookForCut);
    /// The owning mutant (on this object or the nearest ancestor), found at creation.
    Mutant* GetMutant() const { return _mutant; }

    void Awake() override;
    void OnEnable() override;

private:
    Mutant* _mutant = nullptr;
};
