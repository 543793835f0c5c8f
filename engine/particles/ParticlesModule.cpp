#include "engine/particles/ParticlesModule.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

ParticlesModule* ParticlesModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<ParticlesModule>() : nullptr;
}

void ParticlesModule::Advance(float deltaTime, float /*unscaledDeltaTime*/) {
    // A copy, into room kept between frames: a stop action may disable or destroy effects while we walk.
    _walked.assign(_systems.begin(), _systems.end());
    for (ParticleSystem* s : _walked)
        if (std::find(_systems.begin(), _systems.end(), s) != _systems.end()) s->Simulate(deltaTime);
}

void ParticlesModule::Register(ParticleSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void ParticlesModule::Unregister(ParticleSystem* system) { std::erase(_systems, system); }

void ParticlesModule::CollectBillboards(std::vector<Billboard>& out) const {
    for (const ParticleSystem* s : _systems) s->AppendBillboards(out);
}

} // namespace engine
