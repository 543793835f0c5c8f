#pragma once
// The player's sound settings: sound on or off, music on or off, vibration on or off, each kept in
// the store under a key of its own (1 on, 0 off; on until set) and applied to the engine's audio at
// each scene load and each change. The menu's settings button opens the panel; each of its toggles
// flips one setting and shows it on its caption. A stored value that is neither 0 nor 1 is set aside
// under "<key>_set_aside" and logged, and the setting reads on.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class GameObject;
class UIText;
} // namespace engine

class SoundSettings : public engine::Component {
public:
    enum class Setting { Sound, Music, Vibration };
    static constexpr std::array<Setting, 3> all = {Setting::Sound, Setting::Music, Setting::Vibration};

    /// The store key of a setting ("sound_on", "music_on", "vibration_on").
    static std::string Key(Setting setting);
    /// The stored setting; on where nothing (or nothing readable) is stored.
    static bool IsOn(Setting setting);
    /// Sends every stored setting to the engine's audio.
    static void Apply();

    /// The panel the settings button opens (its toggles below it).
    engine::Weak<engine::GameObject> panel;
    /// The toggles' captions, in the order of `all`.
    std::array<engine::Weak<engine::UIText>, 3> captions;

    void Awake() override;
    void Open();
    void Close();
    /// Flips the setting, keeps it and applies it.
    void Toggle(Setting setting);

private:
    void ShowCaptions();
};
