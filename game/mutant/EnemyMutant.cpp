/*
 * Turns the common mutant set-up into an opponent with random animal parts. The base Start calls
 * DisableAllPartsAndSetHuman, which here hides the meshes of all animals and then shows one random
 * choice for arms, head and legs. A frame later MakeStartCuts picks from the slots filled by that
 * step and cuts through the base class.
 */
#include "game/mutant/EnemyMutant.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/mutant/MutantAnimal.h"
#include "game/runtime/LerpManager.h"
#include "game/runtime/extensions/ArrayExtensions.h"
#include "game/runtime/extensions/ListExtensions.h"

using namespace engine;
using VornTemplate::Extensions::ArrayExtensions;
using VornTemplate::Extensions::ListExtensions;

namespace {

// The animals an enemy may take: every one but the plain body.
constexpr MutantAnimals kAnimals[] = {MutantAnimals::Rhino, MutantAnimals::Eagle, MutantAnimals::Shark,
                                      MutantAnimals::Crab};

} // namespace

void EnemyMutant::Awake() {
    // The base step switches the animator off, so it has to come before the two lines that start
    // it.
    Mutant::Awake();
    BodyAnimator()->SetEnabled(true);
    BodyAnimator()->SetTrigger("Idle");
}

MutantAnimals EnemyMutant::GetRandomMutantAnimals() {
    return ArrayExtensions::GetRandomElementOrDefault(std::span<const MutantAnimals>(kAnimals), false);
}

void EnemyMutant::DisableAllPartsAndSetHuman() {
    // Human records are hidden too, since no slot will show them.
    for (MutantAnimal* animal : MutantAnimalsList())
        for (DetailedPartInfo& record : animal->detailedPartInfos) record.EnableDisableParts(false, true, true, false);
    std::vector<MutantAnimals> arms(std::begin(kAnimals), std::end(kAnimals));
    // Relies on Eagle being in kAnimals: if it were not, find would return the end and erasing
    // that is undefined.
    arms.erase(std::find(arms.begin(), arms.end(), MutantAnimals::Eagle));
    ChangePart(InjectionOption(Parts::Arms, ListExtensions::GetRandomElementOrDefault(arms, false)), false);
    ChangePart(InjectionOption(Parts::Head, GetRandomMutantAnimals()), false);
    ChangePart(InjectionOption(Parts::Legs, GetRandomMutantAnimals()), false);
    UpdatePartInfoList();
    // The mutant may be destroyed within that frame, and then no cut is made.
    Weak<EnemyMutant> self(this);
    LerpManager::WaitForAFrame([self] {
        if (self) self->MakeStartCuts();
    });
}

void EnemyMutant::MakeStartCuts() {
    // With a range of 0 to 2, a draw of 1.7 is truncated to 1, so two cuts need a draw of exactly
    // 2.
    float drawn = Random::Range(startCutCountRange.x, startCutCountRange.y);
    std::vector<std::pair<int, Parts>> candidates;
    const int keyTop = static_cast<int>(_partInfosList.size()) - 1;
    for (const PartInfo& slot : _partInfosList)
        if (slot.injectionOption.part() != Parts::Legs)
            candidates.emplace_back(Random::Range(0, keyTop), slot.injectionOption.part());
    // The random keys decide which part is cut first. On equal keys the stable sort keeps the slot
    // order, head before arms.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A range reaching past the candidates cuts them all: there is nothing more to cut.
    const int count = std::clamp(static_cast<int>(std::trunc(drawn)), 0, static_cast<int>(candidates.size()));
    for (int i = 0; i < count; ++i) CutPartInfo(candidates[static_cast<size_t>(i)].second);
}
