/*
 * Reports the mutant's body entering this trigger to the gate above, together with the side the
 * trigger stands for.
 */
#include "game/run/GateInside.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/mutant/Mutant.h"
#include "game/mutant/MutantAnimal.h"
#include "game/run/Gate.h"

void GateInside::Awake() {
    _gate = GetComponentInParent<Gate>();
    if (!_gate) throw engine::DataError(gameObject().Name(), "GateInside", "has no Gate on its node or above");
}

void GateInside::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    // Animal parts can also have the Mutant above them, so the second test is what drops them.
    if (!hit.GetComponentInParent<Mutant>() || hit.GetComponentInParent<MutantAnimal>()) return;
    _gate->CollidedWithPlayer(imSecond);
}
