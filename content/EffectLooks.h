#pragma once
// The particle effects the pools hold, as templates: short bursts that play when asked and disable
// themselves when done, so a pool can take them back. Each paints one of the Particles/ pictures.
#include <array>

#include "engine/core/ObjectTemplate.h"

namespace content {

class EffectLooks {
public:
    /// The effects, by template name.
    static constexpr std::array<const char*, 8> Names = {"LandingSmokeVFX", "SplashVFX", "CutVFX",        "HealVFX",
                                                         "PickupVFX",       "HitVFX",    "FinalPunchVFX", "StunnedVFX"};
    /// The template of that name; a DataError for a name not in Names.
    static engine::ObjectTemplate Template(const char* name);
};

} // namespace content
