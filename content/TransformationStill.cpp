#include "content/TransformationStill.h"

#include "content/MutantLooks.h"
#include "engine/blend/MeshBlendConverter.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "game/mutant/Mutant.h"

using namespace engine;

namespace content {

void TransformationStill::Start() {
    auto* mutant = GetComponent<Mutant>();
    if (!mutant) throw DataError(gameObject().Name(), "TransformationStill", "needs a Mutant before it");
    // A still, not a ragdoll: the body stands in the idle pose.
    mutant->SetRagdollActiveness(false);
    MutantLooks::ApplyIdlePose(&gameObject());
    const float duration = mutant->transformationDuration;
    // The replaced arms stay as the fraction shows them: their hide waits far beyond the picture.
    mutant->transformationDuration = 1.0e6f;
    mutant->ChangePart(InjectionOption(Parts::Arms, animal), true);
    mutant->transformationDuration = duration;
    for (MeshBlendConverter* converter : gameObject().GetComponentsInChildren<MeshBlendConverter>(true)) {
        converter->SetEnabled(false);
        converter->SetBlendTime(duration);
        converter->SetElapsed(fraction * duration);
    }
}

} // namespace content
