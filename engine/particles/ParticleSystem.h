#pragma once
// A particle effect on a scene object: emits particles while playing, moves and ages them, and when
// it has stopped and its last particle has died runs its stop action.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Sprite.h"
#include "engine/particles/MinMaxValue.h"

namespace engine {

/// What an effect does once it has fully stopped after playing.
enum class ParticleStopAction { None, Disable, Destroy, Callback };

/// Where particles live once emitted: moving with the effect's node, or left in the world.
enum class SimulationSpace { Local, World };

/// How new particles leave the emitter.
enum class EmitterShape { Point, Sphere, Cone };

struct Particle {
    Vector3 position{0.0f}; // in the simulation space
    Vector3 velocity{0.0f};
    float age = 0.0f;      // seconds
    float lifetime = 1.0f; // seconds
    float startSize = 1.0f;
    Color startColor{1.0f};
    float rotation = 0.0f; // degrees, about the view axis
};

/// One camera-facing quad for the renderer.
struct Billboard {
    Vector3 position{0.0f}; // world
    float size = 1.0f;      // world units, edge length
    float rotation = 0.0f;  // degrees
    Color color{1.0f};
    const Sprite* sprite = nullptr; // nullptr: a soft round dot
    bool beneathForeground = false; // see ParticleSystem::beneathForeground
};

class ParticleSystem : public Component {
public:
    struct Burst {
        float time = 0.0f; // seconds into the cycle
        int count = 10;
    };

    // Settings (the scene or the template sets them).
    /// Seconds of one emission cycle.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    /// Seconds before emission starts after Play.
    float startDelay = 0.0f;
    /// Seconds each particle lives.
    MinMaxValue startLifetime{5.0f};
    /// Units per second along the emission direction.
    MinMaxValue startSpeed{5.0f};
    /// Edge length in world units.
    MinMaxValue startSize{1.0f};
    /// Degrees about the view axis.
    MinMaxValue startRotation{0.0f};
    /// The start colour, or a random blend between it and startColor2 when randomColor is set.
    Color startColor{1.0f};
    Color startColor2{1.0f};
    bool randomColor = false;
    /// When not empty, each particle takes one of these colours at random instead.
    std::vector<Color> startColorPalette;
    /// Multiplier of the world's gravity (9.81 down).
    float gravityModifier = 0.0f;
    /// Speed lost per second as a fraction (0: none).
    float drag = 0.0f;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ParticleStopAction stopAction = ParticleStopAction::None;
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    EmitterShape shape = EmitterShape::Cone;
    /// Cone half-angle in degrees.
    float shapeAngle = 25.0f;
    /// Radius of the emitting disc or sphere.
    float shapeRadius = 1.0f;
    /// Size and alpha at the end of a particle's life, as multipliers of the start (linear over life).
    float endSizeMultiplier = 1.0f;
    float endAlphaMultiplier = 1.0f;
    /// The picture of each particle (nullptr: a soft dot).
    std::shared_ptr<const Sprite> sprite;
    /// Drawn before the render module's foreground subject (RenderModule::SetForeground), so that
    /// the subject's body covers these particles wherever it shows: a burst at a wound frames the
    /// body instead of hiding it.
    bool beneathForeground = false;
    /// Called when the stop action is Callback.
    std::function<void()> onStopped;

    /// Starts (or restarts after Stop) emitting; with children, every effect below this one too.
    void Play(bool withChildren = true);
    /// Stops emitting; particles already out live on, unless `clear` is set.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every particle now.
    void Clear(bool withChildren = true);
    /// Playing: emitting, or waiting for the last particles of a finished cycle.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    /// Stopped with no particle left.
    bool IsStopped() const { return !_playing && _particles.empty(); }
    /// Whether it or (with children) an effect below it still has particles or is playing.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Seconds into the current cycle.
    float CycleTime() const { return _time; }

    /// Advances the effect by `dt` seconds (the module calls it every frame).
    void Simulate(float dt);
    /// Appends this effect's live particles as world-space billboards.
    void AppendBillboards(std::vector<Billboard>& out) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    void FinishStop();
    std::vector<ParticleSystem*> Family(bool withChildren);

    RandomGenerator _random;
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    bool _hadPlayed = false;
    float _time = 0.0f;
    float _delayLeft = 0.0f;
    float _emitCarry = 0.0f;
    std::size_t _nextBurst = 0;
};

} // namespace engine
