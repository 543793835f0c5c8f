#include "game/hazards/Blade.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"

void Blade::Awake() {
    if (oneSidedBlade) oneSidedBlade->gameObject().SetActive(false);
    if (twoSidedBlade) twoSidedBlade->gameObject().SetActive(false);
}

void Blade::SetBladeRotation(bool status) {
    engine::Transform* chosen = status ? oneSidedBlade : twoSidedBlade;
    if (!chosen)
        throw engine::DataError(gameObject().Name(), status ? "Blade.oneSidedBlade" : "Blade.twoSidedBlade",
                                "is not set");
    _bladeTransform = chosen;
    chosen->gameObject().SetActive(true);
    chosen->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, status ? rotateToZ : 0.0f));
}
