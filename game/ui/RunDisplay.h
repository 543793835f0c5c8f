#pragma once
// The run's display, small along the top-left where the sky is: the level, how far the road has come
// to the arena, and what the mutant is made of: one icon a body part (the gate picture of the part's
// animal), a cut piece greyed over its half (the head's over the whole), a part that changes pulsing
// once in its new animal's colour, a cut flashing red and a heal green. It only reads the run and the
// body, every frame after they have moved, so it changes nothing of how a level plays.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/InjectionOption.h"

namespace engine {
struct Sprite;
class UIImage;
class UINode;
class UISlider;
class UIText;
} // namespace engine

class Mutant;

class RunDisplay : public engine::Component {
public:
    /// One body part's place on the display.
    struct Slot {
        Parts part = Parts::Arms;
        /// The part's animal picture; tinted by the pulses.
        engine::UIImage* icon = nullptr;
        /// The grey laid over a cut piece's half of the icon (the whole of it for the head or both pieces).
        engine::UIImage* cutShade = nullptr;
    };

    /// What a slot shows, as tests read it.
    struct SlotState {
        MutantAnimals animal = MutantAnimals::Human;
        bool leftCut = false;
        bool rightCut = false;
        /// How many times it has pulsed for a change of animal, flashed for a cut, and for a heal.
        int changes = 0;
        int cuts = 0;
        int heals = 0;
    };

    // Settings, set by the scene before Awake.
    engine::UIText* levelText = nullptr;
    engine::UISlider* progress = nullptr;
    /// Arms, head and legs, in any order.
    std::array<Slot, 3> slots{};
    engine::Color cutColor{1.0f, 0.25f, 0.2f, 1.0f};
    engine::Color healColor{0.3f, 0.95f, 0.45f, 1.0f};
    /// Seconds of a pulse or a flash (out and back).
    float pulseDuration = 0.5f;

    const SlotState& StateOf(Parts part) const;

    void Start() override;
    void LateUpdate() override;

private:
    void Follow(size_t index, const Mutant& mutant);
    void Pulse(size_t index, engine::Color color);
    static std::shared_ptr<const engine::Sprite> IconOf(MutantAnimals animal, Parts part);

    std::array<SlotState, 3> _states{};
    bool _seen = false;
};
