#pragma once
// The looks of the game's short particle effects, one call each on a bare ParticleSystem, so that a
// generated or hand-made effect can replace one look without touching the pools that hold it.
namespace engine {
class ParticleSystem;
}

namespace content {

class EffectLooks {
public:
    /// A puff of grey smoke at the mutant's feet when it lands on a thrower.
    static void LandingSmoke(engine::ParticleSystem& fx);
    /// A spray of red sparks where an obstacle cuts a part.
    static void Cut(engine::ParticleSystem& fx);
    /// A burst of flesh-coloured bits where a part comes off.
    static void PartComeOff(engine::ParticleSystem& fx);
    /// Green sparkles rising where a part grows back.
    static void PartHeal(engine::ParticleSystem& fx);
    /// A ring of green crosses where a heal pickup is taken.
    static void HealPickedUp(engine::ParticleSystem& fx);
    /// A white-and-yellow flash where a fighter's blow lands.
    static void Hit(engine::ParticleSystem& fx);
};

} // namespace content
