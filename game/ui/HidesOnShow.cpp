/*
 * Deactivates the listed objects on enable, skipping those already gone.
 */
#include "game/ui/HidesOnShow.h"

#include "engine/core/GameObject.h"

void HidesOnShow::OnEnable() {
    for (const auto& other : replaced)
        if (engine::GameObject* go = other.Get()) go->SetActive(false);
}
