#pragma once
// The audio service of an engine: the sound bank and the mixer, and what the game asks of them (a
// sound by name, the music by song, buses on or off, a vibration). It plays only while an output
// listens (a device opened by the platform, or a WAV capture); with none it is the silent backend and
// every request costs nothing. The bank loads on a worker thread, after the first frame, or at once,
// as the program chooses: a sound asked for before it is ready is not heard.
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/EngineModule.h"

namespace engine {

/// How a sound is played: see SoundPlay.
struct SoundOptions {
    float gain = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    int priority = 0;
    bool ducks = false;
};

class AudioModule : public EngineModule {
public:
    enum class LoadMode {
        Now,             // before Load returns: a capture's every run the same
        AfterFirstFrame, // on the game's thread, one sound or song a frame once the first frame is out (the browser)
        Thread,          // on a worker thread from the start (the desktop)
    };

    explicit AudioModule(int voiceLimit = 16) : _mixer(voiceLimit) {}
    ~AudioModule() override;

    /// Starts loading the named sounds and songs of `root` (see SoundBank::Load).
    void Load(std::filesystem::path root, std::vector<std::string> sounds, std::vector<std::string> songs,
              LoadMode mode);
    /// The bank once loaded, else nullptr.
    const SoundBank* Bank() const { return _bank ? &*_bank : nullptr; }

    /// An output now renders the mixer (true) or none does (false: requests are dropped).
    void SetListening(bool listening);
    bool Listening() const { return _listening; }
    /// The mixer, for the output that renders it.
    Mixer& GetMixer() { return _mixer; }

    /// Starts the bank's sound `name` on the sound bus; nothing while no output listens, before the
    /// bank is loaded, or for a name it does not hold (its problem line was logged at load).
    void Play(std::string_view name, const SoundOptions& options = {});
    /// The song that plays looped from now (from its start when it changes); "" for none.
    void PlayMusic(std::string_view song);
    /// A bus on (its full gain) or off (silent), reached in 20 ms; kept for an output that starts later.
    void SetBusOn(Bus bus, bool on);
    bool BusOn(Bus bus) const { return _busOn[static_cast<int>(bus)]; }
    /// Where vibrations go (the browser's Vibration API); none: nothing vibrates.
    void SetVibrator(std::function<void(int milliseconds)> vibrator) { _vibrator = std::move(vibrator); }
    /// Whether the player lets the game vibrate (on by default).
    void SetVibrationOn(bool on) { _vibrationOn = on; }
    bool VibrationOn() const { return _vibrationOn; }
    /// A pulse of `milliseconds`, where the platform can and the player lets it.
    void Vibrate(int milliseconds);

    /// Takes in the bank once the worker has made it.
    void Advance(float deltaTime, float unscaledDeltaTime) override;
    /// Loads over frames, after the first (LoadMode::AfterFirstFrame).
    void Render() override;

private:
    void Adopt(SoundBank bank);
    void StartMusic();

    Mixer _mixer;
    std::optional<SoundBank> _bank;
    std::future<SoundBank> _loading;
    // Loading over frames, one sound or song a frame.
    std::optional<SoundBank> _loadingHere;
    int _framesRendered = 0;
    bool _listening = false;
    std::string _song;
    bool _busOn[2] = {true, true};
    bool _vibrationOn = true;
    std::function<void(int)> _vibrator;
};

/// The current engine's audio, for game code; every call does nothing where the engine has none.
class Audio {
public:
    /// AudioModule::Play, PlayMusic, SetBusOn, SetVibrationOn and Vibrate of the current engine's module.
    static void Play(std::string_view name, const SoundOptions& options = {});
    static void PlayMusic(std::string_view song);
    static void SetBusOn(Bus bus, bool on);
    static void SetVibrationOn(bool on);
    static void Vibrate(int milliseconds);
};

} // namespace engine
