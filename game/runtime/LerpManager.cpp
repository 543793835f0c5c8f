/*
 * Runs waits and paced loops as routines on the singleton, each carrying an Asker that ties it to
 * whoever asked. A routine checks its Asker after every wait and, once that is gone, ends without
 * running its remaining or finishing actions. Actions run through Asker::Run, so a wait started
 * inside one belongs to the same asker.
 */
#include "game/runtime/LerpManager.h"

// The action is checked first, so a missing one throws even while quitting, when there is no
// instance.
LerpManager* LerpManager::Require(const char* operation, bool hasAction) {
    if (!hasAction) throw std::invalid_argument(std::string("LerpManager.") + operation + ": no action given");
    return Instance();
}

LerpManager::Asker LerpManager::Asker::Now() {
    engine::Engine& engine = engine::Engine::Current();
    const engine::Object* running = engine.RunningObject();
    return Asker{running, running != nullptr, engine.scenes.loads};
}

bool LerpManager::Asker::Gone() const {
    // The flag is needed because a weak reference to a destroyed object reads as empty, just like
    // one that never had an object. Without it such a wait would fall through to the load check
    // and outlive its object.
    if (fromObject) return !object;
    return engine::Engine::Current().scenes.loads != load;
}

void LerpManager::WaitForFrames(int howManyFrames, std::function<void()> action) {
    Asker asker = Asker::Now();
    LerpManager* self = Require("WaitForFrames", static_cast<bool>(action));
    if (!self) return; // quitting: nothing more runs
    self->StartRoutine(self->WaitForFramesRoutine(std::move(asker), howManyFrames, std::move(action)));
}

void LerpManager::WaitForAFrame(std::function<void()> action) { WaitForFrames(1, std::move(action)); }

void LerpManager::LoopWait(int arrayLength, float timeBetweenElements, std::function<void(int, bool)> elementAction,
                           std::function<void()> finishedAction) {
    Asker asker = Asker::Now();
    LerpManager* self = Require("LoopWait", static_cast<bool>(elementAction));
    if (!self) return;
    self->StartRoutine(self->LoopWaitRoutine(std::move(asker), arrayLength, timeBetweenElements,
                                             std::move(elementAction), std::move(finishedAction)));
}

// The reference points into the instance's list, so a caller that keeps the curve must copy it, as
// EaseSelection::GetEase does.
const engine::AnimationCurve& LerpManager::PresetToAnimationCurve(PresetAnimationCurves curve) {
    LerpManager* self = Instance();
    if (!self) throw std::logic_error("LerpManager: the application is quitting");
    auto index = static_cast<std::size_t>(curve);
    if (index >= self->animationCurves.size())
        throw std::out_of_range(self->gameObject().Name() + ": LerpManager.animationCurves has no curve for preset " +
                                PresetAnimationCurveName(curve) + " (it holds " +
                                std::to_string(self->animationCurves.size()) + ")");
    return self->animationCurves[index];
}

engine::Routine LerpManager::WaitForFramesRoutine(Asker asker, int howManyFrames, std::function<void()> action) {
    for (int counter = 0; counter < howManyFrames; ++counter) {
        co_await engine::NextFrame{};
        if (asker.Gone()) co_return;
    }
    asker.Run(action);
}

engine::Routine LerpManager::LoopWaitRoutine(Asker asker, int arrayLength, float timeBetweenElements,
                                             std::function<void(int, bool)> elementAction,
                                             std::function<void()> finishedAction) {
    for (int i = 0; i < arrayLength; ++i) {
        // With 3 elements and 0.5 s between them, the actions come at about 0, 0.5 and 1 s and
        // finishedAction at 1.5 s, because the last element is followed by a wait too.
        asker.Run([&] { elementAction(i, i == arrayLength - 1); });
        co_await engine::WaitForSeconds{timeBetweenElements};
        if (asker.Gone()) co_return;
    }
    if (finishedAction) asker.Run(finishedAction);
}
