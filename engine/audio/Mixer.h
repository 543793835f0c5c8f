#pragma once
// The mixer: voices playing sound buffers at a gain, pitch and pan, on a sound bus and a music bus,
// summed through a soft limiter into interleaved stereo. The game's thread sends it commands through a
// lock-free queue; the audio thread (a device's callback, or the WAV capture) renders, with no lock and
// no allocation. Past the voice limit a new voice takes the place of the quietest of the lowest
// priority; loud effects (`ducks`) lower the music under them.
#include <array>
#include <cstdint>

#include "engine/audio/CommandQueue.h"
#include "engine/audio/SoundBuffer.h"

namespace engine {

enum class Bus : std::uint8_t { Sound, Music };

/// One voice to start: the buffer must outlive the mixer's use of it (the sound bank keeps them all).
struct SoundPlay {
    const SoundBuffer* buffer = nullptr;
    /// Linear gain, 0 and up.
    float gain = 1.0f;
    /// Playback rate: 2 an octave up.
    float pitch = 1.0f;
    /// -1 left to 1 right.
    float pan = 0.0f;
    /// Higher keeps its voice when the limit is reached.
    int priority = 0;
    Bus bus = Bus::Sound;
    /// From the end back to the buffer's loopStart, without a gap, until its bus is stopped.
    bool loop = false;
    /// While it plays, the music bus is lowered to duckGain.
    bool ducks = false;
};

class Mixer {
public:
    /// The most voices any mixer holds.
    static constexpr int maxVoices = 32;
    /// The music's gain under a ducking effect.
    static constexpr float duckGain = 0.35f;
    /// Where the limiter starts bending the master (of full scale 1).
    static constexpr float limiterKnee = 0.75f;

    /// `voiceLimit` voices at once, 1 to maxVoices.
    explicit Mixer(int voiceLimit = 16);

    // From the game's thread.
    /// Starts a voice; false when the command queue is full (the sound is dropped).
    bool Play(const SoundPlay& play);
    /// Fades every voice of the bus out over a few milliseconds.
    bool StopBus(Bus bus);
    /// The bus's gain, 0 to 1, reached smoothly.
    bool SetBusGain(Bus bus, float gain);

    // From the audio thread.
    /// Writes `frames` interleaved stereo frames into `out`, every sample within -1 to 1.
    void Render(float* out, int frames);
    /// Voices sounding now.
    int ActiveVoices() const;
    /// Whether a voice of this buffer sounds now.
    bool IsPlaying(const SoundBuffer& buffer) const;
    /// The music bus's gain now, ducking included.
    float MusicGainNow() const { return _busNow[static_cast<int>(Bus::Music)] * _duckNow; }

    /// The limiter's curve: the identity up to the knee, then bending towards full scale, never reaching it.
    static float Limit(float x);

private:
    struct Command {
        enum class Kind : std::uint8_t { Play, StopBus, BusGain } kind = Kind::Play;
        SoundPlay play;
        Bus bus = Bus::Sound;
        float gain = 1.0f;
    };
    struct Voice {
        const float* samples = nullptr;
        std::size_t length = 0;
        std::size_t loopStart = 0;
        double position = 0.0;
        double step = 1.0;
        float gain = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        // 1 while playing; falls to 0 once stopped, and the voice ends there.
        float fade = 1.0f;
        float fadeStep = 0.0f;
        int priority = 0;
        Bus bus = Bus::Sound;
        bool loop = false;
        bool ducks = false;
        bool active = false;
    };

    void Apply(const Command& command);
    void Start(const SoundPlay& play);
    void RenderBlock(float* out, int frames);
    void MixVoice(Voice& voice, int frames, float gain0, float gainStep);

    CommandQueue<Command, 256> _commands;
    std::array<Voice, maxVoices> _voices{};
    int _voiceLimit;
    float _busGain[2] = {1.0f, 1.0f};
    float _busNow[2] = {1.0f, 1.0f};
    float _duckNow = 1.0f;
    // The block's left and right sums, apart, so that adding a voice is plain vector work.
    static constexpr int kBlockFrames = 512;
    std::array<float, kBlockFrames> _left{};
    std::array<float, kBlockFrames> _right{};
};

} // namespace engine
