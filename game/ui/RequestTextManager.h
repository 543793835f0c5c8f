#pragma once
// Hands floating request texts out from its pool, places them under the interface root, tracks the
// ones handed out (closing them by content or all at once), and keeps the colour of each animal
// that the gates tint their syringes with.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"
#include "game/levels/InjectionOption.h"
#include "game/runtime/Singleton.h"

class Pooler;
class RequestText;

class RequestTextManager : public Singleton<RequestTextManager> {
public:
    /// One row of the colour table.
    struct MutantAnimalColorInfo {
        MutantAnimals mutantAnimal = MutantAnimals::Human;
        engine::Color color{1.0f};
    };

    /// The colour of each animal (every animal a gate can inject needs a row).
    std::vector<MutantAnimalColorInfo> mutantAnimalColorInfos;
    /// Colours the random form of CreateText picks from.
    std::vector<engine::Color> randomColors;

    /// Shows `text` in `textColor` (white when absent) on a widget from the pool and returns its
    /// animation (RequestText::PlayText). With `closeIfHasSameText` a listed widget showing the same
    /// text is hidden at once first.
    static engine::Sequence CreateText(const std::string& text, std::optional<engine::Color> textColor,
                                       float tweenDuration, float stayDuration, float fontSize, float playY,
                                       bool underlay, bool closeIfHasSameText);
    /// The same in a colour drawn at random from `textRandomColors` (nullptr: randomColors), its
    /// alpha replaced by `colorA`.
    static engine::Sequence CreateText(const std::string& text, float tweenDuration, float stayDuration, float fontSize,
                                       float playY, bool underlay, const std::vector<engine::Color>* textRandomColors,
                                       float colorA, bool closeIfHasSameText);
    /// Closes, animated, every listed widget and empties the list.
    static void CloseAllReqTexts();
    /// Closes the first listed widget showing exactly `text` and takes it off the list.
    static void CloseSpecificText(const std::string& text, bool instant);
    /// The playY that centres a text over `world` as the main camera sees it (0, the middle, without
    /// a camera or a canvas).
    static float PlayYOver(engine::Vector3 world);
    /// The colour row of `mutantAnimals`; an animal without a row is a set-up error.
    static engine::Color GetMutantAnimalColor(MutantAnimals mutantAnimals);

    void Awake() override;

private:
    static RequestTextManager& Manager();
    RequestText& GetReqText();

    engine::Weak<Pooler> _requestTextPooler;
    /// Every widget handed out since the scene load, in order (one handed out twice is listed twice).
    std::vector<engine::Weak<RequestText>> _requestTexts;
};
