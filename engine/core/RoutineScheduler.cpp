/*
 * Owns the coroutines of one engine and resumes those whose wait is over. A co_await stores its
 * condition in the promise, Due compares it with the engine's time, and Run resumes the routine
 * with its owner's object set as the running one. Stopping only marks an entry dead; Sweep
 * destroys and erases, and Start, Stop and StopAllOf leave it for later while _running is above 0.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0.0, Engine::Current().time.frameCount};
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    const TimeState& t = Engine::Current().time;
    if (unscaled) h.promise().wait = {RoutineWait::Kind::UnscaledSeconds, t.unscaledTime + seconds, t.frameCount};
    else h.promise().wait = {RoutineWait::Kind::Seconds, t.time + seconds, t.frameCount};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineId id = _next++;
    _entries.push_back({id, owner, Weak<Component>(owner), h});
    // Run now up to the first wait; the vector may grow meanwhile, so work on a copy of the entry.
    Entry e = _entries.back();
    // Ownership moves to e until Run returns, so nothing that walks the entries can destroy the
    // coroutine while it is running.
    _entries.back().handle = {};
    Run(e);
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& x) { return x.id == id; });
    if (it != _entries.end()) {
        it->handle = e.handle;
        // A StopAllOf made while the routine ran marked the stored entry, not the copy, so both
        // flags count.
        it->dead = it->dead || e.dead;
    } else if (e.handle) {
        e.handle.destroy();
    }
    if (_running == 0) Sweep();
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : _entries)
        if (e.id == id) e.dead = true;
    if (_running == 0) Sweep();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    bool any = false;
    for (auto& e : _entries)
        if (e.owner == owner) e.dead = any = true;
    if (any && _running == 0) Sweep();
}

bool RoutineScheduler::Due(const Entry& e) const {
    const TimeState& t = Engine::Current().time;
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
        return t.frameCount > w.frame;
    case RoutineWait::Kind::Seconds:
        // The frame test makes even a wait of 0 seconds last until a later frame; 0.5 seconds
        // asked at time 10 sets until to 10.5.
        return t.frameCount > w.frame && t.time >= w.until;
    case RoutineWait::Kind::UnscaledSeconds:
        return t.frameCount > w.frame && t.unscaledTime >= w.until;
    }
    return false;
}

void RoutineScheduler::Run(Entry& e) {
    Component* owner = e.alive.Get();
    // A routine whose owner is gone or inactive is ended, not paused; activating the object again
    // does not bring it back.
    if (!owner || !owner->gameObject().ActiveInHierarchy()) {
        e.dead = true;
        return;
    }
    ++_running;
    {
        Engine::RunningScope running(Engine::Current(), &owner->gameObject());
        e.handle.resume();
    }
    --_running;
    // The promise caught the exception, so resume returned normally; the failing routine is logged
    // and ended while the others go on.
    if (auto err = e.handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            Log::Write(owner->gameObject().Name() + ": routine failed: " + ex.what());
        } catch (...) {
            Log::Write(owner->gameObject().Name() + ": routine failed");
        }
        e.dead = true;
    }
    if (e.handle.done()) e.dead = true;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass wait for the next frame.
    size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || !_entries[i].handle) continue;
        if (!_entries[i].alive) {
            _entries[i].dead = true;
            continue;
        }
        if (!Due(_entries[i])) continue;
        Entry e = _entries[i];
        _entries[i].handle = {};
        // Entries are only appended while this runs, since sweeping is held back, so index i still
        // names the same routine afterwards.
        Run(e);
        // Find it again: the vector may have grown while it ran.
        _entries[i].handle = e.handle;
        _entries[i].dead = _entries[i].dead || e.dead;
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    for (auto& e : _entries)
        if (e.dead && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(_entries, [](const Entry& e) { return e.dead || !e.handle; });
}

} // namespace engine
