// 1,000 and 10,000 running tweens (half of them inside sequences) advanced by one frame, against a plain
// loop that writes as many eased values: the cost the library adds over the easing itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

namespace {

// The tween runs and the plain loop step by this same length, so their timings cover equal work
// per frame.
constexpr float kFrame = 1.0f / 60.0f;

// Argument: the number of tweens.
void RunTweens(benchmark::State& state, int plainShare) {
    const int count = static_cast<int>(state.range(0));
    // A percentage: with 1,000 tweens, a share of 50 gives 500 plain ones and leaves 500 for the
    // sequences.
    const int plain = count * plainShare / 100;
    engine::EngineOptions o;
    o.store = std::make_unique<engine::MemoryStoreBackend>();
    engine::Engine e(std::move(o));
    auto& module = e.AddModule<engine::TweenModule>();
    // Must not be resized once the tweens exist, because their setters keep raw pointers into its
    // buffer.
    std::vector<float> values(count, 0.0f);
    // Endless loops of different lengths, so every frame has work and none completes.
    for (int i = 0; i < plain; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        engine::Tweens::To([v](float x) { *v = x; }, 0.0f, 1.0f, 1.0f + 0.001f * static_cast<float>(i)).SetLoops(-1);
    }
    // Each sequence takes two slots; an odd remainder would leave the last slot without a tween.
    for (int i = plain; i + 1 < count; i += 2) {
        float* a = &values[static_cast<size_t>(i)];
        float* b = &values[static_cast<size_t>(i) + 1];
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::To([a](float x) { *a = x; }, 0.0f, 1.0f, 0.5f))
            .Join(engine::Tweens::To([b](float x) { *b = x; }, 1.0f, 0.0f, 0.75f))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // One untimed step first, so that whatever the tweens do only on their first advance stays out
    // of the measurement.
    module.Advance(kFrame, kFrame);
    for (auto _ : state) {
        module.Advance(kFrame, kFrame);
        // Together with the clobber below, makes the compiler treat the values as read, so the
        // writes cannot be optimized away.
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}
void BM_Tweens(benchmark::State& state) { RunTweens(state, 50); }
void BM_TweensPlainOnly(benchmark::State& state) { RunTweens(state, 100); }
void BM_TweensSequencesOnly(benchmark::State& state) { RunTweens(state, 0); }
BENCHMARK(BM_Tweens)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TweensPlainOnly)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TweensSequencesOnly)->Arg(1000)->Arg(10000);

void BM_PlainEasedValues(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count, 0.0f);
    std::vector<float> elapsed(count, 0.0f);
    std::vector<float> durations(count);
    // The same lengths as the plain tweens get: 1 second at index 0, 1.999 at index 999.
    for (int i = 0; i < count; ++i) durations[static_cast<size_t>(i)] = 1.0f + 0.001f * static_cast<float>(i);
    for (auto _ : state) {
        for (size_t i = 0; i < values.size(); ++i) {
            float t = elapsed[i] + kFrame;
            // One subtraction is enough, as a frame is far shorter than the shortest duration. At
            // duration 1, an elapsed 1.01 wraps to 0.01, so the ratio passed to the ease never
            // exceeds 1.
            if (t > durations[i]) t -= durations[i];
            elapsed[i] = t;
            values[i] = engine::Lerp(0.0f, 1.0f, engine::EvaluateEase(engine::Ease::OutQuad, t / durations[i]));
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainEasedValues)->Arg(1000)->Arg(10000);

} // namespace
