#pragma once
// The game scene's pools: the pool registry with one pool per short effect, and the floating
// request texts with their pool and the animals' colours.
namespace engine {
class Transform;
}
class Pooler;

namespace content {

/// Pool names the game's settings refer to.
inline constexpr const char* cutVFXPoolerName = "CutVFXPooler";
inline constexpr const char* partComeOffVFXPoolerName = "PartComeOffVFXPooler";
inline constexpr const char* partHealVFXPoolerName = "PartHealVFXPooler";
inline constexpr const char* healPickedUpVFXPoolerName = "HealPickedUpVFXPooler";
inline constexpr const char* hitVFXPoolerName = "HitVFXPooler";
inline constexpr const char* requestTextPoolerName = "RequestTextPooler";

/// The pools of the short effects, as BuildEffectPools made them.
struct EffectPools {
    Pooler* cut = nullptr;
    Pooler* partComeOff = nullptr;
    Pooler* partHeal = nullptr;
    Pooler* healPickedUp = nullptr;
    Pooler* hit = nullptr;
};

/// The "Pools" root with its PoolerHandler and a pool of each effect; returns the pools.
EffectPools BuildEffectPools();
/// The RequestTextManager under the interface root `uiRoot`, with its widget pool and colour rows.
void BuildRequestTexts(engine::Transform* uiRoot);

} // namespace content
