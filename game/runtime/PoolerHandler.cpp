/*
 * Keeps weak references to the pools below its object and looks them up by object name through
 * static methods, which reach the registry via Instance. Until Awake has published a registry, a
 * lookup ends in the log line like any unknown name.
 */
#include "game/runtime/PoolerHandler.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/runtime/Pooler.h"

engine::Weak<PoolerHandler> PoolerHandler::Instance;

void PoolerHandler::Awake() {
    Instance = this;
    _poolers.clear();
    for (Pooler* p : gameObject().GetComponentsInChildren<Pooler>(false)) _poolers.emplace_back(p);
}

void PoolerHandler::OnDestroy() {
    // A registry that has since replaced this one in Instance must stay published.
    if (Instance.Get() == this) Instance.Reset();
}

Pooler* PoolerHandler::ReturnPooler(const std::string& name) {
    if (PoolerHandler* handler = Instance.Get())
        for (const engine::Weak<Pooler>& p : handler->_poolers)
            if (Pooler* pooler = p.Get(); pooler && pooler->gameObject().Name() == name) return pooler;
    engine::Log::Write("poolerhandler > couldn't find <color=red>" + name + "</color>");
    return nullptr;
}

Pooler& PoolerHandler::RequirePooler(const std::string& name, const std::string& object, const std::string& setting) {
    if (Pooler* pooler = ReturnPooler(name)) return *pooler;
    throw engine::DataError(object, setting, "no pool is named \"" + name + "\"");
}
