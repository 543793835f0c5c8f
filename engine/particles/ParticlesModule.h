#pragma once
// Advances every enabled particle effect once per frame (step 5), in the order they were enabled.
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

class ParticlesModule : public EngineModule {
public:
    /// The module of the current engine, or nullptr when it has none.
    static ParticlesModule* Current();

    void Advance(float deltaTime, float unscaledDeltaTime) override;
    void SceneUnloading() override {}

    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    /// Every live particle of every enabled effect, as billboards for the renderer.
    void CollectBillboards(std::vector<Billboard>& out) const;
    std::size_t SystemCount() const { return _systems.size(); }
    /// A fresh seed for each new effect, so effects never draw from the game's generator.
    std::uint32_t NextSeed() { return 0x9e3779b9u * ++_seeds; }

private:
    std::vector<ParticleSystem*> _systems;
    std::vector<ParticleSystem*> _walked; // the frame's copy of _systems
    std::uint32_t _seeds = 0;
};

} // namespace engine
