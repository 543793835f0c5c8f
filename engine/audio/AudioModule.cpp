/*
 * Loads a sound bank in one of three ways and turns requests by name into plays on the mixer. Each
 * way ends in Adopt, which stores the bank and starts the song already asked for. Requests reach
 * the mixer only while an output listens: the wanted song and the bus switches are remembered
 * until then, but a sound effect is dropped.
 */
#include "engine/audio/AudioModule.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The music keeps its voice whatever the effects do.
constexpr int kMusicPriority = 100;
// Music plays under the effects.
constexpr float kMusicGain = 0.45f;

// Looked up on each call; null without an engine or its audio module, which turns the static Audio
// calls into no-ops.
AudioModule* Current() { return Engine::HasCurrent() ? Engine::Current().GetModule<AudioModule>() : nullptr; }

} // namespace

AudioModule::~AudioModule() {
    // The future is invalid if no worker was started or its bank was already taken, and waiting on
    // it then would be undefined.
    if (_loading.valid()) _loading.wait();
}

void AudioModule::Load(std::filesystem::path root, std::vector<std::string> sounds, std::vector<std::string> songs,
                       LoadMode mode) {
    switch (mode) {
    case LoadMode::Now:
        Adopt(SoundBank::Load(root, sounds, songs));
        break;
    case LoadMode::AfterFirstFrame:
        _loadingHere.emplace(std::move(root), std::move(sounds), std::move(songs));
        break;
    case LoadMode::Thread:
        // The worker owns its arguments and touches no member; the bank crosses threads only
        // through the future.
        _loading =
            std::async(std::launch::async, [root = std::move(root), sounds = std::move(sounds),
                                            songs = std::move(songs)] { return SoundBank::Load(root, sounds, songs); });
        break;
    }
}

void AudioModule::Adopt(SoundBank bank) {
    _bank = std::move(bank);
    for (const std::string& problem : _bank->problems) Log::Write(problem);
    char line[96];
    std::snprintf(line, sizeof line, "audio: the sounds and songs took %.0f ms to synthesize", _bank->milliseconds);
    Log::Write(line);
    // Must come after `_bank` is set, since StartMusic returns without one.
    StartMusic();
}

void AudioModule::Advance(float, float) {
    // A zero wait polls without blocking the frame; get() then invalidates the future, so a bank
    // is adopted once.
    if (_loading.valid() && _loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Adopt(_loading.get());
}

void AudioModule::Render() {
    // Short-circuiting counts frames only while a load is pending: from 0, the first Render makes
    // 1 and returns, the second makes 2 and loads.
    if (!_loadingHere || ++_framesRendered < 2) return;
    if (_loadingHere->LoadNext()) return;
    SoundBank bank = std::move(*_loadingHere);
    _loadingHere.reset();
    Adopt(std::move(bank));
}

void AudioModule::Play(std::string_view name, const SoundOptions& o) {
    if (!_listening || !_bank) return;
    SoundPlay play;
    play.buffer = _bank->Sound(name);
    if (!play.buffer) return;
    play.gain = o.gain;
    play.pitch = o.pitch;
    play.pan = o.pan;
    play.priority = o.priority;
    play.ducks = o.ducks;
    _mixer.Play(play);
}

void AudioModule::PlayMusic(std::string_view song) {
    if (song == _song) return;
    // Kept even when StartMusic can't play yet; Adopt and SetListening try again.
    _song = song;
    StartMusic();
}

void AudioModule::StartMusic() {
    if (!_listening || !_bank) return;
    // Stopped before the lookup, so a song the bank lacks leaves silence.
    _mixer.StopBus(Bus::Music);
    SoundPlay play;
    play.buffer = _bank->Song(_song);
    if (!play.buffer) return;
    play.gain = kMusicGain;
    play.priority = kMusicPriority;
    play.bus = Bus::Music;
    play.loop = true;
    _mixer.Play(play);
}

void AudioModule::SetListening(bool listening) {
    // A repeated true would otherwise restart the song.
    if (listening == _listening) return;
    _listening = listening;
    if (!listening) return;
    // What was asked while nobody listened.
    for (Bus bus : {Bus::Sound, Bus::Music}) _mixer.SetBusGain(bus, _busOn[static_cast<int>(bus)] ? 1.0f : 0.0f);
    StartMusic();
}

void AudioModule::SetBusOn(Bus bus, bool on) {
    _busOn[static_cast<int>(bus)] = on;
    if (_listening) _mixer.SetBusGain(bus, on ? 1.0f : 0.0f);
}

void AudioModule::Vibrate(int milliseconds) {
    if (_vibrationOn && _vibrator) _vibrator(milliseconds);
}

void Audio::Play(std::string_view name, const SoundOptions& options) {
    if (AudioModule* m = Current()) m->Play(name, options);
}
void Audio::PlayMusic(std::string_view song) {
    if (AudioModule* m = Current()) m->PlayMusic(song);
}
void Audio::SetBusOn(Bus bus, bool on) {
    if (AudioModule* m = Current()) m->SetBusOn(bus, on);
}
void Audio::SetVibrationOn(bool on) {
    if (AudioModule* m = Current()) m->SetVibrationOn(on);
}
void Audio::Vibrate(int milliseconds) {
    if (AudioModule* m = Current()) m->Vibrate(milliseconds);
}

} // namespace engine
