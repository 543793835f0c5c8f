/*
 * Plays an animator controller on the nodes under its object: Bind resolves clip curves to slots,
 * a rest pose and masks, and Advance runs one frame over them. A frame starts triggered
 * transitions, moves the playheads while collecting the events they pass, starts untriggered
 * transitions, then samples, mixes and layers poses in buffers before writing them to the nodes.
 * Events fire last, so handlers see the finished pose. The play and fade calls change only a
 * layer's playing state, and the nodes follow at the next Advance. Bind must run first, because it
 * sizes the layers, triggers and buffers.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// Buffer numbers: rest and final come first, then three for each layer, so layer 1 has its result
// in 5, its next state in 6 and its frozen pose in 7. Bind allocates 2 + 3 * layers to match.
constexpr int kRest = 0, kFinal = 1;
int ResultOf(int layer) { return 2 + 3 * layer; }
int NextOf(int layer) { return 3 + 3 * layer; }
int FrozenOf(int layer) { return 4 + 3 * layer; }

// Gives bit 0 to position, 1 to rotation and 2 to scale, which WritePose tests as 1, 2 and 4;
// reordering the enum would break that match.
int PropertyBit(AnimationClip::Property p) { return static_cast<int>(p); }

Vector3 Blend(Vector3 a, Vector3 b, float t) { return t >= 1.0f ? b : t <= 0.0f ? a : a * (1.0f - t) + b * t; }

// Normalised linear blend the short way round: cheap, and exact halfway.
Quaternion Blend(Quaternion a, Quaternion b, float t) {
    if (t >= 1.0f) return b;
    if (t <= 0.0f) return a;
    // q and -q are the same rotation, so flipping one keeps the blend on the shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(Quaternion(a.w * (1.0f - t) + b.w * t, a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t,
                                     a.z * (1.0f - t) + b.z * t));
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : _controller(std::move(controller)) {}

Animator::~Animator() {
    // The module holds a raw pointer to this animator, which must not outlive it.
    if (_module) _module->Unregister(this);
}

void Animator::Awake() { Bind(true); }

void Animator::OnEnable() {
    if (!_module) {
        _module = &AnimModule::Of(Engine::Current());
        _module->Register(this);
    }
}

void Animator::OnDisable() {
    if (_module) _module->Unregister(this);
    // Clearing this also makes the module's walk over its copied list pass this animator by in the
    // same frame.
    _module = nullptr;
}

void Animator::OnDestroy() { OnDisable(); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    Bind(true);
}

// Finds the nodes again after the hierarchy has changed. States, playheads and set triggers
// survive while the layer count still matches, and the nodes' placement at this moment becomes the
// new rest pose.
void Animator::Rebind() { Bind(false); }

// Rebuilds what is derived from the controller and the hierarchy: bone and morph slots, curve
// bindings, buffers, rest pose and masks. With resetState the layers also go back to their default
// states and the triggers are cleared. Without a controller it stops after the clearing.
void Animator::Bind(bool resetState) {
    _bones.clear();
    _morphs.clear();
    _bindings.clear();
    _clipBindings.clear();
    _masks.clear();
    _pending.clear();
    if (resetState) {
        _layers.clear();
        _triggers.clear();
    }
    if (!_controller) return;
    const AnimatorController& c = *_controller;
    Transform& root = transform();
    std::map<std::string, int, std::less<>> boneOf, morphOf;
    // Only clips that some state plays are bound; the others keep an empty range.
    std::vector<bool> used(c.clips.size(), false);
    for (const auto& layer : c.layers)
        for (const auto& s : layer.states)
            if (s.clip >= 0) used[static_cast<size_t>(s.clip)] = true;
    int missing = 0;
    std::string firstMissing;
    _clipBindings.assign(c.clips.size(), {0, 0});
    for (size_t k = 0; k < c.clips.size(); ++k) {
        if (!used[k]) continue;
        // A clip's entry is the first index and the count of its run in _bindings, so its curves
        // must be bound in one unbroken stretch.
        _clipBindings[k].first = static_cast<int>(_bindings.size());
        for (const AnimationClip::Curve& curve : c.clips[k]->curves) {
            Transform* node = root.FindDeep(curve.target);
            if (curve.property == AnimationClip::Property::BlendShapeWeights) {
                auto it = morphOf.find(curve.target);
                if (it == morphOf.end()) {
                    auto* renderer = node ? node->gameObject().GetComponent<SkinnedMeshRenderer>() : nullptr;
                    // The renderer needs at least as many blend shapes as the curve has floats. A
                    // curve without its target is counted and skipped, so the rest of the clip
                    // still plays.
                    if (!renderer || renderer->BlendShapeCount() < curve.components) {
                        ++missing;
                        if (firstMissing.empty()) firstMissing = curve.target;
                        continue;
                    }
                    // Morph weights lie end to end: slots of 3 and 2 weights start at 0 and 3.
                    int first = _morphs.empty() ? 0 : _morphs.back().first + _morphs.back().count;
                    _morphs.push_back({Weak<GameObject>(&node->gameObject()), renderer, first, curve.components});
                    it = morphOf.emplace(curve.target, static_cast<int>(_morphs.size()) - 1).first;
                }
                // The first curve bound for a node fixes its slot's size. A curve of another size
                // is left out, since it would write past its slot or fill only part of it.
                if (_morphs[static_cast<size_t>(it->second)].count != curve.components) continue;
                _bindings.push_back({&curve, it->second});
                continue;
            }
            auto it = boneOf.find(curve.target);
            if (it == boneOf.end()) {
                if (!node) {
                    ++missing;
                    if (firstMissing.empty()) firstMissing = curve.target;
                    continue;
                }
                _bones.push_back({Weak<GameObject>(&node->gameObject()), node, 0});
                it = boneOf.emplace(curve.target, static_cast<int>(_bones.size()) - 1).first;
            }
            // The bits gather over all bound clips, so WritePose leaves alone the properties that
            // no bound curve moves.
            _bones[static_cast<size_t>(it->second)].animated |= std::uint8_t(1u << PropertyBit(curve.property));
            _bindings.push_back({&curve, it->second});
        }
        _clipBindings[k].second = static_cast<int>(_bindings.size()) - _clipBindings[k].first;
    }
    if (missing > 0)
        Log::Write("Animator on \"" + gameObject().Name() + "\": " + std::to_string(missing) +
                   " animated node(s) not found under it, the first \"" + firstMissing + "\"");

    const size_t bones = _bones.size(), morphs = _morphs.size();
    _weightCount = morphs ? static_cast<size_t>(_morphs.back().first + _morphs.back().count) : 0;
    // Each weight row ends with one cover value a morph: 5 weights in 2 morphs make a stride of 7.
    _weightStride = _weightCount + morphs;
    const size_t buffers = 2 + 3 * c.layers.size();
    _poses.assign(buffers * bones, PoseEntry{});
    _weights.assign(buffers * _weightStride, 0.0f);
    // Rest is how the nodes stand now. A property that no layer covers in a frame falls back to
    // it.
    for (size_t i = 0; i < bones; ++i) {
        PoseEntry& rest = Pose(kRest)[i];
        rest.position = _bones[i].node->LocalPosition();
        rest.rotation = _bones[i].node->LocalRotation();
        rest.scale = _bones[i].node->LocalScale();
    }
    for (const Morph& m : _morphs)
        for (int w = 0; w < m.count; ++w) Weights(kRest)[m.first + w] = m.renderer->GetBlendShapeWeight(w);

    // One row a layer, bones first and then morphs. A layer without a mask keeps 1 throughout.
    _masks.assign(c.layers.size() * (bones + morphs), 1.0f);
    for (size_t l = 0; l < c.layers.size(); ++l) {
        const auto& mask = c.layers[l].mask;
        if (mask.empty()) continue;
        std::vector<Transform*> under;
        // Names not found are passed over; if none is found, the layer's whole row becomes 0 and
        // it shows nothing.
        for (const std::string& name : mask)
            if (Transform* t = root.FindDeep(name)) under.push_back(t);
        auto inside = [&](const Transform* node) {
            return std::any_of(under.begin(), under.end(), [&](const Transform* m) { return node->IsChildOf(m); });
        };
        float* row = _masks.data() + l * (bones + morphs);
        for (size_t i = 0; i < bones; ++i) row[i] = inside(_bones[i].node) ? 1.0f : 0.0f;
        for (size_t i = 0; i < morphs; ++i) row[bones + i] = inside(&_morphs[i].renderer->transform()) ? 1.0f : 0.0f;
    }

    // A rebind also comes here when the layer count differs, since the layers and triggers must
    // match the controller before anything indexes them.
    if (resetState || _layers.size() != c.layers.size()) {
        _layers.assign(c.layers.size(), LayerRun{});
        for (size_t l = 0; l < c.layers.size(); ++l) {
            _layers[l].current.state = c.layers[l].defaultState;
            _layers[l].weight = c.layers[l].weight;
        }
        _triggers.assign(c.triggers.size(), 0);
    }
    // The most a frame can cross without growing the list.
    _pending.reserve(64);
}

// Null without a controller or when either index is out of range; the callers treat that as a
// layer with nothing to play.
const AnimatorController::State* Animator::StateOf(int layer, int state) const {
    if (!_controller || layer < 0 || layer >= static_cast<int>(_controller->layers.size())) return nullptr;
    const auto& states = _controller->layers[static_cast<size_t>(layer)].states;
    return state >= 0 && state < static_cast<int>(states.size()) ? &states[static_cast<size_t>(state)] : nullptr;
}

const AnimationClip* Animator::ClipOf(int layer, int state) const {
    const AnimatorController::State* s = StateOf(layer, state);
    return s && s->clip >= 0 ? _controller->clips[static_cast<size_t>(s->clip)].get() : nullptr;
}

// A state without a clip, or with one of no length, counts as 1 s, so dividing by this never meets
// zero.
double Animator::StateLength(int layer, int state) const {
    const AnimationClip* clip = ClipOf(layer, state);
    return clip && clip->length > 0.0f ? clip->length : 1.0;
}

// Finds a state on one layer or, when layer is negative, on the first layer that has it. A miss is
// logged under the name of the call and leaves both outputs untouched.
bool Animator::Resolve(std::string_view state, int layer, int& layerIndex, int& stateIndex, const char* call) const {
    if (_controller) {
        const int count = static_cast<int>(_controller->layers.size());
        for (int l = layer < 0 ? 0 : layer; l < count && (layer < 0 || l == layer); ++l) {
            const auto& info = _controller->layers[static_cast<size_t>(l)];
            int s = info.FindState(state);
            // The name may carry its layer: on layer Base, Base.Run has its dot at index 4 and is
            // looked up as Run. The whole name is tried first, so a state whose own name holds a
            // dot is still found.
            if (s < 0 && state.size() > info.name.size() + 1 && state.starts_with(info.name) &&
                state[info.name.size()] == '.')
                s = info.FindState(state.substr(info.name.size() + 1));
            if (s >= 0) {
                layerIndex = l, stateIndex = s;
                return true;
            }
        }
    }
    Log::Write("Animator on \"" + gameObject().Name() + "\": " + call + " of no state \"" + std::string(state) + "\"" +
               (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    int l = 0, s = 0;
    if (Resolve(state, layer, l, s, "Play")) PlayState(l, s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int l = 0, s = 0;
    if (!Resolve(state, layer, l, s, "CrossFade")) return;
    float length = std::isfinite(normalizedTransitionDuration) ? std::max(0.0f, normalizedTransitionDuration) : 0.0f;
    float offset = std::isfinite(normalizedTimeOffset) ? std::max(0.0f, normalizedTimeOffset) : 0.0f;
    // The fade length is a fraction of the state being left, the offset a fraction of the state
    // being entered.
    CrossFadeState(l, s, FadeSeconds(l, length), offset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTimeOffset) {
    int l = 0, s = 0;
    if (!Resolve(state, layer, l, s, "CrossFadeInFixedTime")) return;
    float offset = std::isfinite(normalizedTimeOffset) ? std::max(0.0f, normalizedTimeOffset) : 0.0f;
    CrossFadeState(l, s, std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f, offset);
}

void Animator::PlayState(int layer, int state, float normalizedTime) {
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    // A time that is not finite means keep: a state already playing is left alone, and one being
    // faded into takes over at its own playhead; failing both, the state starts from 0. A finite
    // time jumps there, with negative ones held at 0.
    const bool keep = !std::isfinite(normalizedTime);
    if (keep && !run.fading && run.current.state == state) return;
    if (keep && run.fading && run.next.state == state) {
        run.current = run.next;
    } else {
        run.current.state = state;
        run.current.time = (keep ? 0.0 : std::max(0.0f, normalizedTime)) * StateLength(layer, state);
    }
    run.fading = run.frozen = false;
}

// Turns a fade length given in state lengths into seconds: 0.25 of a 2 s state at speed 2 gives
// 0.25 * 2 / 2 = 0.25 s. A missing state, or a speed not above 0, counts as speed 1.
double Animator::FadeSeconds(int layer, float normalizedLength) const {
    const int leaving = LatestState(_layers[static_cast<size_t>(layer)]);
    const AnimatorController::State* from = StateOf(layer, leaving);
    return normalizedLength * StateLength(layer, leaving) / (from && from->speed > 0.0f ? from->speed : 1.0f);
}

void Animator::CrossFadeState(int layer, int state, double seconds, float normalizedOffset) {
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    // A fade of no length switches at once, which also keeps fadeLength above 0 for the division
    // in Advance.
    if (!(seconds > 0.0)) return PlayState(layer, state, normalizedOffset);
    if (run.fading) {
        // Cut short: fade on from what the layer showed last, so nothing jumps.
        std::copy_n(Pose(ResultOf(layer)), _bones.size(), Pose(FrozenOf(layer)));
        std::copy_n(Weights(ResultOf(layer)), _weightStride, Weights(FrozenOf(layer)));
        run.current = run.next;
        // From here the frozen pose stands in for the current state until this fade ends or
        // PlayState cuts it off.
        run.frozen = true;
    }
    run.next.state = state;
    run.next.time = normalizedOffset * StateLength(layer, state);
    run.fading = true;
    run.fadeElapsed = 0.0;
    run.fadeLength = seconds;
}

void Animator::SetTrigger(std::string_view name) {
    int t = _controller ? _controller->FindTrigger(name) : -1;
    if (t < 0) {
        Log::Write("Animator on \"" + gameObject().Name() + "\": no trigger \"" + std::string(name) + "\"");
        return;
    }
    // Stays set from frame to frame until a transition takes it, ResetTrigger clears it or the
    // states are reset, so it may be set before its transition is ready.
    _triggers[static_cast<size_t>(t)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int t = _controller ? _controller->FindTrigger(name) : -1;
    if (t < 0) {
        Log::Write("Animator on \"" + gameObject().Name() + "\": no trigger \"" + std::string(name) + "\"");
        return;
    }
    _triggers[static_cast<size_t>(t)] = 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    int t = _controller ? _controller->FindTrigger(name) : -1;
    return t >= 0 && _triggers[static_cast<size_t>(t)] != 0;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorController::State* s = StateOf(layer, p.state);
    if (!s) return info;
    info.name = s->name;
    info.layerName = _controller->layers[static_cast<size_t>(layer)].name;
    info.length = static_cast<float>(StateLength(layer, p.state));
    // The playhead is not wrapped, so this runs past 1: 3 s into a 2 s state gives 1.5.
    info.normalizedTime = static_cast<float>(p.time / info.length);
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    // During a fade this is still the state being left; GetNextAnimatorStateInfo gives the one
    // coming in.
    return InfoOf(layer, _layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !_layers[static_cast<size_t>(layer)].fading) return {};
    return InfoOf(layer, _layers[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<size_t>(layer)].fading;
}

bool Animator::HasState(std::string_view state, int layer) const {
    if (!_controller) return false;
    // Takes the bare state name only, not the form with the layer in front that Play accepts.
    for (int l = 0; l < LayerCount(); ++l)
        if ((layer < 0 || l == layer) && _controller->layers[static_cast<size_t>(l)].FindState(state) >= 0) return true;
    return false;
}

int Animator::GetLayerIndex(std::string_view name) const { return _controller ? _controller->FindLayer(name) : -1; }

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // clamp would let a NaN through, and it would then spread into the blended pose.
    if (layer >= 0 && layer < LayerCount() && !std::isnan(weight))
        _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// A negative from matches whichever state the layer is in, and a negative exitTime sets no wait.
// During a fade the incoming state is the one tested. Exit time counts in state lengths on the
// unwrapped playhead: 0.9 of a 2 s state is reached at 1.8 s and stays reached in later loops.
bool Animator::TransitionReady(const AnimatorController::Transition& t) const {
    const LayerRun& run = _layers[static_cast<size_t>(t.layer)];
    const int latest = LatestState(run);
    if (t.from >= 0 && t.from != latest) return false;
    if (t.exitTime >= 0.0f) {
        const Playing& p = run.fading ? run.next : run.current;
        if (p.time / StateLength(t.layer, latest) < t.exitTime) return false;
    }
    return true;
}

// Runs twice a frame. Triggered transitions go before the playheads move, so the new state
// advances in the same frame; the others go after, so an exit time reached in this frame counts at
// once. On each layer the first ready transition in the controller's order wins.
void Animator::StartTransitions(bool triggered) {
    const auto& transitions = _controller->transitions;
    if (triggered) {
        // Each set trigger starts the first ready transition it has on every layer, then is taken.
        for (size_t trigger = 0; trigger < _triggers.size(); ++trigger) {
            // Triggers go in index order, so a later one sees the states that earlier ones have
            // just started.
            if (!_triggers[trigger]) continue;
            bool taken = false;
            for (int layer = 0; layer < LayerCount(); ++layer)
                for (const auto& t : transitions)
                    if (t.layer == layer && t.trigger == static_cast<int>(trigger) && TransitionReady(t)) {
                        CrossFadeState(layer, t.to, FadeSeconds(layer, t.length), t.offset);
                        taken = true;
                        break;
                    }
            // Cleared only after every layer has looked, so one trigger can move several layers. A
            // trigger with no ready transition waits for a later frame.
            if (taken) _triggers[trigger] = 0;
        }
        return;
    }
    for (int layer = 0; layer < LayerCount(); ++layer)
        for (const auto& t : transitions)
            if (t.layer == layer && t.trigger < 0 && TransitionReady(t)) {
                CrossFadeState(layer, t.to, FadeSeconds(layer, t.length), t.offset);
                break;
            }
}

// Moves one playhead by the step times its state's speed and, if asked, queues the events it
// passes. The time is left unwrapped here; SampleState wraps or clamps it through TimeAt.
void Animator::MovePlayhead(int layer, Playing& p, double step, bool collectEvents) {
    const AnimatorController::State* s = StateOf(layer, p.state);
    if (!s) return;
    const double from = p.time, delta = step * s->speed, to = from + delta;
    p.time = to;
    const AnimationClip* clip = ClipOf(layer, p.state);
    if (!collectEvents || !clip || clip->events.empty() || !(delta > 0.0)) return;
    // An event fires where the playhead passes it: from <= its place < to, once per loop passed.
    auto collect = [&](const AnimationEvent& e, double place) {
        if (place < from || place >= to) return;
        // Stored as a fraction of this move, so events of layers at different speeds sort into one
        // order: moving from 1.0 to 1.2 past an event at 1.05 gives 0.25.
        PendingEvent pending{(place - from) / delta, &e};
        auto at = std::upper_bound(_pending.begin(), _pending.end(), pending.at,
                                   [](double a, const PendingEvent& b) { return a < b.at; });
        _pending.insert(at, pending);
    };
    const double length = clip->length;
    // The playhead runs on past the end of a state that does not loop, so an event at the very end
    // is still passed, once.
    if (!s->loop || !(length > 0.0)) {
        for (const AnimationEvent& e : clip->events) collect(e, e.time);
        return;
    }
    // With a length of 1 and a move from 0.9 to 2.1, loops 0, 1 and 2 are walked, and an event at
    // 0 fires at 1 and at 2.
    for (double loop = std::floor(from / length); loop * length < to; loop += 1.0)
        for (const AnimationEvent& e : clip->events) collect(e, loop * length + e.time);
}

// Writes one state's clip into a buffer. Cover tells for each property whether the clip holds it,
// and is cleared first because the buffer still has old values; Mix and ApplyLayer give anything
// under a cover of 0 no weight.
void Animator::SampleState(int layer, const Playing& p, int buffer) {
    PoseEntry* pose = Pose(buffer);
    float* weights = Weights(buffer);
    for (size_t i = 0; i < _bones.size(); ++i) pose[i].cover[0] = pose[i].cover[1] = pose[i].cover[2] = 0.0f;
    std::fill_n(weights + _weightCount, _morphs.size(), 0.0f);
    const AnimatorController::State* s = StateOf(layer, p.state);
    if (!s || s->clip < 0) return;
    const AnimationClip& clip = *_controller->clips[static_cast<size_t>(s->clip)];
    const auto time = static_cast<float>(clip.TimeAt(p.time, s->loop));
    const auto [first, count] = _clipBindings[static_cast<size_t>(s->clip)];
    // What the layer's mask leaves out is never shown: not sampled either.
    const float* mask = _masks.data() + static_cast<size_t>(layer) * (_bones.size() + _morphs.size());
    for (int b = first; b < first + count; ++b) {
        const Binding& binding = _bindings[static_cast<size_t>(b)];
        const AnimationClip::Curve& curve = *binding.curve;
        const bool morph = curve.property == AnimationClip::Property::BlendShapeWeights;
        if (mask[(morph ? _bones.size() : 0) + static_cast<size_t>(binding.slot)] == 0.0f) continue;
        // Room for a rotation, the widest of the bone properties. Morph curves may be wider and go
        // straight into the weight row.
        float value[4];
        switch (curve.property) {
        case AnimationClip::Property::Position:
            curve.Evaluate(time, value);
            pose[binding.slot].position = Vector3(value[0], value[1], value[2]);
            pose[binding.slot].cover[0] = 1.0f;
            break;
        case AnimationClip::Property::Rotation:
            curve.Evaluate(time, value);
            pose[binding.slot].rotation = Quaternion(value[3], value[0], value[1], value[2]);
            pose[binding.slot].cover[1] = 1.0f;
            break;
        case AnimationClip::Property::Scale:
            curve.Evaluate(time, value);
            pose[binding.slot].scale = Vector3(value[0], value[1], value[2]);
            pose[binding.slot].cover[2] = 1.0f;
            break;
        case AnimationClip::Property::BlendShapeWeights:
            curve.Evaluate(time, weights + _morphs[static_cast<size_t>(binding.slot)].first);
            weights[_weightCount + static_cast<size_t>(binding.slot)] = 1.0f;
            break;
        }
    }
}

void Animator::Mix(int into, int other, float w) {
    // Each property blends by how much each side holds of it, so a side that lacks it yields.
    auto blend = [w](float& coverA, float coverB) {
        float c = coverA * (1.0f - w) + coverB * w;
        // With both sides covered and w = 0.25, t is 0.25. If only the second side is covered, the
        // cover becomes 0.25 and t becomes 1: its value is taken whole, and the low cover then
        // fades it in over the layers beneath.
        float t = c > 0.0f ? coverB * w / c : 0.0f;
        coverA = c;
        return t;
    };
    PoseEntry* a = Pose(into);
    const PoseEntry* b = Pose(other);
    for (size_t i = 0; i < _bones.size(); ++i) {
        float t = blend(a[i].cover[0], b[i].cover[0]);
        a[i].position = Blend(a[i].position, b[i].position, t);
        t = blend(a[i].cover[1], b[i].cover[1]);
        a[i].rotation = Blend(a[i].rotation, b[i].rotation, t);
        t = blend(a[i].cover[2], b[i].cover[2]);
        a[i].scale = Blend(a[i].scale, b[i].scale, t);
    }
    float* wa = Weights(into);
    const float* wb = Weights(other);
    for (size_t m = 0; m < _morphs.size(); ++m) {
        float t = blend(wa[_weightCount + m], wb[_weightCount + m]);
        for (int k = _morphs[m].first; k < _morphs[m].first + _morphs[m].count; ++k) wa[k] = Lerp(wa[k], wb[k], t);
    }
}

void Animator::ApplyLayer(int layer) {
    const float weight = _layers[static_cast<size_t>(layer)].weight;
    // A layer of no weight shows nothing, yet its playheads still run and its events still fire.
    if (!(weight > 0.0f)) return;
    const float* mask = _masks.data() + static_cast<size_t>(layer) * (_bones.size() + _morphs.size());
    PoseEntry* out = Pose(kFinal);
    const PoseEntry* in = Pose(ResultOf(layer));
    for (size_t i = 0; i < _bones.size(); ++i) {
        // Weight, mask and cover multiply. At a product of 1 the layer replaces what earlier
        // layers left; at 0 it lets that through.
        const float k = weight * mask[i];
        if (!(k > 0.0f)) continue;
        out[i].position = Blend(out[i].position, in[i].position, k * in[i].cover[0]);
        out[i].rotation = Blend(out[i].rotation, in[i].rotation, k * in[i].cover[1]);
        out[i].scale = Blend(out[i].scale, in[i].scale, k * in[i].cover[2]);
    }
    float* wo = Weights(kFinal);
    const float* wi = Weights(ResultOf(layer));
    for (size_t m = 0; m < _morphs.size(); ++m) {
        const float k = weight * mask[_bones.size() + m] * wi[_weightCount + m];
        if (!(k > 0.0f)) continue;
        for (int w = _morphs[m].first; w < _morphs[m].first + _morphs[m].count; ++w)
            wo[w] = k >= 1.0f ? wi[w] : Lerp(wo[w], wi[w], k);
    }
}

void Animator::WritePose() {
    const PoseEntry* pose = Pose(kFinal);
    for (size_t i = 0; i < _bones.size(); ++i) {
        const Bone& bone = _bones[i];
        // The raw node pointer is good only while the weak reference to its object holds, as a
        // node may go between two binds.
        if (!bone.object) continue;
        if (bone.animated & 1u) bone.node->SetLocalPosition(pose[i].position);
        if (bone.animated & 2u) bone.node->SetLocalRotation(pose[i].rotation);
        if (bone.animated & 4u) bone.node->SetLocalScale(pose[i].scale);
    }
    const float* weights = Weights(kFinal);
    for (const Morph& m : _morphs) {
        if (!m.object) continue;
        // Written each frame whether or not a playing clip covers them, so a weight set from
        // outside lasts only until the next Advance.
        for (int w = 0; w < m.count; ++w) m.renderer->SetBlendShapeWeight(w, weights[m.first + w]);
    }
}

void Animator::Advance(float deltaTime) {
    if (!_controller || !IsActiveAndEnabled()) return;
    // Negative times and speeds count as 0. A step of 0 still samples and writes the pose, so the
    // nodes are held in place while paused.
    const double step = std::max(0.0f, deltaTime) * std::max(0.0f, speed);
    _pending.clear();
    StartTransitions(true);
    for (int l = 0; l < LayerCount(); ++l) {
        LayerRun& run = _layers[static_cast<size_t>(l)];
        // A frozen current state is no longer what the layer shows, so its events are not
        // collected. In an ordinary fade both sides call theirs.
        MovePlayhead(l, run.current, step, !(run.fading && run.frozen));
        if (!run.fading) continue;
        MovePlayhead(l, run.next, step, true);
        // The fade runs on the same step as the playheads, so speed stretches or pauses it with
        // them.
        run.fadeElapsed += step;
        if (run.fadeElapsed >= run.fadeLength) {
            // The incoming state keeps the playhead it built up during the fade.
            run.current = run.next;
            run.fading = run.frozen = false;
        }
    }
    // Must come before the sampling: cutting a fade short copies the result buffer, which up to
    // here still holds the last frame's pose.
    StartTransitions(false);

    // Each frame starts again from rest, so blends never build up on the frame before.
    std::copy_n(Pose(kRest), _bones.size(), Pose(kFinal));
    std::copy_n(Weights(kRest), _weightCount, Weights(kFinal));
    for (int l = 0; l < LayerCount(); ++l) {
        LayerRun& run = _layers[static_cast<size_t>(l)];
        if (run.fading && run.frozen) {
            // Copied again each frame of the fade, because Mix overwrites the result buffer.
            std::copy_n(Pose(FrozenOf(l)), _bones.size(), Pose(ResultOf(l)));
            std::copy_n(Weights(FrozenOf(l)), _weightStride, Weights(ResultOf(l)));
        } else {
            SampleState(l, run.current, ResultOf(l));
        }
        if (run.fading) {
            SampleState(l, run.next, NextOf(l));
            // A fade that has just begun has 0 elapsed and shows only the side being left.
            Mix(ResultOf(l), NextOf(l), static_cast<float>(run.fadeElapsed / run.fadeLength));
        }
        ApplyLayer(l);
    }
    WritePose();
    FireEvents();
}

void Animator::FireEvents() {
    if (_pending.empty()) return;
    // The events live in the clips; a handler may swap the controller.
    std::shared_ptr<const AnimatorController> keep = _controller;
    Engine& engine = Engine::Current();
    GameObject& object = gameObject();
    // The size is read again each round: a handler that rebinds this animator empties the list,
    // which ends the loop.
    for (size_t i = 0; i < _pending.size(); ++i) {
        const AnimationEvent& e = *_pending[i].event;
        // By index: a handler may add components.
        for (size_t k = 0; k < object.Components().size(); ++k) {
            Component* c = object.Components()[k].get();
            // Receivers are mixed in beside Component, so a dynamic cast is what finds them.
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
            if (!receiver || !c->Enabled()) continue;
            engine.Guard(object, [&] { receiver->ReceiveAnimationEvent(e); });
        }
        // A handler that disables this animator ends its events too.
        if (!IsActiveAndEnabled() || _controller != keep) break;
    }
    _pending.clear();
}

} // namespace engine
