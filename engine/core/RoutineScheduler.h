#pragma once
// Runs the frame routines of one engine (step 4 of the frame).
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    /// Takes ownership and runs the routine at once up to its first wait.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    /// Resumes every routine whose wait is over; finished and orphaned routines are dropped.
    void ResumeDue();
    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        Weak<Component> alive;
        Routine::Handle handle;
        bool dead = false;
    };
    bool Due(const Entry& e) const;
    void Run(Entry& e);
    void Sweep();

    std::vector<Entry> _entries;
    RoutineId _next = 1;
    int _running = 0;
};

} // namespace engine
