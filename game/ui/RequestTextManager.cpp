/*
 * Both CreateText forms can first hide a widget with the same text, then take one through
 * GetReqText and hand it to PlayText, whose animation they return. GetReqText appends what it
 * hands out to _requestTexts, the list the closing functions search or empty. The static functions
 * reach the instance through Manager(), so calling one without an instance throws a DataError.
 */
#include "game/ui/RequestTextManager.h"

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/DataReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UIText.h"
#include "game/runtime/Pooler.h"
#include "game/ui/RequestText.h"
#include "game/ui/UIManager.h"

// A pool that can't be found is not reported here but by GetReqText, when the first text is asked
// for.
void RequestTextManager::Awake() {
    Singleton<RequestTextManager>::Awake();
    _requestTextPooler = gameObject().GetComponentInChildren<Pooler>(true);
}

// Turns a null instance into a DataError, so callers use the reference unchecked.
RequestTextManager& RequestTextManager::Manager() {
    RequestTextManager* manager = Instance();
    if (!manager) throw engine::DataError("RequestTextManager", "Instance", "the application is quitting");
    return *manager;
}

// Each link is checked in turn (pool, widget on the template, interface root), and the DataError
// names the object and setting to mend.
RequestText& RequestTextManager::GetReqText() {
    Pooler* pooler = _requestTextPooler.Get();
    if (!pooler)
        throw engine::DataError(gameObject().Name(), "RequestTextManager._requestTextPooler",
                                "no pool on the manager or below it");
    engine::GameObject* copy = pooler->GetObject(true, false);
    RequestText* widget = copy->GetComponent<RequestText>();
    if (!widget)
        throw engine::DataError(pooler->gameObject().Name(), "Pooler.objectToPool",
                                "the template holds no RequestText");
    _requestTexts.emplace_back(widget);
    UIManager* root = UIManager::Instance.Get();
    if (!root)
        throw engine::DataError(gameObject().Name(), "RequestTextManager",
                                "the scene has no UIManager to hold the texts");
    copy->transform().SetParent(&root->transform(), true);
    // Set after the reparenting, so the widget starts from its anchors whatever position an
    // earlier showing left; PlayText then gets its height as playY.
    if (auto* node = copy->GetComponent<engine::UINode>()) node->anchoredPosition = {0.0f, 0.0f};
    // A reused copy may still carry tweens from its last showing; left alive, they would work
    // against the animation PlayText starts.
    engine::Tweens::Kill(copy->transform(), false);
    return *widget;
}

engine::Sequence RequestTextManager::CreateText(const std::string& text, std::optional<engine::Color> textColor,
                                                float tweenDuration, float stayDuration, float fontSize, float playY,
                                                bool underlay, bool closeIfHasSameText) {
    RequestTextManager& m = Manager();
    // Closing comes before GetReqText lists the new widget, so the search can't pick the one about
    // to play.
    if (closeIfHasSameText) CloseSpecificText(text, true);
    return m.GetReqText().PlayText(text, textColor, tweenDuration, stayDuration, fontSize, playY, underlay);
}

engine::Sequence RequestTextManager::CreateText(const std::string& text, float tweenDuration, float stayDuration,
                                                float fontSize, float playY, bool underlay,
                                                const std::vector<engine::Color>* textRandomColors, float colorA,
                                                bool closeIfHasSameText) {
    RequestTextManager& m = Manager();
    if (closeIfHasSameText) CloseSpecificText(text, true);
    const std::vector<engine::Color>& colors = textRandomColors ? *textRandomColors : m.randomColors;
    // Checked before GetReqText, so an empty list takes no widget out of the pool.
    if (colors.empty())
        throw engine::DataError(m.gameObject().Name(),
                                textRandomColors ? "CreateText.textRandomColors" : "RequestTextManager.randomColors",
                                "holds no colour to pick from");
    RequestText& widget = m.GetReqText();
    // The index is used unchecked, so it must stay below the size: with 3 colours, 0, 1 or 2.
    engine::Color c = colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
    c.a = colorA;
    return widget.PlayText(text, c, tweenDuration, stayDuration, fontSize, playY, underlay);
}

void RequestTextManager::CloseSpecificText(const std::string& text, bool instant) {
    RequestTextManager& m = Manager();
    for (auto it = m._requestTexts.begin(); it != m._requestTexts.end(); ++it) {
        RequestText* widget = it->Get();
        if (widget && widget->textLabel() && widget->textLabel()->text == text) {
            // erase invalidates `it`, so the widget pointer is read beforehand and the function
            // returns without going on with the loop. Later entries with the same text stay listed
            // and open.
            m._requestTexts.erase(it);
            widget->Close(nullptr, instant);
            return;
        }
    }
}

void RequestTextManager::CloseAllReqTexts() {
    RequestTextManager& m = Manager();
    std::vector<engine::Weak<RequestText>> listed;
    // The list is swapped into a local first, so whatever a Close might do to _requestTexts can't
    // disturb the vector being walked. Entries whose widget is gone are skipped.
    listed.swap(m._requestTexts);
    for (const engine::Weak<RequestText>& w : listed)
        if (RequestText* widget = w.Get()) widget->Close(nullptr, false);
}

float RequestTextManager::PlayYOver(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::Main();
    const engine::Canvas* canvas = Manager().GetComponentInParent<engine::Canvas>();
    if (!camera || !canvas || canvas->ScaleFactor() <= 0.0f) return 0.0f;
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // Pixels from the screen's middle are divided by the canvas scale to give canvas units: on a
    // screen 1920 high, a point at y 1440 with scale 2 gives (1440 - 960) / 2 = 240. The guard
    // above keeps a zero scale out of the division.
    return (screen.y - static_cast<float>(engine::Screen::Height()) * 0.5f) / canvas->ScaleFactor();
}

// The first matching row wins, so a second row for the same animal has no effect.
engine::Color RequestTextManager::GetMutantAnimalColor(MutantAnimals mutantAnimals) {
    RequestTextManager& m = Manager();
    for (const MutantAnimalColorInfo& row : m.mutantAnimalColorInfos)
        if (row.mutantAnimal == mutantAnimals) return row.color;
    throw engine::DataError(m.gameObject().Name(), "RequestTextManager.mutantAnimalColorInfos",
                            "no colour row for " + std::string(engine::EnumName(mutantAnimals)));
}
