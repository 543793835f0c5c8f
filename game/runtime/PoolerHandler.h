#pragma once
// The registry of the scene's pools: finds a pool by the name of its scene object.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

class Pooler;

class PoolerHandler : public engine::Component {
public:
    /// The registry of the loaded scene; set in its creation step.
    static engine::Weak<PoolerHandler> Instance;

    /// The first pool whose object is named exactly `name`; none (with the log line
    /// "poolerhandler > couldn't find <color=red>NAME</color>") when there is no such pool.
    static Pooler* ReturnPooler(const std::string& name);
    /// ReturnPooler, where a missing pool is a set-up error: after the log line it throws a
    /// DataError naming `object`, `setting` (as "Component.field") and the pool name.
    static Pooler& RequirePooler(const std::string& name, const std::string& object, const std::string& setting);

    void Awake() override;
    void OnDestroy() override;

private:
    /// Every active pool on this object and below it, in scene order (gathered at creation).
    std::vector<engine::Weak<Pooler>> _poolers;
};
