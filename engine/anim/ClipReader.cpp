/*
 * Copies the animation channels of a loaded model into curves that name their node instead of
 * indexing it, and stops with a DataError at the first value that does not fit. A curve that
 * ReadCurve returns has at least one key and ordered times, so Read can take the clip's length
 * from the last ones. Events are read after the curves, because ReadEvents checks their times
 * against that length. The `at` string passed down becomes the field path in errors.
 */
#include "engine/anim/ClipReader.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/DataReader.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

using Path = Model::Channel::Path;

bool AllFinite(const std::vector<float>& values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

AnimationClip::Curve ReadCurve(const Model& model, const Model::Channel& channel, const std::string& at) {
    // Throws on every call, so nothing after a failed check runs; the node lookup below depends on
    // this to stay within the array.
    auto fail = [&](const std::string& field, const std::string& what) {
        throw DataError(model.file, at + field, what);
    };
    if (channel.node < 0 || channel.node >= static_cast<int>(model.nodes.size()))
        fail(".target.node", "refers to a missing node");
    const Model::Node& node = model.nodes[static_cast<size_t>(channel.node)];
    AnimationClip::Curve curve;
    curve.target = node.name;
    switch (channel.path) {
    case Path::Translation:
        curve.property = AnimationClip::Property::Position;
        break;
    case Path::Rotation:
        curve.property = AnimationClip::Property::Rotation, curve.components = 4;
        break;
    case Path::Scale:
        curve.property = AnimationClip::Property::Scale;
        break;
    case Path::Weights: {
        curve.property = AnimationClip::Property::BlendShapeWeights;
        if (node.mesh < 0 || node.mesh >= static_cast<int>(model.meshes.size()) ||
            !model.meshes[static_cast<size_t>(node.mesh)].mesh)
            fail(".target.node", "animates the weights of \"" + node.name + "\", which has no mesh");
        // One weight per morph target in each key, so the mesh sets the width of the curve: 5
        // targets make 5 floats a key. Zero is refused, as the size check below would then accept
        // an empty value list.
        curve.components = model.meshes[static_cast<size_t>(node.mesh)].mesh->BlendShapeCount();
        if (curve.components == 0)
            fail(".target.node", "animates the weights of \"" + node.name + "\", whose mesh has no morph targets");
        break;
    }
    }
    switch (channel.interpolation) {
    case Model::Channel::Interpolation::Step:
        curve.interpolation = AnimationClip::Interpolation::Step;
        break;
    case Model::Channel::Interpolation::Linear:
        curve.interpolation = AnimationClip::Interpolation::Linear;
        break;
    case Model::Channel::Interpolation::CubicSpline:
        curve.interpolation = AnimationClip::Interpolation::CubicSpline;
        break;
    }
    curve.times = channel.times;
    curve.values = channel.values;
    const size_t keys = curve.times.size();
    if (keys == 0) fail(".sampler", "has no keys");
    // A glTF cubic spline stores an in-tangent, a value and an out-tangent for each key. A
    // rotation with 5 keys therefore needs 5 * 3 * 4 = 60 floats, against 5 * 1 * 4 = 20 when
    // linear or stepped.
    const size_t per = curve.interpolation == AnimationClip::Interpolation::CubicSpline ? 3 : 1;
    if (curve.values.size() != keys * per * static_cast<size_t>(curve.components))
        fail(".sampler", "holds " + std::to_string(curve.values.size()) + " values for " + std::to_string(keys) +
                             " keys of " + std::to_string(curve.components) +
                             (per == 3 ? " floats with tangents" : " floats"));
    for (size_t k = 0; k < keys; ++k) {
        if (!std::isfinite(curve.times[k]) || curve.times[k] < 0.0f)
            fail(".sampler", "key time " + std::to_string(k) + " is not a finite number of seconds from 0");
        // Equal neighbours pass: times 0, 0.5, 0.5, 1 are accepted, so code that divides by the
        // gap between two keys must expect a gap of zero.
        if (k > 0 && curve.times[k] < curve.times[k - 1]) fail(".sampler", "key times go backwards");
    }
    if (!AllFinite(curve.values)) fail(".sampler", "holds a value that is not a finite number");
    return curve;
}

void ReadEvents(const Model& model, const Model::Animation& animation, const std::string& at, AnimationClip& clip) {
    if (animation.extras.empty()) return;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line turns into a DataError naming the file.
    nlohmann::json extras = nlohmann::json::parse(animation.extras, nullptr, false);
    if (extras.is_discarded()) throw DataError(model.file, at + ".extras", "is not JSON");
    // Extras may hold other data, so a missing "events" means no events and is not an error.
    if (!extras.is_object() || !extras.contains("events")) return;
    DataReader list(extras["events"], model.file, at + ".extras.events");
    if (!list.Json().is_array()) list.Fail("", "must be an array");
    for (size_t i = 0; i < list.Json().size(); ++i) {
        DataReader r(list.Json()[i], model.file, list.Path() + "[" + std::to_string(i) + "]");
        if (!r.Json().is_object()) r.Fail("", "must be an object");
        AnimationEvent e;
        e.time = r.Get<float>("time");
        // Both ends count: in a clip of 1.5 s an event at 1.5 passes and one at 1.6 fails. A clip
        // of length 0 accepts events at time 0 alone.
        if (!std::isfinite(e.time) || e.time < 0.0f || e.time > clip.length)
            r.Fail("time", "must lie within the clip's " + std::to_string(clip.length) + " s");
        e.functionName = r.Get<std::string>("function");
        if (e.functionName.empty()) r.Fail("function", "must name a function");
        e.floatParameter = r.Get<float>("float", 0.0f);
        if (!std::isfinite(e.floatParameter)) r.Fail("float", "must be a finite number");
        e.intParameter = r.Get<int>("int", 0);
        clip.AddEvent(std::move(e));
    }
}

} // namespace

std::vector<std::shared_ptr<const AnimationClip>> ClipReader::Read(const Model& model) {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (size_t i = 0; i < model.animations.size(); ++i) {
        const Model::Animation& animation = model.animations[i];
        const std::string at = "animations[" + std::to_string(i) + "]";
        auto clip = std::make_shared<AnimationClip>();
        clip->name = animation.name.empty() ? at : animation.name;
        for (size_t c = 0; c < animation.channels.size(); ++c) {
            clip->curves.push_back(
                ReadCurve(model, animation.channels[c], at + ".channels[" + std::to_string(c) + "]"));
            // The clip lasts as long as its longest curve: last keys at 0.5 and 1.25 give 1.25.
            // Calling back() on the times needs a key to be there, which ReadCurve has checked.
            clip->length = std::max(clip->length, clip->curves.back().times.back());
        }
        ReadEvents(model, animation, at, *clip);
        clips.push_back(std::move(clip));
    }
    return clips;
}

std::vector<std::shared_ptr<const AnimationClip>> ClipReader::ReadFile(const std::filesystem::path& file) {
    return Read(*Model::LoadFile(file));
}

} // namespace engine
