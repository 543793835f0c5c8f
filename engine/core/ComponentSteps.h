#pragma once
// Which per-frame steps a concrete component type has, as the frame calls them.

namespace engine {

class Component;
class StepPass;

/// The frame's calls of one concrete type's per-frame steps over a run of its components (see
/// StepBatch); nullptr for a step the type does not override.
struct ComponentSteps {
    using Batch = void (*)(Component* const* first, Component* const* last, StepPass& pass);
    Batch fixedUpdate;
    Batch update;
    Batch lateUpdate;
};

} // namespace engine
