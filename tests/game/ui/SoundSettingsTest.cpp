// The menu's sound settings: the panel opens over the menu and takes its taps, each toggle flips and
// keeps its setting and the engine's audio follows, the settings hold across a reload, and an
// unreadable stored value is set aside.
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/audio/AudioModule.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/ui/SoundSettings.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

// Drives the menu's sound settings by taps at screen positions and compares three places that must
// agree: the captions, the stored values and the audio module's switches. The audio module belongs
// to the engine and outlives a scene load, while the settings component belongs to the scene, so
// Reload loads the scene and fetches that component again. The tests use Reload to show that the
// stored values, not what the audio module happened to hold, decide the state after a load.
class SoundSettingsTest : public testing_support::GameFixture {
protected:
    SoundSettingsTest() {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        Screen::SetSize(1080, 1920);
        engine->AddModule<TweenModule>();
        engine->AddModule<ParticlesModule>();
        // Added before the first load, because loading the scene applies the stored settings to
        // this module.
        audio = &engine->AddModule<AudioModule>();
        Reload();
    }
    void Reload() {
        engine->LoadSceneNow(content::RegisterGameScene());
        StepSeconds(0.8f); // the menu, faded in
        settings = UIManager::Instance->menuPanel->GetComponent<SoundSettings>();
    }
    // Works in screen pixels, as taps do. The name must exist under the UI manager, as the result
    // of the search is used directly.
    Vector2 CentreOf(const std::string& name) const {
        Transform* t = UIManager::Instance->transform().FindDeep(name);
        return t->gameObject().GetComponent<UINode>()->ScreenRect().Center();
    }
    // The caption is a child of its toggle, so the tap point is the centre of the caption's
    // parent. Captions are indexed by the setting's enum value.
    Vector2 ToggleOf(SoundSettings::Setting s) const {
        const UIText* caption = settings->captions[static_cast<std::size_t>(s)].Get();
        return caption->transform().Parent()->gameObject().GetComponent<UINode>()->ScreenRect().Center();
    }
    std::string Caption(SoundSettings::Setting s) const {
        return settings->captions[static_cast<std::size_t>(s)]->text;
    }
    bool PanelUp() const { return settings->panel->ActiveSelf(); }

    AudioModule* audio = nullptr;
    SoundSettings* settings = nullptr;
};

using Setting = SoundSettings::Setting;

TEST_F(SoundSettingsTest, TheTogglesFlipTheirSettingsKeepThemAndTheAudioFollows) {
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(PanelUp());
    // Nothing is stored yet, so a setting without a stored value reads as on.
    for (Setting s : SoundSettings::all) EXPECT_TRUE(SoundSettings::IsOn(s));
    Tap(CentreOf("SettingsButton"));
    ASSERT_TRUE(PanelUp());
    EXPECT_EQ(Caption(Setting::Music), "MUSIC  ON");

    // The panel covers PLAY: a tap there starts nothing, and the toggle over it takes it.
    ASSERT_TRUE(UIManager::MenuShows());
    Tap(CentreOf("StartButton"));
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Menu);
    EXPECT_EQ(Caption(Setting::Vibration), "VIBRATION  OFF");
    Tap(ToggleOf(Setting::Music));
    EXPECT_EQ(Caption(Setting::Sound), "SOUND  ON");
    EXPECT_EQ(Caption(Setting::Music), "MUSIC  OFF");
    EXPECT_EQ(Caption(Setting::Vibration), "VIBRATION  OFF");
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Store::GetInt("music_on", -1), 0);
    EXPECT_EQ(Store::GetInt("vibration_on", -1), 0);
    // Sound was never flipped, so its key stays absent: a flip writes its own setting and leaves
    // the others alone.
    EXPECT_FALSE(Store::HasKey("sound_on"));
    EXPECT_TRUE(audio->BusOn(Bus::Sound));
    EXPECT_FALSE(audio->BusOn(Bus::Music));
    EXPECT_FALSE(audio->VibrationOn());

    Tap(CentreOf("DoneButton"));
    EXPECT_FALSE(PanelUp());

    // Kept across a reload, and applied again at it.
    audio->SetBusOn(Bus::Music, true);
    audio->SetVibrationOn(true);
    // Music and vibration were just switched on directly in the audio module while the store still
    // holds 0 for both. Finding them off after this load therefore proves that the load applied
    // the stored values.
    Reload();
    EXPECT_FALSE(audio->BusOn(Bus::Music));
    EXPECT_FALSE(audio->VibrationOn());
    EXPECT_EQ(Caption(Setting::Music), "MUSIC  OFF");
    Tap(CentreOf("SettingsButton"));
    Tap(ToggleOf(Setting::Music));
    EXPECT_TRUE(audio->BusOn(Bus::Music));
    EXPECT_EQ(Store::GetInt("music_on", -1), 1);
    Tap(CentreOf("DoneButton"));
    Tap(CentreOf("StartButton"));
    // The same tap that flipped vibration while the panel was up now reaches PLAY, so closing the
    // panel also gives the menu its taps back.
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Play);
}

TEST_F(SoundSettingsTest, AnUnreadableStoredSettingIsSetAsideAndReadsOn) {
    Store::SetInt("sound_on", 7);
    // A valid 0 beside the bad 7 shows that setting one value aside leaves the other setting as
    // stored.
    Store::SetInt("music_on", 0);
    Reload();
    EXPECT_TRUE(log.Contains("store: sound_on holds 7, not 0 (off) or 1 (on); set aside as sound_on_set_aside"));
    // The odd value moves to a second key and the original key is removed, so sound reads on just
    // as if it had never been stored.
    EXPECT_EQ(Store::GetInt("sound_on_set_aside"), 7);
    EXPECT_FALSE(Store::HasKey("sound_on"));
    EXPECT_TRUE(audio->BusOn(Bus::Sound));
    EXPECT_FALSE(audio->BusOn(Bus::Music));
}

} // namespace
