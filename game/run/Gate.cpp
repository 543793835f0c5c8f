/*
 * Takes a gate from dressing to fade. SetInjectionOptions stores the option and shows its picture,
 * Awake gathers the syringes under the root and Start tints them, so the option has to be in place
 * before Start. A hit goes through CollidedWithPlayer, which either shakes the root or slows the
 * rig through the Shuffler and plays the syringes; the last syringe's callback changes the
 * mutant's part, and Fade follows after a wait. The delayed steps hold weak references, since the
 * gate or the rig may be gone by then.
 */
#include "game/run/Gate.h"

#include <cctype>
#include <exception>
#include <optional>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/mutant/Mutant.h"
#include "game/run/Shuffler.h"
#include "game/run/Syringe.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/extensions/ColorExtensions.h"
#include "game/runtime/extensions/TweenExtensions.h"
#include "game/ui/RequestTextManager.h"

using VornTemplate::Extensions::ColorExtensions;
using VornTemplate::Extensions::TweenExtensions;

std::string Gate::CaptionOf(Parts part) {
    std::string caption(engine::EnumName(part));
    // toupper is undefined for negative values, which a plain char can hold, hence the detour
    // through unsigned char.
    for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return caption;
}

std::string Gate::SpritePath(InjectionOption option) {
    return "GateSprites/" + std::string(engine::EnumName(option.mutantAnimal())) + "_" +
           std::string(engine::EnumName(option.part()));
}

// Leaves the syringes' tint alone: a change of option after Start needs ChangeSyringeLiqColor as
// well.
void Gate::SetInjectionOptions(InjectionOption option) {
    firstGateOptions.injectionOption = option;
    SetSprite(firstGateOptions, option);
}

void Gate::SetSprite(GateOptions& gateOption, InjectionOption option) {
    // Stays null when loading fails and is still assigned below, so the side does not keep the
    // picture of an earlier option.
    std::shared_ptr<const engine::Sprite> picture;
    std::string where = usePartText ? headIconsPath : SpritePath(option);
    try {
        if (usePartText) {
            auto sheet = engine::Resources::LoadAllSprites(headIconsPath);
            // The enum value is the sprite's index: a sheet of 4 serves 0 to 3, while 4 is logged
            // and leaves the picture empty.
            auto index = static_cast<size_t>(option.mutantAnimal());
            if (index < sheet.size()) picture = sheet[index];
            else
                engine::Log::Write(gameObject().Name() + ": " + where + " has no sprite " + std::to_string(index) +
                                   " for " + std::string(engine::EnumName(option.mutantAnimal())));
        } else {
            picture = engine::Resources::LoadSprite(where);
        }
    } catch (const std::exception& e) {
        engine::Log::Write(gameObject().Name() + ": no gate picture: " + e.what());
    }

    if (gateOption.animalSprite) {
        gateOption.animalSprite->SetSprite(picture);
        engine::Color tint = gateOption.animalSprite->GetColor();
        tint.a = iconAlpha;
        gateOption.animalSprite->SetColor(tint);
    }
    if (!usePartText) {
        if (gateOption.partText) gateOption.partText->SetEnabled(false);
        if (gateOption.animalSprite) gateOption.animalSprite->transform().SetLocalScale(engine::Vector3(0.075f));
        return;
    }
    if (gateOption.partText) gateOption.partText->SetText(CaptionOf(option.part()));
}

engine::Transform& Gate::Root() const {
    engine::Transform* parent = transform().Parent();
    return parent ? *parent : transform();
}

void Gate::Awake() {
    _syringes.clear();
    // Syringes that are inactive at this moment are left out of the list.
    for (Syringe* s : Root().gameObject().GetComponentsInChildren<Syringe>(/*includeInactive=*/false))
        _syringes.push_back(s);
}

void Gate::Start() { SetSyringes(); }

void Gate::SetSyringes() {
    if (_syringes.empty()) throw engine::DataError(gameObject().Name(), "Gate._syringes", "the gate holds no syringe");
    ChangeSyringeLiqColor(firstGateOptions.injectionOption, _syringes);
}

const std::vector<Syringe*>& Gate::GetSyringes(bool) const { return _syringes; }
InjectionOption Gate::GetInjectedOption(bool) const { return firstGateOptions.injectionOption; }
engine::SpriteRenderer* Gate::GetGateSprite(bool) const { return firstGateOptions.animalSprite; }

void Gate::ChangeSyringeLiqColor(InjectionOption injectionOption, const std::vector<Syringe*>& syringes) {
    engine::Color color = RequestTextManager::GetMutantAnimalColor(injectionOption.mutantAnimal());
    for (Syringe* s : syringes) s->ChangeLiqColor(color);
}

namespace {

std::string OptionName(InjectionOption option) {
    return std::string(engine::EnumName(option.part())) + ":" + std::string(engine::EnumName(option.mutantAnimal()));
}

// The animal the mutant's slot of `part` shows.
std::optional<MutantAnimals> Shown(const Mutant& mutant, Parts part) {
    for (const Mutant::PartInfo& slot : mutant.PartInfosList())
        if (slot.injectionOption.part() == part) return slot.injectionOption.mutantAnimal();
    return std::nullopt;
}

} // namespace

void Gate::CollidedWithPlayer(bool second) {
    if (_collided) return;
    // Set before the checks below, so a refusal uses the gate up just as an injection does, and
    // the other side of a double gate can no longer react.
    _collided = true;
    Shuffler* shuffler = Shuffler::Instance.Get();
    Mutant* mutant = shuffler ? shuffler->PlayerMutant() : nullptr;
    if (!mutant) throw engine::DataError(gameObject().Name(), "Gate", "meets no player's mutant on the rig");
    const InjectionOption option = GetInjectedOption(second);
    if (!mutant->CanInject(option)) {
        GameTrace::Write("gate", OptionName(option) + " refused");
        GameSound::Play("refuse");
        // The root is shaken rather than this node, so that everything shown under it moves as
        // one.
        engine::Tweens::ShakePosition(Root(), alreadyInjectedShakeDuration, engine::Vector3(alreadyInjectedShakeStr),
                                      alreadyInjectedShakeVibrato, 90.0f, /*fadeOut=*/true);
        return;
    }
    GameTrace::Write("gate", OptionName(option) + " injected");
    GameSound::Play("inject");
    // Has to precede the syringes: it records which bed the mutant belongs to, and
    // Shuffler::Continue later restores that status.
    shuffler->PrepareToInject();
    engine::Weak<Gate> self(this);
    InjectSyringes(GetSyringes(second), [self, second] {
        // The injection starts after the hit, so the gate and the rig are looked up again; if
        // either is gone, the part stays as it is.
        Gate* gate = self.Get();
        Shuffler* s = Shuffler::Instance.Get();
        if (!gate || !s || !s->PlayerMutant()) return;
        Mutant& body = *s->PlayerMutant();
        const InjectionOption option = gate->GetInjectedOption(second);
        // Read before and after ChangePart, since an injection need not change the animal: Shark
        // legs given to a mutant that already shows Shark legs count as no transformation.
        std::optional<MutantAnimals> before = Shown(body, option.part());
        body.ChangePart(option, /*evolve=*/true);
        std::optional<MutantAnimals> after = Shown(body, option.part());
        if (before && after && *before != *after) {
            GameTrace::Write("transform", std::string(engine::EnumName(option.part())) + " " +
                                              std::string(engine::EnumName(*before)) + " " +
                                              std::string(engine::EnumName(*after)));
            GameSound::Play("transform");
        }
    });
    // The picture starts to vanish right away, reaching alpha 0 in 0.25 s, while the rest of the
    // gate waits for Fade.
    if (engine::SpriteRenderer* picture = GetGateSprite(second)) {
        engine::Weak<engine::SpriteRenderer> weak(picture);
        engine::Tweens::ColorTo(
            picture->gameObject(), [weak] { return weak.Get() ? weak->GetColor() : engine::Color(0.0f); },
            [weak](engine::Color c) {
                if (auto* p = weak.Get()) p->SetColor(c);
            },
            ColorExtensions::WithA(picture->GetColor(), 0.0f), 0.25f);
    }
}

void Gate::InjectSyringes(const std::vector<Syringe*>& syringes, std::function<void()> injectStartedCallback) {
    engine::Weak<Gate> self(this);
    // With three syringes only index 2 is the last: its callback reaches the caller and its end
    // starts the wait, while the other two just play. An empty list calls nothing back and starts
    // no fade.
    for (size_t i = 0; i < syringes.size(); ++i) {
        const bool last = i + 1 == syringes.size();
        engine::Sequence seq = syringes[i]->Inject(last, [last, injectStartedCallback] {
            if (last && injectStartedCallback) injectStartedCallback();
        });
        if (last) {
            // Appended to the syringe's own sequence, so the wait counts from the end of its
            // animation, not from the hit.
            seq.AppendInterval(waitBeforeTransparent);
            seq.AppendCallback([self] {
                if (Gate* g = self.Get()) g->Fade();
            });
        }
    }
}

// Each target comes from the alpha at the time of the call: 0.8 with a divider of 4 ends at 0.2,
// and a second call after that would take it to 0.05. The divider must not be zero.
void Gate::Fade() {
    auto fadeMaterial = [this](engine::Renderer& r, const std::shared_ptr<engine::Material>& m) {
        std::weak_ptr<engine::Material> weak = m;
        engine::Tween t = engine::Tweens::ColorTo(
            r.gameObject(),
            [weak] {
                auto mm = weak.lock();
                return mm ? mm->GetColor() : engine::Color(0.0f);
            },
            [weak](engine::Color c) {
                if (auto mm = weak.lock()) mm->SetColor(c);
            },
            ColorExtensions::WithA(m->GetColor(), m->GetColor().a / fadeDivider), transparentDuration);
        TweenExtensions::SetEase(t, fadeEase);
    };
    for (engine::Renderer* r : Root().gameObject().GetComponentsInChildren<engine::Renderer>()) {
        // Captions are skipped because the loop below fades them through their own colour;
        // otherwise two tweens would work on one caption.
        if (dynamic_cast<engine::WorldText*>(r) || r->GetComponent<engine::WorldText>()) continue;
        for (const auto& m : r->Materials())
            if (m) fadeMaterial(*r, m);
    }
    for (engine::WorldText* text : Root().gameObject().GetComponentsInChildren<engine::WorldText>()) {
        engine::Weak<engine::WorldText> weak(text);
        engine::Tween t = engine::Tweens::ColorTo(
            text->gameObject(), [weak] { return weak.Get() ? weak->GetColor() : engine::Color(0.0f); },
            [weak](engine::Color c) {
                if (auto* w = weak.Get()) w->SetColor(c);
            },
            ColorExtensions::WithA(text->GetColor(), text->GetColor().a / fadeDivider), transparentDuration);
        TweenExtensions::SetEase(t, fadeEase);
    }
}
