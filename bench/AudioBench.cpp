// The mixer rendering 16 voices into a device-sized block (512 stereo frames), against copying the
// same samples of the same 16 buffers into a block: the cost of gains, panning, bus ramps and the
// limiter over the reading itself. And the synthesis of every shipped sound and song, as the game
// does once at start.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "game/runtime/GameSound.h"

namespace {

constexpr int kVoices = 16;
constexpr int kFrames = 512;

std::vector<engine::SoundBuffer> Buffers() {
    std::vector<engine::SoundBuffer> buffers(kVoices);
    for (int v = 0; v < kVoices; ++v)
        for (int i = 0; i < 48000; ++i)
            buffers[v].samples.push_back(0.05f * static_cast<float>((i * (v + 3)) % 200 - 100) / 100.0f);
    return buffers;
}

// Argument: 1 for pitched voices (read between samples), 0 for voices at their own pitch.
void BM_MixSixteenVoices(benchmark::State& state) {
    const std::vector<engine::SoundBuffer> buffers = Buffers();
    engine::Mixer mixer(kVoices);
    for (int v = 0; v < kVoices; ++v) {
        engine::SoundPlay p;
        p.buffer = &buffers[v];
        p.loop = true;
        p.pan = -1.0f + 2.0f * static_cast<float>(v) / (kVoices - 1);
        p.pitch = state.range(0) ? 1.0f + 0.01f * static_cast<float>(v + 1) : 1.0f;
        p.bus = v == 0 ? engine::Bus::Music : engine::Bus::Sound;
        p.ducks = v == 1;
        mixer.Play(p);
    }
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVoices * kFrames);
}
BENCHMARK(BM_MixSixteenVoices)->Arg(0)->Arg(1);

// The floor: the same samples read from the same 16 buffers, copied into a block.
void BM_CopySixteenVoices(benchmark::State& state) {
    const std::vector<engine::SoundBuffer> buffers = Buffers();
    std::vector<float> out(kVoices * kFrames);
    std::size_t at = 0;
    for (auto _ : state) {
        for (int v = 0; v < kVoices; ++v)
            std::memcpy(out.data() + v * kFrames, buffers[v].samples.data() + at, kFrames * sizeof(float));
        at = (at + kFrames) % (48000 - kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVoices * kFrames);
}
BENCHMARK(BM_CopySixteenVoices);

void BM_SynthesizeEverySoundAndSong(benchmark::State& state) {
    for (auto _ : state) {
        engine::SoundBank bank =
            engine::SoundBank::Load(CHIMERA_BENCH_RESOURCES, GameSound::Names(), GameSound::Songs());
        benchmark::DoNotOptimize(bank.Sound("toss"));
    }
}
BENCHMARK(BM_SynthesizeEverySoundAndSong)->Unit(benchmark::kMillisecond);

} // namespace
