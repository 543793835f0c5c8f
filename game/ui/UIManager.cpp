/*
 * Drives the interface by switching between four panels, of which ShowPanel leaves at most one
 * active. Start uncovers the screen with a fade and opens the menu when it ends; from then on the
 * buttons pass the player's choices to GameManager, whose success and failure events bring up the
 * end panels. Static functions find the scene's manager through Instance, set in Awake. Apart from
 * the panels, OpenClose switches single elements by name, using the list cached in `childs`.
 */
#include "game/ui/UIManager.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UIText.h"
#include "game/flow/GameManager.h"
#include "game/runtime/GameSound.h"
#include "game/runtime/extensions/TweenExtensions.h"

using namespace engine;

Weak<UIManager> UIManager::Instance;

// Awake leaves the manager's own node out, while a refresh through OpenClose takes it in, so the
// manager's own object can be found by name only after such a refresh.
void UIManager::FillChilds(bool includeSelf) {
    childs.clear();
    UINode* own = gameObject().GetComponent<UINode>();
    for (UINode* node : gameObject().GetComponentsInChildren<UINode>(true))
        if (includeSelf || node != own) childs.emplace_back(node);
}

void UIManager::Awake() {
    Instance = this;
    FillChilds(false);
}

void UIManager::Start() {
    if (UIImage* fade = fadeImage.Get()) fade->color.a = 1.0f;
    // The panels are hidden while the fade image still covers the screen, and the menu is
    // activated only once the fade completes.
    HideAllPanel();
    DoFade(false).OnComplete([this] { ShowPanel(menuPanel); });
    if (UIText* label = levelText.Get()) label->text = "level " + std::to_string(GameManager::CurrentLevelCount());
    // Without a GameManager the screen still starts, but no end panel will open by itself; the
    // buttons throw through Manager() instead.
    if (GameManager* gm = GameManager::instance.Get()) {
        gm->onGameFailed.AddListener([this] { Fail(); });
        gm->onGameSuccess.AddListener([this] { Success(); });
    }
}

namespace {
GameManager& Manager() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) throw std::runtime_error("UIManager: the scene has no GameManager");
    return *gm;
}
} // namespace

// Start activates the menu panel when its fade completes, so this stays false while that fade
// runs.
bool UIManager::MenuShows() {
    UIManager* ui = Instance.Get();
    return ui && ui->menuPanel && ui->menuPanel->ActiveSelf() && engine::Time::FrameCount() > 0 &&
           GameManager::gameStatus == GameManager::GameStatus::Menu;
}

void UIManager::ReplayPlayPress(engine::InputState& input, long framesRun, long releaseFrame) {
    if (framesRun != releaseFrame - 1 && framesRun != releaseFrame) return;
    UIManager* ui = Instance.Get();
    engine::UIButton* play = ui && ui->menuPanel ? ui->menuPanel->GetComponentInChildren<engine::UIButton>() : nullptr;
    engine::UINode* node = play ? play->GetComponent<engine::UINode>() : nullptr;
    // Where the button is not up, the press lands on nothing, as a player's would.
    const engine::Vector2 at = node ? node->ScreenRect().Center() : engine::Vector2(-1.0f);
    // With releaseFrame 10 the pointer goes down at framesRun 9 and up at 10. With releaseFrame 0
    // there is no earlier frame, so both happen in the same call, down first.
    if (framesRun == releaseFrame - 1 || releaseFrame == 0) input.PointerDown(at);
    if (framesRun == releaseFrame) input.PointerUp(at);
}

void UIManager::StartGameButton() {
    // Comes first, so that without a GameManager the throw leaves the menu panel up and no click
    // is heard.
    Manager().StartGame();
    GameSound::Play("button");
    ShowPanel(gamePanel);
}

void UIManager::RestartLevelButton() {
    GameSound::Play("button");
    Manager().RestartLevel();
}

void UIManager::NextLevelButton() {
    GameSound::Play("button");
    Manager().NextLevel();
}

void UIManager::Success() {
    if (ParticleSystem* c = confetti.Get()) c->Play();
    ShowPanel(successPanel);
}

void UIManager::Fail() { ShowPanel(failPanel); }

void UIManager::ShowFailReason(const std::string& line) {
    if (UIManager* ui = Instance.Get())
        if (UIText* text = ui->failReasonText.Get()) text->text = line;
}

void UIManager::ShowResult(const std::string& line) {
    if (UIManager* ui = Instance.Get())
        if (UIText* text = ui->resultText.Get()) text->text = line;
}

// An unset panel still hides the others, leaving none showing.
void UIManager::ShowPanel(const Weak<GameObject>& panel) {
    HideAllPanel();
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

void UIManager::HideAllPanel() {
    for (const Weak<GameObject>* p : {&menuPanel, &gamePanel, &failPanel, &successPanel})
        if (GameObject* go = p->Get()) go->SetActive(false);
}

// With fadeIn the image goes from clear to opaque and covers the screen; without it, from opaque
// to clear. The start alpha is set at once, so the fade doesn't depend on what an earlier one
// left. The tween is returned so that the caller can attach what follows, as Start does with the
// menu.
Tween UIManager::DoFade(bool fadeIn) {
    UIImage* fade = fadeImage.Get();
    if (!fade) throw std::runtime_error("UIManager: fadeImage is not set");
    fade->color.a = fadeIn ? 0.0f : 1.0f;
    // The callbacks hold the image weakly: if it goes while the tween runs, the getter gives a
    // zero colour and the setter does nothing.
    Weak<UIImage> image(fade);
    Tween t = Tweens::FadeTo(
        *fade, [image] { return image ? image->color : Color(0.0f); },
        [image](Color c) {
            if (UIImage* i = image.Get()) i->color = c;
        },
        fadeIn ? 1.0f : 0.0f, fadeDuration);
    return VornTemplate::Extensions::TweenExtensions::SetEase(t, fadeEase);
}

void UIManager::OpenClose(const std::string& name, bool status, bool updateChildsList) {
    UIManager* manager = Instance.Get();
    if (!manager) return;
    // Elements added since the last fill are found only with this refresh; entries whose node is
    // gone are skipped below.
    if (updateChildsList) manager->FillChilds(true);
    for (const Weak<UINode>& node : manager->childs) {
        // The name must match exactly, and only the first match is switched, so elements sharing a
        // name can't be told apart here.
        if (UINode* n = node.Get(); n && n->gameObject().Name() == name) {
            n->gameObject().SetActive(status);
            return;
        }
    }
    Log::Write("ui manager couldn't find = <color=green>" + name + "</color>");
}
