/*
 * Runs one effect from seeding to its stop action. The module registers it while enabled and calls
 * Simulate, which ages, moves and removes old particles before it lets Emit add new ones. Play and
 * Stop mostly set flags and counters that Simulate acts on later, so the stop action is reached
 * only from Simulate. AppendBillboards then reads the surviving particles without changing them.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticlesModule.h"

namespace engine {

void ParticleSystem::Awake() {
    if (ParticlesModule* m = ParticlesModule::Current()) _random.Seed(m->NextSeed());
}

void ParticleSystem::OnEnable() {
    if (ParticlesModule* m = ParticlesModule::Current()) m->Register(this);
    // Starts this effect alone, since each child decides by its own playOnAwake.
    if (playOnAwake) Play(false);
}

// Flags, clock and particles stay as they are, so an effect disabled while emitting resumes where
// it was: Play skips it on the next enable.
void ParticleSystem::OnDisable() {
    if (ParticlesModule* m = ParticlesModule::Current()) m->Unregister(this);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>();
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) {
        // An effect already emitting keeps its cycle. One that only waits for its last particles
        // starts a new cycle, and those particles stay.
        if (s->_emitting) continue;
        s->_playing = true;
        s->_emitting = true;
        s->_hadPlayed = true;
        s->_time = 0.0f;
        s->_delayLeft = s->startDelay;
        s->_emitCarry = 0.0f;
        s->_nextBurst = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* s : Family(withChildren)) {
        s->_emitting = false;
        s->_playing = false;
        if (clear) s->_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Family(withChildren)) s->_particles.clear();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing || !_particles.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>())
        if (s != this && (s->_playing || !s->_particles.empty())) return true;
    return false;
}

void ParticleSystem::Emit(int count) {
    Matrix4 toWorld = transform().LocalToWorldMatrix();
    Quaternion rot = transform().Rotation();
    // Particles over the cap are dropped, not postponed: the caller has already taken them out of
    // its carry.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        Vector3 dir(0, 0, 1);
        Vector3 offset(0.0f);
        switch (shape) {
        case EmitterShape::Point:
            break;
        case EmitterShape::Sphere: {
            // A uniform direction; the start point anywhere within the radius along it.
            float z = _random.Range(-1.0f, 1.0f);
            float a = _random.Range(0.0f, 6.2831853f);
            // Radius of the unit sphere's circle at height z, so z = 0.6 gives 0.8. The max keeps
            // rounding from passing a negative number to sqrt.
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = Vector3(r * std::cos(a), r * std::sin(a), z);
            offset = dir * (shapeRadius * _random.Value());
            break;
        }
        case EmitterShape::Cone: {
            float a = _random.Range(0.0f, 6.2831853f);
            // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at
            // half the radius, which encloses a quarter of the area.
            float d = std::sqrt(_random.Value());
            Vector3 disc(std::cos(a) * d, std::sin(a) * d, 0.0f);
            offset = disc * shapeRadius;
            // The tilt grows from the centre to the rim, where it reaches shapeAngle. The clamp
            // stops short of 90 degrees, where the tangent blows up.
            float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            dir = Normalized(Vector3(disc.x * spread, disc.y * spread, 1.0f));
            break;
        }
        }
        float speed = startSpeed.Evaluate(_random);
        // The floor keeps the division by lifetime in AppendBillboards finite.
        p.lifetime = std::max(1e-3f, startLifetime.Evaluate(_random));
        p.startSize = startSize.Evaluate(_random);
        p.rotation = startRotation.Evaluate(_random);
        if (!startColorPalette.empty())
            p.startColor =
                startColorPalette[static_cast<size_t>(_random.Range(0, static_cast<int>(startColorPalette.size())))];
        else p.startColor = randomColor ? glm::mix(startColor, startColor2, _random.Value()) : startColor;
        // World particles are placed once, here, and no longer follow the node. Its scale affects
        // their offset but not their speed.
        if (simulationSpace == SimulationSpace::World) {
            p.position = Vector3(toWorld * Vector4(offset, 1.0f));
            p.velocity = rot * dir * speed;
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move what is out.
    Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // Local velocities turn with the node, so world down is expressed in its frame first.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f)
        gravity = glm::inverse(transform().Rotation()) * gravity;
    // Drag 2 over 0.1 s keeps 0.8 of the speed. The floor at 0 stops a long step from reversing
    // the motion.
    float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Removing before emitting frees room under maxParticles for this step's new particles.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        float step = dt;
        if (_delayLeft > 0.0f) {
            float used = std::min(_delayLeft, step);
            _delayLeft -= used;
            step -= used;
        }
        // Splits the step at cycle ends: with duration 1, time 0.9 and step 0.3, slices of 0.1 and
        // 0.2 run, so no burst is missed across the wrap.
        while (step > 0.0f && _emitting) {
            float cycleLeft = duration - _time;
            float slice = std::min(step, std::max(0.0f, cycleLeft));
            float from = _time;
            _time += slice;
            step -= slice;
            _emitCarry += rateOverTime * slice;
            // The fraction carries over: 2.5 due emits 2 and leaves 0.5.
            int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            // Bursts must be listed in ascending time, as the scan halts at the first one outside
            // the slice. The index keeps a burst on a shared boundary from firing twice.
            while (_nextBurst < bursts.size() && bursts[_nextBurst].time >= from && bursts[_nextBurst].time <= _time) {
                n += bursts[_nextBurst].count;
                ++_nextBurst;
            }
            Emit(n);
            if (_time >= duration) {
                if (looping) {
                    _time = 0.0f;
                    _nextBurst = 0;
                    // A cycle without length uses up none of the step, so the loop would never
                    // end.
                    if (duration <= 0.0f) break;
                } else {
                    _emitting = false; // the cycle is over: wait for the last particles
                }
            }
        }
    }
    if (!_emitting && _playing && _particles.empty()) _playing = false;
    // Comes last because the action may disable or destroy this object.
    if (_hadPlayed && !_playing && _particles.empty()) FinishStop();
}

void ParticleSystem::FinishStop() {
    // Cleared before the action, so it runs once per play and a Play made from the callback is not
    // undone.
    _hadPlayed = false;
    switch (stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        gameObject().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Destroy(&gameObject());
        break;
    case ParticleStopAction::Callback:
        if (onStopped) onStopped();
        break;
    }
}

void ParticleSystem::AppendBillboards(std::vector<Billboard>& out) const {
    Matrix4 toWorld = simulationSpace == SimulationSpace::Local ? transform().LocalToWorldMatrix() : Matrix4(1.0f);
    float scale = simulationSpace == SimulationSpace::Local ? transform().LossyScale().x : 1.0f;
    for (const Particle& p : _particles) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Billboard b;
        b.position = Vector3(toWorld * Vector4(p.position, 1.0f));
        b.size = p.startSize * Lerp(1.0f, endSizeMultiplier, t) * scale;
        b.rotation = p.rotation;
        b.color = p.startColor;
        b.color.a *= Lerp(1.0f, endAlphaMultiplier, t);
        // A borrowed pointer: the billboard is usable only while something still owns the sprite.
        b.sprite = sprite.get();
        b.beneathForeground = beneathForeground;
        out.push_back(b);
    }
}

} // namespace engine
