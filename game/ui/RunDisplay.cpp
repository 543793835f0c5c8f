/*
 * LateUpdate moves the progress bar, then has Follow compare each body part with what its slot
 * showed last frame. Follow pulses the icon on a difference and stores the new values for the next
 * comparison. `slots` and `_states` run in parallel, so one index must mean the same part in both.
 * `_seen` marks the first look, which sets icons and shades without pulsing or counting, since the
 * starting body is no change.
 */
#include "game/ui/RunDisplay.h"

#include <exception>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathFollower.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "game/flow/GameManager.h"
#include "game/mutant/BoneRigidInfo.h"
#include "game/mutant/Mutant.h"
#include "game/run/Gate.h"
#include "game/run/Shuffler.h"
#include "game/ui/RequestTextManager.h"

using namespace engine;

const RunDisplay::SlotState& RunDisplay::StateOf(Parts part) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].part == part) return _states[i];
    throw DataError(gameObject().Name(), "RunDisplay.slots", "has no slot for " + std::string(EnumName(part)));
}

// Follow and Pulse use icon and cutShade without a check, so a slot lacking either is refused
// here. levelText and progress may stay null.
void RunDisplay::Start() {
    for (const Slot& slot : slots)
        if (!slot.icon || !slot.cutShade)
            throw DataError(gameObject().Name(), "RunDisplay.slots", "a slot needs its icon and its cut shade");
    if (levelText) levelText->text = "LEVEL " + std::to_string(GameManager::CurrentLevelCount());
}

// A picture that fails to load is logged and leaves the slot without a sprite. Follow stores the
// animal all the same, so the load is not tried again until the animal changes.
std::shared_ptr<const Sprite> RunDisplay::IconOf(MutantAnimals animal, Parts part) {
    try {
        return Resources::LoadSprite(Gate::SpritePath(InjectionOption(part, animal)));
    } catch (const std::exception& e) {
        Log::Write(std::string("run display: no icon: ") + e.what());
        return nullptr;
    }
}

void RunDisplay::LateUpdate() {
    const Shuffler* run = Shuffler::Instance.Get();
    const Mutant* mutant = run ? run->PlayerMutant() : nullptr;
    // Returning before `_seen` is set puts the first look off until the mutant has parts to show.
    if (!mutant || mutant->PartInfosList().empty()) return;
    if (progress) {
        const auto* follower = run->GetComponent<PathFollower>();
        const BezierPath* path = follower ? follower->path.Get() : nullptr;
        // The length check prevents a division by zero; 30 travelled on a path of 120 gives 0.25.
        if (path && path->Length() > 0.0f) progress->SetValue(follower->distanceTravelled / path->Length());
    }
    for (size_t i = 0; i < slots.size(); ++i) Follow(i, *mutant);
    // Set after the loop, so that all three slots get their first look in the same frame.
    _seen = true;
}

void RunDisplay::Follow(size_t index, const Mutant& mutant) {
    const Slot& slot = slots[index];
    SlotState& state = _states[index];
    // Starts from the last animal shown, so a part the mutant doesn't list keeps its icon.
    MutantAnimals animal = state.animal;
    for (const Mutant::PartInfo& info : mutant.PartInfosList())
        if (info.injectionOption.part() == slot.part) animal = info.injectionOption.mutantAnimal();
    bool left = false, right = false;
    for (const BoneRigidInfo& bone : mutant.boneRigidInfos) {
        if (bone.part != slot.part || !bone.IsCut()) continue;
        if (bone.partDirection == PartDirection::Right) right = true;
        else left = true; // the head's one piece counts as its left and greys the whole
    }
    // Copying the flag makes the shade below span the whole head icon.
    if (slot.part == Parts::Head) right = left;

    const bool firstLook = !_seen;
    if (firstLook || animal != state.animal) {
        slot.icon->sprite = IconOf(animal, slot.part);
        if (!firstLook) {
            ++state.changes;
            Pulse(index, RequestTextManager::GetMutantAnimalColor(animal));
        }
    }
    // A cut goes before a heal: if one half is cut in the frame the other heals, only the cut is
    // counted and flashed. Either also replaces the colour of an animal pulse started just above,
    // as Pulse kills the running one.
    if (!firstLook && ((left && !state.leftCut) || (right && !state.rightCut))) {
        ++state.cuts;
        Pulse(index, cutColor);
    } else if (!firstLook && ((!left && state.leftCut) || (!right && state.rightCut))) {
        ++state.heals;
        Pulse(index, healColor);
    }
    state.animal = animal;
    state.leftCut = left;
    state.rightCut = right;

    // One shade a slot: over the cut half, or the whole when both halves are cut.
    UIImage& shade = *slot.cutShade;
    shade.gameObject().SetActive(left || right);
    if (UINode* node = shade.GetComponent<UINode>()) {
        // Left only spans 0 to 0.5, right only 0.5 to 1, both 0 to 1. With neither cut the width
        // is zero and the shade is inactive.
        node->anchorMin = {left ? 0.0f : 0.5f, 0.0f};
        node->anchorMax = {right ? 1.0f : 0.5f, 1.0f};
    }
}

void RunDisplay::Pulse(size_t index, Color color) {
    UIImage* icon = slots[index].icon;
    Weak<UIImage> weak(icon);
    // The colour tween is tied to the game object and the scale tween to the transform, so each
    // needs its own kill before it restarts.
    Tweens::Kill(icon->gameObject());
    icon->color = color;
    Tweens::To(
        [weak, color](float t) {
            // Fades from the pulse colour to white, the untinted icon: with the default cutColor,
            // t = 0.5 gives (1, 0.625, 0.6). The weak reference lets the tween outlast the icon.
            if (UIImage* i = weak.Get()) i->color = glm::mix(color, Color(1.0f), t);
        },
        0.0f, 1.0f, pulseDuration)
        .SetTarget(icon->gameObject());
    Tweens::Kill(icon->transform());
    icon->transform().SetLocalScale(Vector3(1.25f));
    Tweens::Scale(icon->transform(), 1.0f, pulseDuration).SetEase(Ease::OutBack);
}
