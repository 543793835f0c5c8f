#include "engine/platform/Frame.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
template <class Call> void ForEachLive(Engine& engine, Scene::Step which, Call step) {
    Scene& scene = *engine.scene;
    // A copy, so steps that change the scene cannot pull the list from under the loop.
    static thread_local std::vector<Component*> live;
    live = scene.LiveComponents(which);
    std::uint64_t gathered = scene.Version();
    for (Component* c : live) {
        // While nothing changed since the gathering, every entry is still live.
        if (scene.Version() != gathered && !c->IsActiveAndEnabled()) continue;
        engine.Guard(c->gameObject(), [&] { step(c); });
    }
}

} // namespace

// Start of every live component not started yet. Run before each fixed step as well as before
// Update, so that an object made or activated since gets its Start before its first FixedUpdate
// and before the physics step moves it; the order of everything already started is unchanged.
void Frame::StartPending(Engine& engine) {
    Scene& scene = *engine.scene;
    if (scene.Version() == scene.startedVersion) return;
    std::uint64_t gathered = scene.Version();
    std::vector<Component*> pending = scene.LiveComponents();
    for (Component* c : pending) {
        if (c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        engine.Guard(c->gameObject(), [&] { c->Start(); });
    }
    scene.startedVersion = gathered;
}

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
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        StartPending(engine);
        t.inFixedStep = true;
        ForEachLive(engine, Scene::Step::FixedUpdate, [](Component* c) {
            if (c->_started) c->FixedUpdate();
        });
        for (const auto& m : engine.Modules()) m->PhysicsStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    // 3. Start (of what the fixed steps and their reports made), then Update.
    StartPending(engine);
    ForEachLive(engine, Scene::Step::Update, [](Component* c) {
        if (c->_started) c->Update();
    });

    // 4. Frame routines.
    engine.routines.ResumeDue();

    // 5. Tweens and delayed calls, then the animators, so that a pose tweened this frame is the one they blend over.
    for (const auto& m : engine.Modules()) m->Advance(t.deltaTime, t.unscaledDeltaTime);
    for (const auto& m : engine.Modules()) m->Animate(t.deltaTime, t.unscaledDeltaTime);

    // 6. LateUpdate, the camera rig, rendering.
    ForEachLive(engine, Scene::Step::LateUpdate, [](Component* c) {
        if (c->_started) c->LateUpdate();
    });
    for (const auto& m : engine.Modules()) m->LateAdvance(t.deltaTime);
    for (const auto& m : engine.Modules()) m->Render();

    // 7. Deferred destroys, then a pending scene load.
    engine.scene->ProcessDestroys(t.time);
    engine.ProcessPendingLoad();
}

} // namespace engine
