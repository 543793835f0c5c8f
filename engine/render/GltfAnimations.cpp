/*
 * Turns glTF animations into the model's channels of key times and values. Import sizes the list
 * first and ConvertAnimation fills each entry in place, so an animation keeps its file index.
 * Accessor data and index checks go through the GltfReader, and the counts are checked against the
 * key times before the values are mirrored by flipping signs.
 */
#include "engine/render/GltfAnimations.h"

#include <algorithm>

#include "engine/render/Model.h"

namespace engine {

namespace {

using Path = Model::Channel::Path;

void ConvertAnimation(const GltfReader& r, int index, Model::Animation& out) {
    const tinygltf::Model& g = r.Gltf();
    const auto& src = g.animations[static_cast<size_t>(index)];
    const std::string at = "animations[" + std::to_string(index) + "]";
    out.name = src.name.empty() ? at : src.name;
    out.extras = src.extras_json_string;
    for (size_t c = 0; c < src.channels.size(); ++c) {
        const auto& ch = src.channels[c];
        const std::string cat = at + ".channels[" + std::to_string(c) + "]";
        const auto& s = src.samplers[r.Index(ch.sampler, src.samplers.size(), cat + ".sampler", "sampler")];
        Model::Channel out_ch;
        out_ch.node = static_cast<int>(r.Index(ch.target_node, g.nodes.size(), cat + ".target.node", "node"));
        int components = 3;
        if (ch.target_path == "translation") out_ch.path = Path::Translation;
        else if (ch.target_path == "rotation") out_ch.path = Path::Rotation, components = 4;
        else if (ch.target_path == "scale") out_ch.path = Path::Scale;
        else if (ch.target_path == "weights") out_ch.path = Path::Weights, components = 1;
        else r.Fail(cat + ".target.path", "\"" + ch.target_path + "\" is not a known property");
        if (s.interpolation == "STEP") out_ch.interpolation = Model::Channel::Interpolation::Step;
        else if (s.interpolation == "CUBICSPLINE") out_ch.interpolation = Model::Channel::Interpolation::CubicSpline;
        out_ch.times = r.Floats(s.input, 1, cat + " input");
        out_ch.values = r.Floats(s.output, components, cat + " output");
        size_t keys = out_ch.times.size();
        // A cubic spline stores an in-tangent, a value and an out-tangent for each key, so two
        // translation keys hold 2 * 3 * 3 = 18 floats.
        size_t per = out_ch.interpolation == Model::Channel::Interpolation::CubicSpline ? 3 : 1;
        if (out_ch.path == Path::Weights) {
            // The number of blend shapes is not known here, so the values need only divide evenly
            // among the keys; testing for zero keys first avoids a modulo by zero.
            if (keys == 0 || out_ch.values.size() % (keys * per) != 0)
                r.Fail(cat + " output", "count does not fit the key times");
            // glTF weights run from 0 to 1 and the engine's in percent: 0.25 becomes 25.
            for (float& v : out_ch.values) v *= 100.0f;
        } else {
            if (out_ch.values.size() != keys * per * static_cast<size_t>(components))
                r.Fail(cat + " output", "count does not fit the key times");
            // The step is one vector or quaternion, so spline tangents are mirrored along with the
            // values.
            for (size_t i = 0; i + static_cast<size_t>(components) <= out_ch.values.size();
                 i += static_cast<size_t>(components)) {
                // Mirroring X negates a translation's x and a rotation's y and z; scales stay as
                // they are.
                if (out_ch.path == Path::Translation) out_ch.values[i] = -out_ch.values[i];
                if (out_ch.path == Path::Rotation)
                    out_ch.values[i + 1] = -out_ch.values[i + 1], out_ch.values[i + 2] = -out_ch.values[i + 2];
            }
        }
        // Equal neighbouring times pass; only a step back is refused.
        for (size_t k = 1; k < keys; ++k)
            if (out_ch.times[k] < out_ch.times[k - 1]) r.Fail(cat + " input", "key times go backwards");
        // The times are in order by now, so the last is the channel's latest, and the longest
        // channel sets the length.
        if (keys) out.length = std::max(out.length, out_ch.times.back());
        out.channels.push_back(std::move(out_ch));
    }
}

} // namespace

void GltfAnimations::Import(const GltfReader& r, Model& model) {
    model.animations.resize(r.Gltf().animations.size());
    for (size_t i = 0; i < model.animations.size(); ++i) ConvertAnimation(r, static_cast<int>(i), model.animations[i]);
}

} // namespace engine
