#pragma once
// Places and plays particle effects: pooled ones go back to their pool by themselves once the
// effect is over (its duration, its particles' lifetime and 2.5 s more, in game time).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/particles/ParticleSystem.h"

class Pooler;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace VornTemplate::Utils {

class ParticleUtilities {
public:
    /// Takes an effect from the pool named `poolerName` and plays it (see the pool form). A name no
    /// pool bears writes PoolerHandler's log line, then throws a DataError naming `objTransform`'s
    /// object and `setting` (the caller's "Component.field" that holds the name).
    static engine::ParticleSystem& PlayParticle(const std::string& poolerName, engine::Transform& objTransform,
                                                std::optional<engine::Vector3> pos = std::nullopt,
                                                std::optional<engine::Vector3> scale = std::nullopt,
                                                bool doParent = false,
                                                std::string_view setting = "ParticleUtilities.poolerName");
    /// Takes an effect from `pooler`, places it (at `pos`, else at `objTransform`; under
    /// `objTransform` at local `pos`, else at its origin, when `doParent`), scales it (`scale` unless
    /// absent or zero) and plays its root effect; it returns to the pool after its lifetime plus
    /// duration plus 2.5 s of game time.
    static engine::ParticleSystem& PlayParticle(Pooler& pooler, engine::Transform& objTransform,
                                                std::optional<engine::Vector3> pos = std::nullopt,
                                                std::optional<engine::Vector3> scale = std::nullopt,
                                                bool doParent = false);
    /// Places and plays an effect object that belongs to no pool, with `stopAction` for its end.
    static engine::ParticleSystem& PlayParticle(engine::GameObject& expObj, engine::Transform& objTransform,
                                                std::optional<engine::Vector3> pos,
                                                std::optional<engine::Vector3> scale, bool doParent,
                                                engine::ParticleStopAction stopAction);

private:
    static engine::ParticleSystem& Place(engine::GameObject& effect, engine::Transform& objTransform,
                                         std::optional<engine::Vector3> pos, std::optional<engine::Vector3> scale,
                                         bool doParent);
};

} // namespace VornTemplate::Utils
