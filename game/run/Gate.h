#pragma once
// A gate on the road: one side with an injection option, shown as a picture and an optional caption.
// Placement dresses it; its play in the run comes with the gates' own behaviour.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/levels/InjectionOption.h"

class Gate : public engine::Component {
public:
    /// One side of a gate: its picture, the option it injects and its caption.
    struct GateOptions {
        engine::SpriteRenderer* animalSprite = nullptr;
        InjectionOption injectionOption;
        /// Optional.
        engine::WorldText* partText = nullptr;
    };

    /// True: the picture comes from the animal icon sheet and the caption names the part; false: one
    /// picture per animal and part, no caption.
    bool usePartText = false;
    /// Alpha given to the picture, 0..1.
    float iconAlpha = 0.65f;

    /// Stores `option` as this gate's (first) side's option and shows it.
    void SetInjectionOptions(InjectionOption option);
    const GateOptions& FirstGateOptions() const { return firstGateOptions; }
    void SetFirstGateOptions(GateOptions options) { firstGateOptions = options; }

    /// The resource path of the picture of `option` ("GateSprites/Shark_Legs") without usePartText.
    static std::string SpritePath(InjectionOption option);
    /// The sheet of animal icons used with usePartText; sprite i is the animal numbered i.
    static constexpr const char* headIconsPath = "GateSprites/Head_Icons";

protected:
    /// Picture, alpha, scale and caption of one side. A missing picture is logged and left empty.
    void SetSprite(GateOptions& gateOption, InjectionOption option);

    GateOptions firstGateOptions;
};
