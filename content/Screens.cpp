#include "content/Screens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/particles/Particles.h"
#include "engine/ui/UI.h"
#include "game/final/HealthBar.h"
#include "game/ui/DebugEndKeys.h"
#include "game/ui/HidesAtHandOver.h"
#include "game/ui/HidesOnShow.h"
#include "game/ui/RunDisplay.h"
#include "game/ui/SoundSettings.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace content {

namespace {

// The palette: bright, saturated, readable on a phone in daylight.
const Color kInk{0.08f, 0.07f, 0.16f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// These colours are shared beyond the buttons: kGo also fills the player's health bar and kRetry
// the enemy's, and every palette colour except kInk goes into the confetti.
const Color kGo{0.20f, 0.82f, 0.45f, 1.0f};
const Color kRetry{1.00f, 0.48f, 0.20f, 1.0f};
const Color kNext{0.22f, 0.58f, 1.00f, 1.0f};
const Color kGold{1.00f, 0.83f, 0.20f, 1.0f};

// Both anchors are the same point, so size is the node's full size and position its offset from
// that point of the parent. With the anchor {0.5, 1} a y of -330 lies 330 below the top edge; with
// {0.5, 0} a positive y counts up from the bottom.
UINode* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 position = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(Layers::NameToLayer("UI"));
    auto* node = go->AddComponent<UINode>();
    node->anchorMin = node->anchorMax = anchor;
    node->sizeDelta = size;
    node->anchoredPosition = position;
    return node;
}

UINode* Stretch(const std::string& name, Transform* parent) {
    UINode* node = Node(name, parent, {0, 0}, {0, 0});
    node->StretchToParent();
    return node;
}

UIText* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vector2 anchor,
              Vector2 position, Color color = kWhite) {
    // The box is 1000 wide whatever the parent, so a caption is not held in by a button of 620.
    // Its height follows the type: size 84 gives 134.4.
    UINode* node = Node(name, parent, anchor, {1000, size * 1.6f}, position);
    auto* label = node->gameObject().AddComponent<UIText>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    // A dark outline and a soft drop shadow keep white type readable over the bright road.
    label->material.outlineColor = Color(kInk.r, kInk.g, kInk.b, 0.9f);
    label->material.outlineWidth = 0.06f;
    label->material.underlayColor = Color(0.0f, 0.0f, 0.0f, 0.45f);
    return label;
}

UIButton* Button(const std::string& name, Transform* parent, const std::string& caption, Color color,
                 Vector2 position) {
    // Anchored to the bottom centre of the parent, so position.y is the height above the lower
    // edge.
    UINode* node = Node(name, parent, {0.5f, 0.0f}, {620, 190}, position);
    auto* image = node->gameObject().AddComponent<UIImage>();
    image->color = color;
    // Half the height of 190, which rounds the ends into full half circles.
    image->cornerRadius = 95.0f;
    auto* button = node->gameObject().AddComponent<UIButton>();
    UIText* text = Label("Text", &node->transform(), caption, 84.0f, {0.5f, 0.5f}, {0, 4});
    // The caption sits on the button's plain colour and needs no outline; the drop shadow from
    // Label stays.
    text->material.outlineWidth = 0.0f;
    return button;
}

GameObject* Panel(const std::string& name, Transform* parent) { return &Stretch(name, parent)->gameObject(); }

// The slider's node fills its parent, and the slider works on the Fill child through fillRect. The
// image ignores taps because the bar only shows a value.
UISlider* Slider(const std::string& name, Transform* parent, Color color) {
    UINode* node = Stretch(name, parent);
    UINode* fill = Stretch("Fill", &node->transform());
    auto* image = fill->gameObject().AddComponent<UIImage>();
    image->color = color;
    image->cornerRadius = 24.0f;
    image->raycastTarget = false;
    auto* slider = node->gameObject().AddComponent<UISlider>();
    slider->fillRect = fill;
    return slider;
}

// A fighter's bar across the top: a dark track, the pale trailing fill under the bright actual one.
HealthBar* FightBar(const std::string& name, Transform* parent, const std::string& caption, Color color, float y) {
    UINode* node = Node(name, parent, {0.5f, 1.0f}, {860, 64}, {0, y});
    auto* track = node->gameObject().AddComponent<UIImage>();
    track->color = Color(kInk.r, kInk.g, kInk.b, 0.75f);
    track->cornerRadius = 32.0f;
    track->raycastTarget = false;
    auto* bar = node->gameObject().AddComponent<HealthBar>();
    // The pale slider must be made before the actual one, or it would cover it.
    bar->dummySlider = Slider("Dummy", &node->transform(), Color(1.0f, 1.0f, 1.0f, 0.85f));
    bar->actualSlider = Slider("Actual", &node->transform(), color);
    bar->dummyFillDuration = 0.6f;
    bar->waitBeforeDummyFill = 0.15f;
    bar->minSliderValue = 0.0f;
    // Anchored to the bar's top edge and raised by 56, so the caption stands above the bar. Bars
    // stacked in one panel need room for it: the fight's two are 170 apart.
    Label("Caption", &node->transform(), caption, 52.0f, {0.5f, 1.0f}, {0, 56});
    return bar;
}

// The run's display along the top-left, above the road's horizon where only sky and backdrop lie:
// the level, a thin bar of the road to the arena, and a column of the body's three parts.
void RunDisplayOf(Transform* panel) {
    GameObject* root = &Node("RunDisplay", panel, {0.0f, 1.0f}, {0, 0})->gameObject();
    // The fight's bars take the top of the screen once the mutant is handed to the arena.
    root->AddComponent<HidesAtHandOver>();
    auto* display = root->AddComponent<RunDisplay>();
    UIText* level = Label("Level", &root->transform(), "LEVEL 1", 60.0f, {0.0f, 1.0f}, {250, -70});
    level->alignment = TextAlignment::Left;
    level->GetComponent<UINode>()->sizeDelta = {420, 100};
    display->levelText = level;

    UINode* bar = Node("Progress", &root->transform(), {0.0f, 1.0f}, {360, 28}, {260, -150});
    auto* track = bar->gameObject().AddComponent<UIImage>();
    track->color = Color(kInk.r, kInk.g, kInk.b, 0.55f);
    track->cornerRadius = 14.0f;
    track->raycastTarget = false;
    display->progress = Slider("Fill", &bar->transform(), kGo);
    display->progress->SetValue(0.0f);

    const Parts order[] = {Parts::Head, Parts::Arms, Parts::Legs};
    for (size_t i = 0; i < 3; ++i) {
        UINode* slot = Node(std::string(EnumName(order[i])), &root->transform(), {0.0f, 1.0f}, {150, 150},
                            {120, -270.0f - 170.0f * static_cast<float>(i)});
        auto* icon = slot->gameObject().AddComponent<UIImage>();
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        UINode* shadeNode = Stretch("Cut", &slot->transform());
        auto* shade = shadeNode->gameObject().AddComponent<UIImage>();
        shade->color = Color(0.18f, 0.18f, 0.24f, 0.72f);
        shade->cornerRadius = 75.0f; // round, as the icon's badge is
        shade->raycastTarget = false;
        shadeNode->gameObject().SetActive(false);
        display->slots[i] = {order[i], icon, shade};
    }
}

// A dimmed backdrop (light enough for the confetti behind it) with a title card, for the end panels.
// Returns the line under the title, which the attempt's end rewrites.
UIText* EndCard(Transform* panel, const std::string& title, const std::string& subtitle, Color accent, float dimAlpha) {
    auto* dim = Stretch("Dim", panel)->gameObject().AddComponent<UIImage>();
    dim->color = Color(kInk.r, kInk.g, kInk.b, dimAlpha);
    UINode* card = Node("Card", panel, {0.5f, 0.5f}, {900, 420}, {0, 260});
    auto* cardImage = card->gameObject().AddComponent<UIImage>();
    cardImage->color = accent;
    cardImage->cornerRadius = 60.0f;
    cardImage->raycastTarget = false;
    Label("Title", &card->transform(), title, 130.0f, {0.5f, 0.5f}, {0, 50});
    return Label("Sub", &card->transform(), subtitle, 68.0f, {0.5f, 0.5f}, {0, -110});
}

// The menu's settings: a small button at the top right that opens a panel of three toggles (sound,
// music, vibration) and DONE over a dimmed menu that takes every tap while it is up.
void SettingsOf(Transform* menu) {
    auto* settings = menu->gameObject().AddComponent<SoundSettings>();
    Weak<SoundSettings> weak(settings);
    UINode* open = Node("SettingsButton", menu, {1.0f, 1.0f}, {300, 120}, {-190, -110});
    auto* openImage = open->gameObject().AddComponent<UIImage>();
    openImage->color = Color(kInk.r, kInk.g, kInk.b, 0.6f);
    openImage->cornerRadius = 60.0f;
    Label("Text", &open->transform(), "SOUND", 54.0f, {0.5f, 0.5f}, {0, 2})->material.outlineWidth = 0.0f;
    open->gameObject().AddComponent<UIButton>()->AddListener([weak] {
        if (SoundSettings* s = weak.Get()) s->Open();
    });

    GameObject* panel = Panel("SettingsPanel", menu);
    Stretch("Dim", &panel->transform())->gameObject().AddComponent<UIImage>()->color =
        Color(kInk.r, kInk.g, kInk.b, 0.7f);
    UINode* card = Node("Card", &panel->transform(), {0.5f, 0.5f}, {820, 1180}, {0, 60});
    auto* cardImage = card->gameObject().AddComponent<UIImage>();
    cardImage->color = kNext;
    cardImage->cornerRadius = 60.0f;
    cardImage->raycastTarget = false;
    Label("Title", &card->transform(), "SETTINGS", 100.0f, {0.5f, 1.0f}, {0, -110});
    for (std::size_t i = 0; i < SoundSettings::all.size(); ++i) {
        const SoundSettings::Setting setting = SoundSettings::all[i];
        UIButton* toggle = Button("Toggle", &card->transform(), "", kInk, {0, 800.0f - 210.0f * static_cast<float>(i)});
        toggle->GetComponent<UINode>()->sizeDelta = {680, 170};
        toggle->AddListener([weak, setting] {
            if (SoundSettings* s = weak.Get()) s->Toggle(setting);
        });
        UIText* caption = toggle->gameObject().GetComponentInChildren<UIText>();
        caption->fontSize = 70.0f;
        settings->captions[i] = caption;
    }
    Button("DoneButton", &card->transform(), "DONE", kGo, {0, 150})->AddListener([weak] {
        if (SoundSettings* s = weak.Get()) s->Close();
    });
    settings->panel = panel;
}

ParticleSystem* Confetti(Transform* parent) {
    GameObject* go = GameObject::Create("Confetti", parent);
    go->transform().SetLocalPosition({0.0f, -0.6f, 3.0f});
    // This sets the world rotation while the position above is local, so the cone points up even
    // if the parent is tilted when the screens are built. Later turns of the parent carry it
    // along.
    go->transform().SetRotation(EulerToQuaternion({-90.0f, 0.0f, 0.0f})); // the cone opens upwards
    auto* fx = go->AddComponent<ParticleSystem>();
    // With no autoplay and no loop, the confetti waits to be played and then runs once.
    fx->playOnAwake = false;
    fx->looping = false;
    fx->duration = 0.4f;
    fx->rateOverTime = 0.0f;
    // The rate is zero, so these bursts are the only source: 90 pieces at once and 60 after 0.2
    // seconds, 150 in all. The duration of 0.4 has to stay longer than the second burst's time.
    fx->bursts = {{0.0f, 90}, {0.2f, 60}};
    fx->startLifetime = MinMaxValue(1.6f, 2.6f);
    fx->startSpeed = MinMaxValue(3.0f, 6.0f);
    fx->startSize = MinMaxValue(0.05f, 0.11f);
    fx->startRotation = MinMaxValue(0.0f, 360.0f);
    fx->startColorPalette = {kGold, kGo, kNext, kRetry, Color(1.0f, 0.3f, 0.55f, 1.0f), kWhite};
    fx->gravityModifier = 0.55f;
    fx->drag = 0.6f;
    fx->shape = EmitterShape::Cone;
    fx->shapeAngle = 35.0f;
    fx->shapeRadius = 0.3f;
    // Pieces already in the air keep their own path when the parent moves on.
    fx->simulationSpace = SimulationSpace::World;
    fx->endAlphaMultiplier = 0.0f;
    // Paper squares rather than soft dots.
    static const auto square = [] {
        auto s = std::make_shared<Sprite>();
        s->name = "ConfettiSquare";
        // Four by four pixels of four bytes make the 64, all at 255: opaque white, so the palette
        // colours show unchanged. The sprite is static, made once and shared by later calls.
        s->image = std::make_shared<Image>(4, 4, std::vector<std::uint8_t>(64, 255), "confetti square");
        s->rect = {0, 0, 4, 4};
        return std::shared_ptr<const Sprite>(s);
    }();
    fx->sprite = square;
    return fx;
}

} // namespace

UIImage* BuildCutHealFlash(Transform* uiRoot) {
    auto* flash = Stretch("CutHealImage", uiRoot)->gameObject().AddComponent<UIImage>();
    flash->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    flash->raycastTarget = false;
    // An edge flash: full at the screen's rim, fading to nothing well before the middle, so the
    // mutant, the fighters and the bars stay in sight while it flashes.
    static const auto vignette = [] {
        constexpr int size = 64;
        std::vector<std::uint8_t> rgba(size * size * 4, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Vector2 from((static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f,
                                   (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f);
                // 0 at the centre, 1 in the corners; clear inside the middle third's reach.
                const float r = glm::length(from) / std::sqrt(2.0f);
                const float a = std::pow(std::clamp((r - 0.3f) / 0.6f, 0.0f, 1.0f), 1.5f);
                rgba[static_cast<size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
            }
        auto s = std::make_shared<Sprite>();
        s->name = "EdgeFlash";
        s->image = std::make_shared<Image>(size, size, std::move(rgba), "edge flash");
        s->rect = {0, 0, size, size};
        return std::shared_ptr<const Sprite>(s);
    }();
    flash->sprite = vignette;
    return flash;
}

Screens BuildScreens(Transform* confettiParent) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->SetLayer(Layers::NameToLayer("UI"));
    canvasObject->AddComponent<UINode>()->StretchToParent();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    canvas->matchWidthOrHeight = 0.5f;
    auto* ui = canvasObject->AddComponent<UIManager>();
    canvasObject->AddComponent<DebugEndKeys>();
    Transform* root = &canvasObject->transform();
    Weak<UIManager> manager(ui);
    Screens screens;
    // First, so that every panel, the run's display and the fight's bars draw over it.
    screens.cutHealFlash = BuildCutHealFlash(root);

    // Menu: the level count above a big start button, at thumb height.
    GameObject* menu = Panel("MenuPanel", root);
    Label("Title", &menu->transform(), "CHIMERA", 170.0f, {0.5f, 1.0f}, {0, -330}, kGold);
    ui->levelText = Label("LevelText", &menu->transform(), "level 1", 88.0f, {0.5f, 1.0f}, {0, -520});
    // On the open road between the first gate and the beds: it covers neither the mutant on its
    // thrower nor the gates ahead.
    Button("StartButton", &menu->transform(), "PLAY", kGo, {0, 780})->AddListener([manager] {
        if (UIManager* m = manager.Get()) m->StartGameButton();
    });
    Label("Hint", &menu->transform(), "tap to toss your mutant", 56.0f, {0.5f, 0.0f}, {0, 630});
    // After PLAY, which stays the menu's first button.
    SettingsOf(&menu->transform());

    // Play: out of the way of the road.
    GameObject* game = Panel("GamePanel", root);
    UIText* runHint = Label("Hint", &game->transform(), "TAP!", 72.0f, {0.5f, 0.0f}, {0, 160});
    runHint->gameObject().AddComponent<HidesAtHandOver>();
    RunDisplayOf(&game->transform());

    // The fight's own screen, opened by the arena.
    GameObject* fight = Panel("FightScreen", root);
    screens.root = root;
    screens.fightScreen = &fight->transform();
    screens.playerHealth = FightBar("PlayerHealth", &fight->transform(), "YOU", kGo, -300.0f);
    screens.enemyHealth = FightBar("EnemyHealth", &fight->transform(), "ENEMY", kRetry, -470.0f);
    // Low, below the fighters' feet: the fight fills the middle of the screen.
    UINode* tapHint = Node("TapHint", &fight->transform(), {0.5f, 0.0f}, {800, 200}, {0, 150});
    screens.tapHint = &tapHint->transform();
    Label("Text", &tapHint->transform(), "TAP FAST!", 110.0f, {0.5f, 0.5f}, {0, 0}, kGold);
    fight->SetActive(false);
    // Added while the screen is closed, so that only its opening hides the run's hint.
    fight->AddComponent<HidesOnShow>()->replaced = {&runHint->gameObject()};

    GameObject* fail = Panel("FailPanel", root);
    ui->failReasonText = EndCard(&fail->transform(), "OOPS!", "level failed", kRetry, 0.55f);
    // Green, not the card's orange, so that the way on stands out.
    Button("RestartButton", &fail->transform(), "TRY AGAIN", kGo, {0, 420})->AddListener([manager] {
        if (UIManager* m = manager.Get()) m->RestartLevelButton();
    });

    GameObject* success = Panel("SuccessPanel", root);
    ui->resultText = EndCard(&success->transform(), "AWESOME!", "level complete", kNext, 0.2f);
    Button("NextButton", &success->transform(), "NEXT LEVEL", kGo, {0, 420})->AddListener([manager] {
        if (UIManager* m = manager.Get()) m->NextLevelButton();
    });

    // Last child, so it covers everything while it fades.
    auto* fade = Stretch("Fade", root)->gameObject().AddComponent<UIImage>();
    fade->color = kInk;
    fade->raycastTarget = false;

    ui->menuPanel = menu;
    ui->gamePanel = game;
    ui->failPanel = fail;
    ui->successPanel = success;
    ui->fadeImage = fade;
    ui->fadeDuration = 0.6f;
    ui->fadeEase = EaseSelection(Ease::InOutSine);
    ui->confetti = Confetti(confettiParent);
    return screens;
}

} // namespace content
