#include "game/hazards/HealPickup.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/hazards/MutantCutHelper.h"
#include "game/mutant/Mutant.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/PoolerHandler.h"
#include "game/runtime/utils/ParticleUtilities.h"

void HealPickup::Awake() {
    PoolerHandler::RequirePooler(pickedUpVFXPoolerName, gameObject().Name(), "HealPickup.pickedUpVFXPoolerName");
}

void HealPickup::OnTriggerEnter(engine::Collider& other) {
    Mutant* toucher = other.gameObject().GetComponentInParent<Mutant>();
    if (!toucher) return;
    Mutant* player = toucher;
    MutantCutHelper* helper = player->MutantCutHelper();
    if (!helper)
        throw engine::DataError(player->gameObject().Name(), "Mutant.MutantCutHelper",
                                "the mutant has no MutantCutHelper");
    if (!helper->Heal()) return;
    gameObject().SetActive(false);
    GameTrace::Write("pickup");
    VornTemplate::Utils::ParticleUtilities::PlayParticle(pickedUpVFXPoolerName, transform(), std::nullopt,
                                                         engine::Vector3(pickedUpVFXPlayScaleMultiplier), false,
                                                         "HealPickup.pickedUpVFXPoolerName");
}
