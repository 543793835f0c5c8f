/*
 * Reads the idle pose and keeps one shared copy for each path.
 */
#include "game/mutant/IdleAnimPosHolder.h"

#include <map>

#include "engine/core/DataReader.h"
#include "engine/core/Resources.h"

void Read(const engine::DataReader& reader, IdleAnimPosHolder& out) {
    // The start time may be left out and then keeps its default; the two bone lists have no
    // fallback.
    out.animNormalizedTime = reader.Get<float>("animNormalizedTime", out.animNormalizedTime);
    out._recoveryPositions = reader.Get<std::vector<engine::Vector3>>("_recoveryPositions");
    out._recoveryRotations = reader.Get<std::vector<engine::Vector3>>("_recoveryRotations");
}

std::shared_ptr<const IdleAnimPosHolder> IdleAnimPosHolder::Load(const std::string& path) {
    // Main thread only, like every load of a scene's assets.
    static std::map<std::string, std::shared_ptr<const IdleAnimPosHolder>> loaded;
    // A new path gets an empty entry first. If loading throws, the entry stays null and the next
    // call tries again.
    auto& slot = loaded[path];
    if (!slot) slot = std::make_shared<const IdleAnimPosHolder>(engine::Resources::Load<IdleAnimPosHolder>(path));
    return slot;
}
