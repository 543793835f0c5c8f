/*
 * Polls the run's status every frame; a scene without a Shuffler leaves the element showing.
 */
#include "game/ui/HidesAtHandOver.h"

#include "engine/core/GameObject.h"
#include "game/run/Shuffler.h"

void HidesAtHandOver::Update() {
    const Shuffler* run = Shuffler::Instance.Get();
    if (run && run->mutantStatus == Shuffler::MutantStatus::ToFinal) gameObject().SetActive(false);
}
