#pragma once
// The timing service: frame-counted waits and paced loops run as frame routines on its own scene
// object (they die with it), and the preset animation curves. Reached through the static
// operations, which create the service when the scene has none (that one has no curves).
// The service is kept across scene loads, its waits are not: a wait ends with the object whose
// step asked for it, or, asked from outside any object, with the scene load it was asked in.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/AnimationCurve.h"
#include "game/runtime/PresetAnimationCurves.h"
#include "game/runtime/Singleton.h"

class LerpManager : public Singleton<LerpManager> {
public:
    /// One curve per preset, in the order of PresetAnimationCurves; set on the scene object.
    std::vector<engine::AnimationCurve> animationCurves;

    /// Calls `action` after `howManyFrames` frames; 0 or less calls it before returning.
    static void WaitForFrames(int howManyFrames, std::function<void()> action);
    /// Calls `action` in the next frame's routine pass.
    static void WaitForAFrame(std::function<void()> action);
    /// Calls `elementAction`(element, index) for each element, the first at once and each later one
    /// `timeBetweenElements` seconds of game time after the one before; `finishedAction` (may be
    /// empty) one wait after the last, or at once with no elements.
    template <class T>
    static void LoopWait(std::vector<T> array, float timeBetweenElements,
                         std::type_identity_t<std::function<void(T, int)>> elementAction,
                         std::function<void()> finishedAction = {});
    /// The same over indices 0..arrayLength-1; the flag is true for the last index only.
    static void LoopWait(int arrayLength, float timeBetweenElements, std::function<void(int, bool)> elementAction,
                         std::function<void()> finishedAction = {});
    /// The instance's curve for `curve`; throws when its list has none there.
    static const engine::AnimationCurve& PresetToAnimationCurve(PresetAnimationCurves curve);

private:
    /// Who asked for a wait: the object whose step (or tween callback) was running, else the scene
    /// load of the time.
    struct Asker {
        /// The asker of a call made now.
        static Asker Now();
        /// The asking object is destroyed, or the load it was asked in has been replaced.
        bool Gone() const;
        /// Runs `action` as the asker's own step, so that waits it asks for are tied the same way.
        template <class F> void Run(F&& action) const {
            engine::Engine::RunningScope running(engine::Engine::Current(), object.Get());
            action();
        }
        engine::Weak<const engine::Object> object;
        bool fromObject = false;
        std::uint64_t load = 0;
    };

    /// The instance (nullptr while quitting), after checking that the caller gave an action.
    static LerpManager* Require(const char* operation, bool hasAction);
    engine::Routine WaitForFramesRoutine(Asker asker, int howManyFrames, std::function<void()> action);
    template <class T>
    engine::Routine LoopWaitRoutine(Asker asker, std::vector<T> array, float timeBetweenElements,
                                    std::function<void(T, int)> elementAction, std::function<void()> finishedAction);
    engine::Routine LoopWaitRoutine(Asker asker, int arrayLength, float timeBetweenElements,
                                    std::function<void(int, bool)> elementAction, std::function<void()> finishedAction);
};

template <class T>
void LerpManager::LoopWait(std::vector<T> array, float timeBetweenElements,
                           std::type_identity_t<std::function<void(T, int)>> elementAction,
                           std::function<void()> finishedAction) {
    Asker asker = Asker::Now();
    LerpManager* self = Require("LoopWait", static_cast<bool>(elementAction));
    if (!self) return;
    self->StartRoutine(self->LoopWaitRoutine(std::move(asker), std::move(array), timeBetweenElements,
                                             std::move(elementAction), std::move(finishedAction)));
}

template <class T>
engine::Routine LerpManager::LoopWaitRoutine(Asker asker, std::vector<T> array, float timeBetweenElements,
                                             std::function<void(T, int)> elementAction,
                                             std::function<void()> finishedAction) {
    for (std::size_t i = 0; i < array.size(); ++i) {
        asker.Run([&] { elementAction(array[i], static_cast<int>(i)); });
        co_await engine::WaitForSeconds{timeBetweenElements};
        if (asker.Gone()) co_return;
    }
    if (finishedAction) asker.Run(finishedAction);
}
