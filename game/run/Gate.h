#pragma once
// A gate on the road: one side with an injection option, shown as a picture and an optional caption,
// and syringes whose liquid has the animal's colour. When the mutant passes its inside trigger it
// either injects it (the run slows, the syringes play, the part changes, the gate fades) or, when the
// option cannot be injected now, gives a tiny shake. It reacts once. The component sits on a child of
// the gate's root; everything else of the gate lies under that root.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Sequence.h"
#include "game/levels/InjectionOption.h"
#include "game/runtime/EaseSelection.h"

class Syringe;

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
    /// Seconds of the fade.
    float transparentDuration = 0.0f;
    /// The fade divides every colour's alpha by this.
    float fadeDivider = 4.0f;
    /// Seconds between the end of the last syringe and the fade.
    float waitBeforeTransparent = 0.5f;
    EaseSelection fadeEase{engine::Ease::OutQuad};
    /// The refusal shake: vibrato, strength (world units) and seconds.
    std::int32_t alreadyInjectedShakeVibrato = 100;
    float alreadyInjectedShakeStr = 0.001f;
    float alreadyInjectedShakeDuration = 0.1f;

    /// The mutant meets side `second` (a single gate has one side): inject its option or shake.
    void CollidedWithPlayer(bool second = false);
    /// Tints each syringe's liquid with the option's animal colour, as the request texts keep it.
    void ChangeSyringeLiqColor(InjectionOption injectionOption, const std::vector<Syringe*>& syringes);
    /// Plays every syringe at once; the last one changes the part (`injectStartedCallback`), lets the
    /// run continue, and fades the gate waitBeforeTransparent after it ends.
    void InjectSyringes(const std::vector<Syringe*>& syringes, std::function<void()> injectStartedCallback);
    /// Turns the gate see-through: every material and caption under the gate's root fades to a
    /// fadeDivider-th of its alpha, which the renderer then draws blended; no material is swapped.
    void Fade();
    /// The gate has reacted (injected or shaken).
    bool Collided() const { return _collided; }

    /// The syringes of side `second`, its option and its picture.
    virtual const std::vector<Syringe*>& GetSyringes(bool second = false) const;
    virtual InjectionOption GetInjectedOption(bool second = false) const;
    virtual engine::SpriteRenderer* GetGateSprite(bool second = false) const;

    void Awake() override;
    void Start() override;

    /// Stores `option` as this gate's (first) side's option and shows it.
    void SetInjectionOptions(InjectionOption option);
    const GateOptions& FirstGateOptions() const { return firstGateOptions; }
    void SetFirstGateOptions(GateOptions options) { firstGateOptions = options; }

    /// The caption that names `part`: "ARMS", "HEAD" or "LEGS".
    static std::string CaptionOf(Parts part);
    /// The resource path of the picture of `option` ("GateSprites/Shark_Legs") without usePartText.
    static std::string SpritePath(InjectionOption option);
    /// The sheet of animal icons used with usePartText; sprite i is the animal numbered i.
    static constexpr const char* headIconsPath = "GateSprites/Head_Icons";

protected:
    /// Picture, alpha, scale and caption of one side. A missing picture is logged and left empty.
    void SetSprite(GateOptions& gateOption, InjectionOption option);

    /// Tints the syringes of every side with that side's animal.
    virtual void SetSyringes();
    /// The gate's root: its node's parent.
    engine::Transform& Root() const;

    GateOptions firstGateOptions;
    std::vector<Syringe*> _syringes;
    bool _collided = false;
};
