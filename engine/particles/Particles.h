#pragma once
// engine/particles: particle effects simulated on the CPU (emission over time and in bursts, start
// lifetime, speed, size and colour, gravity, looping, stop actions, child effects) and handed to the
// renderer as camera-facing billboards. It does not draw: the renderer reads Billboards().
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
