#include "engine/core/Frame.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StepBatch.h"

namespace engine {

namespace {
// One step over its list, batch by batch. The list is not gathered again while it runs (only the
// frame gathers it, between steps), so steps that change the scene cannot pull it from under the loop.
void RunStep(Engine& engine, Scene::Step which) {
    Scene& scene = *engine.scene;
    const Scene::StepList& list = scene.Steps(which);
    StepPass pass(engine, scene.Version());
    Component* const* data = list.components.data();
    for (const Scene::StepRun& run : list.runs) run.batch(data + run.first, data + run.last, pass);
}
} // namespace

// Start of every live component not started yet. Run before each fixed step as well as before
// Update, so that an object made or activated since gets its Start before its first FixedUpdate
// and before the physics step moves it; the order of everything already started is unchanged.
void Frame::StartPending(Engine& engine) {
    Scene& scene = *engine.scene;
    if (scene.Version() == scene.startedVersion) return;
    const std::vector<Component*>& pending = scene.LiveComponents();
    std::uint64_t gathered = scene.Version();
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
        RunStep(engine, Scene::Step::FixedUpdate);
        for (const auto& m : engine.Modules()) m->PhysicsStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    // 3. Start (of what the fixed steps and their reports made), then Update.
    StartPending(engine);
    RunStep(engine, Scene::Step::Update);

    // 4. Frame routines.
    engine.routines.ResumeDue();

    // 5. Tweens and delayed calls, then the animators, so that a pose tweened this frame is the one they blend over.
    for (const auto& m : engine.Modules()) m->Advance(t.deltaTime, t.unscaledDeltaTime);
    for (const auto& m : engine.Modules()) m->Animate(t.deltaTime, t.unscaledDeltaTime);

    // 6. LateUpdate, the camera rig, rendering.
    RunStep(engine, Scene::Step::LateUpdate);
    for (const auto& m : engine.Modules()) m->LateAdvance(t.deltaTime);
    for (const auto& m : engine.Modules()) m->Render();

    // 7. Deferred destroys, then a pending scene load.
    engine.scene->ProcessDestroys(t.time);
    engine.ProcessPendingLoad();
}

} // namespace engine
