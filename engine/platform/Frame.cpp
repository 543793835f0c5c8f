#include "engine/platform/Frame.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Reused between frames so a frame allocates nothing in the steady state.
std::vector<Component*>& Buffer() {
    static thread_local std::vector<Component*> buffer;
    return buffer;
}

template <class Step> void ForEachLive(Engine& engine, std::vector<Component*>& list, Step step) {
    for (Component* c : list)
        if (c->IsActiveAndEnabled()) engine.Guard(c->gameObject(), [&] { step(c); });
}
} // namespace

void Frame::Run(Engine& engine, float realDeltaSeconds) {
    TimeState& t = engine.time;
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    t.frameCount += 1;
    t.unscaledDeltaTime = realDeltaSeconds;
    t.unscaledTime += realDeltaSeconds;
    t.deltaTime = std::min(realDeltaSeconds, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    // 1. Input.
    engine.input.BeginFrame();

    // 2. Fixed steps for the game time gathered.
    std::vector<Component*>& list = Buffer();
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        engine.scene->CollectActiveComponents(list);
        ForEachLive(engine, list, [](Component* c) { c->FixedUpdate(); });
        for (const auto& m : engine.Modules()) m->PhysicsStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    // 3. Start, then Update.
    engine.scene->CollectActiveComponents(list);
    for (Component* c : list) {
        if (c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        engine.Guard(c->gameObject(), [&] { c->Start(); });
    }
    ForEachLive(engine, list, [](Component* c) {
        if (c->_started) c->Update();
    });

    // 4. Frame routines.
    engine.routines.ResumeDue();

    // 5. Tweens and delayed calls.
    for (const auto& m : engine.Modules()) m->Advance(t.deltaTime, t.unscaledDeltaTime);

    // 6. LateUpdate, the camera rig, rendering.
    engine.scene->CollectActiveComponents(list);
    ForEachLive(engine, list, [](Component* c) {
        if (c->_started) c->LateUpdate();
    });
    for (const auto& m : engine.Modules()) m->LateAdvance(t.deltaTime);
    for (const auto& m : engine.Modules()) m->Render();

    // 7. Deferred destroys, then a pending scene load.
    engine.scene->ProcessDestroys(t.time);
    engine.ProcessPendingLoad();
}

} // namespace engine
