/*
 * Turns a mutant's touch into a heal. The contact handler finds the player's mutant through the
 * Shuffler and asks its cut helper to heal; the pickup is hidden, traced and heard only when that
 * succeeds.
 */
#include "game/hazards/HealPickup.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantCutHelper.h"
#include "game/run/Shuffler.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/PoolerHandler.h"
#include "game/runtime/utils/ParticleUtilities.h"

void HealPickup::Awake() {
    PoolerHandler::RequirePooler(pickedUpVFXPoolerName, gameObject().Name(), "HealPickup.pickedUpVFXPoolerName");
}

void HealPickup::OnTriggerEnter(engine::Collider& other) {
    // The collider may belong to a part below the mutant, so its ancestors are searched too;
    // contacts with anything else end here.
    if (!other.gameObject().GetComponentInParent<Mutant>()) return;
    // Whoever touched it, the heal goes to the player's mutant.
    Shuffler* run = Shuffler::Instance.Get();
    Mutant* player = run ? run->PlayerMutant() : nullptr;
    if (!player) throw engine::DataError(gameObject().Name(), "HealPickup", "the scene has no Shuffler with a mutant");
    MutantCutHelper* helper = player->MutantCutHelper();
    if (!helper)
        throw engine::DataError(player->gameObject().Name(), "Mutant.MutantCutHelper",
                                "the mutant has no MutantCutHelper");
    // This must come before the hiding and the effects: on false the pickup stays active and a
    // later touch asks again.
    if (!helper->Heal()) return;
    gameObject().SetActive(false);
    GameTrace::Write("pickup");
    GameSound::Play("pickup");
    VornTemplate::Utils::ParticleUtilities::PlayParticle(pickedUpVFXPoolerName, transform(), std::nullopt,
                                                         engine::Vector3(pickedUpVFXPlayScaleMultiplier), false,
                                                         "HealPickup.pickedUpVFXPoolerName");
}
