/*
 * Plays particle effects on pooled copies or on objects the caller supplies. Both routes place the
 * effect first and then start its root particle system. A pooled copy is also given a delayed call
 * that stops it and hands it back, so callers need not return it themselves; a supplied object
 * gets a stop action instead.
 */
#include "game/runtime/utils/ParticleUtilities.h"

#include <algorithm>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"
#include "engine/tween/Tweens.h"
#include "game/runtime/Poolable.h"
#include "game/runtime/Pooler.h"
#include "game/runtime/PoolerHandler.h"

namespace VornTemplate::Utils {

namespace {

// Seconds a played effect keeps its copy beyond its duration and its particles' lifetime.
constexpr float kReturnMargin = 2.5f;

// The particles' lifetime to wait for: the root's, unless effects below it are active, then theirs.
float Lifetime(engine::ParticleSystem& root) {
    // Starting at -1 tells "no active effect below" apart from a child whose lifetime is 0. With a
    // root of 5 s and children of 1 s and 2 s, the result is 2 s.
    float below = -1.0f;
    for (engine::ParticleSystem* fx : root.gameObject().GetComponentsInChildren<engine::ParticleSystem>(false))
        if (fx != &root) below = std::max(below, fx->startLifetime.constantMax);
    return below >= 0.0f ? below : root.startLifetime.constantMax;
}

} // namespace

engine::ParticleSystem& ParticleUtilities::Place(engine::GameObject& effect, engine::Transform& objTransform,
                                                 std::optional<engine::Vector3> pos,
                                                 std::optional<engine::Vector3> scale, bool doParent) {
    engine::Vector3 at = pos ? *pos : doParent ? engine::Vector3(0.0f) : objTransform.Position();
    // The scale is read before the parent changes, since keeping the world placement can alter the
    // local scale. Writing it back below gives the effect the same local scale under its new
    // parent.
    engine::Vector3 size = scale ? *scale : effect.transform().LocalScale();
    if (doParent) effect.transform().SetParent(&objTransform, true);
    auto* fx = effect.GetComponent<engine::ParticleSystem>();
    if (!fx) throw engine::DataError(effect.Name(), "ParticleSystem", "the effect's root holds no particle effect");
    // The default position matches the space used here: the parent's origin when parented, the
    // world position of objTransform otherwise.
    if (doParent) effect.transform().SetLocalPosition(at);
    else effect.transform().SetPosition(at);
    // A zero size would make the effect invisible, so it counts as "leave the scale alone".
    if (size != engine::Vector3(0.0f)) effect.transform().SetLocalScale(size);
    return *fx;
}

engine::ParticleSystem& ParticleUtilities::PlayParticle(const std::string& poolerName, engine::Transform& objTransform,
                                                        std::optional<engine::Vector3> pos,
                                                        std::optional<engine::Vector3> scale, bool doParent,
                                                        std::string_view setting) {
    Pooler& pooler = PoolerHandler::RequirePooler(poolerName, objTransform.gameObject().Name(), std::string(setting));
    return PlayParticle(pooler, objTransform, pos, scale, doParent);
}

engine::ParticleSystem& ParticleUtilities::PlayParticle(Pooler& pooler, engine::Transform& objTransform,
                                                        std::optional<engine::Vector3> pos,
                                                        std::optional<engine::Vector3> scale, bool doParent) {
    engine::GameObject* copy = pooler.GetObject(true, false);
    engine::ParticleSystem* fx = nullptr;
    try {
        fx = &Place(*copy, objTransform, pos, scale, doParent);
    } catch (...) {
        // A copy that cannot play goes straight back rather than staying taken for ever.
        copy->GetComponent<Poolable>()->ClearMe();
        // The caller still gets the original error once the copy is back in its pool.
        throw;
    }
    fx->Play();
    // A lifetime of 1.5 s and a duration of 1 s give 1.5 + 1 + 2.5 = 5 s before the copy goes
    // back.
    float wait = Lifetime(*fx) + fx->duration + kReturnMargin;
    // The copy may be destroyed before the delay ends, for instance along with the object it was
    // parented to. Weak references let the call skip whatever is gone.
    engine::Weak<engine::ParticleSystem> effect(fx);
    engine::Weak<Poolable> marker(copy->GetComponent<Poolable>());
    engine::Tweens::DelayedCall(
        wait,
        [effect, marker] {
            if (engine::ParticleSystem* played = effect.Get()) played->Stop();
            if (Poolable* p = marker.Get()) p->ClearMe();
        },
        /*ignoreTimeScale=*/false);
    return *fx;
}

engine::ParticleSystem& ParticleUtilities::PlayParticle(engine::GameObject& expObj, engine::Transform& objTransform,
                                                        std::optional<engine::Vector3> pos,
                                                        std::optional<engine::Vector3> scale, bool doParent,
                                                        engine::ParticleStopAction stopAction) {
    // No return is scheduled on this route; what happens at the end is left to stopAction.
    engine::ParticleSystem& fx = Place(expObj, objTransform, pos, scale, doParent);
    fx.Play();
    fx.stopAction = stopAction;
    return fx;
}

} // namespace VornTemplate::Utils
