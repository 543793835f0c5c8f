#pragma once
// The game's screen: four panels (menu, game, fail, success), the full-screen fade, the level label
// and the confetti. It fades in at each scene load, shows the menu, and switches panels as play
// starts and ends; its three button handlers start, restart and advance the level.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/tween/Tween.h"
#include "game/runtime/EaseSelection.h"

namespace engine {
class GameObject;
class InputState;
class UIImage;
class UINode;
class UIText;
class ParticleSystem;
} // namespace engine

class UIManager : public engine::Component {
public:
    /// The manager of the loaded scene.
    static engine::Weak<UIManager> Instance;

    /// Every interface node below the manager, inactive ones included, for lookups by name.
    std::vector<engine::Weak<engine::UINode>> childs;
    engine::Weak<engine::UIImage> fadeImage;
    /// Seconds.
    float fadeDuration = 0.0f;
    EaseSelection fadeEase{engine::Ease::Linear};
    engine::Weak<engine::GameObject> menuPanel;
    engine::Weak<engine::UIText> levelText;
    engine::Weak<engine::GameObject> gamePanel;
    engine::Weak<engine::GameObject> failPanel;
    engine::Weak<engine::GameObject> successPanel;
    engine::Weak<engine::ParticleSystem> confetti;
    /// The line under the fail panel's title that says why the attempt failed (optional).
    engine::Weak<engine::UIText> failReasonText;
    /// The line under the success panel's title with the multiplier reached and the best (optional).
    engine::Weak<engine::UIText> resultText;

    /// The menu panel of the loaded scene is up and the game waits in its menu, after at least one
    /// frame: PLAY can be pressed. Scripted attempts press it at this first moment, so that a replay
    /// starts on the same frame as the attempt it replays.
    static bool MenuShows();
    /// A recorded press of PLAY given again, as a finger gives it: before each frame, with the frames
    /// run since the level loaded, down on the menu's PLAY button the frame before `releaseFrame` and
    /// up in it, so that the button starts play in that frame as it did for the player.
    static void ReplayPlayPress(engine::InputState& input, long framesRun, long releaseFrame);

    void StartGameButton();
    void RestartLevelButton();
    void NextLevelButton();

    /// Writes why the attempt failed under the fail panel's title.
    static void ShowFailReason(const std::string& line);
    /// Writes the attempt's result under the success panel's title.
    static void ShowResult(const std::string& line);

    /// Activates or deactivates the first interface element of that name below the manager.
    static void OpenClose(const std::string& name, bool status, bool updateChildsList = false);

    void Awake() override;
    void Start() override;

private:
    void Success();
    void Fail();
    void ShowPanel(const engine::Weak<engine::GameObject>& panel);
    void HideAllPanel();
    engine::Tween DoFade(bool fadeIn);
    void FillChilds(bool includeSelf);
};
