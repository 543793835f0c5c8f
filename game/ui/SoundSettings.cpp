/*
 * The store holds the only copy of the settings: Toggle writes the flipped value, then Apply and
 * ShowCaptions read it back through IsOn for the audio and the texts. Any new way of changing a
 * setting must likewise write first, then call both.
 */
#include "game/ui/SoundSettings.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Store.h"
#include "engine/ui/UIText.h"
#include "game/runtime/GameSound.h"

namespace {

// Key builds the store keys from these words, so changing one would leave players' saved choices
// unread.
const char* NameOf(SoundSettings::Setting s) {
    switch (s) {
    case SoundSettings::Setting::Sound:
        return "sound";
    case SoundSettings::Setting::Music:
        return "music";
    case SoundSettings::Setting::Vibration:
        return "vibration";
    }
    return "";
}

} // namespace

std::string SoundSettings::Key(Setting setting) { return std::string(NameOf(setting)) + "_on"; }

bool SoundSettings::IsOn(Setting setting) {
    const std::string key = Key(setting);
    if (!engine::Store::HasKey(key)) return true;
    const std::int32_t stored = engine::Store::GetInt(key);
    if (stored == 0 || stored == 1) return stored == 1;
    engine::Log::Write("store: " + key + " holds " + std::to_string(stored) + ", not 0 (off) or 1 (on); set aside as " +
                       key + "_set_aside");
    // With 7 under "music_on", the value moves to "music_on_set_aside"; the key is then free, so
    // later calls take the early return and don't log again.
    engine::Store::Move(key, key + "_set_aside");
    return true;
}

void SoundSettings::Apply() {
    engine::Audio::SetBusOn(engine::Bus::Sound, IsOn(Setting::Sound));
    engine::Audio::SetBusOn(engine::Bus::Music, IsOn(Setting::Music));
    engine::Audio::SetVibrationOn(IsOn(Setting::Vibration));
}

void SoundSettings::Awake() {
    Apply();
    ShowCaptions();
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void SoundSettings::Open() {
    GameSound::Play("button");
    ShowCaptions();
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void SoundSettings::Close() {
    GameSound::Play("button");
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void SoundSettings::Toggle(Setting setting) {
    // An unset key reads as on, so the first toggle stores 0.
    engine::Store::SetInt(Key(setting), IsOn(setting) ? 0 : 1);
    // Must come before the click below, so that switching the sound on already lets that click be
    // heard.
    Apply();
    // Heard only when the sound is on, as the player would expect of a click.
    GameSound::Play("button");
    ShowCaptions();
}

void SoundSettings::ShowCaptions() {
    static constexpr const char* kCaptions[] = {"SOUND", "MUSIC", "VIBRATION"};
    // One index serves kCaptions, `all` and captions, so their orders must agree.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (engine::UIText* text = captions[i].Get())
            text->text = std::string(kCaptions[i]) + (IsOn(all[i]) ? "  ON" : "  OFF");
}
