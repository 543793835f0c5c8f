/*
 * Turns a controller's JSON into an AnimatorController handed out as const, with names resolved to
 * indices on the way. Load looks in a per-thread cache, reads the JSON and the model it names, and
 * gives both to Parse. Parse works in dependency order: clips from the model, then triggers,
 * layers with their states, and last the transitions, which refer to all but the clips. The small
 * readers above it carry the JSON path along so that an error names the exact element. Code after
 * a Fail call uses the value just checked, so it relies on Fail not returning.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <map>

#include "engine/anim/ClipReader.h"
#include "engine/core/DataError.h"
#include "engine/core/DataReader.h"
#include "engine/core/Resources.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

// Serves lists of pointers and lists of values alike: the requires test picks `->` where the
// element supports it and `.` otherwise. The search is linear and gives the first match, or -1,
// which callers test with `< 0`.
template <class T> int IndexOf(const std::vector<T>& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if constexpr (requires { list[i]->name; }) {
            if (std::string_view(list[i]->name) == name) return static_cast<int>(i);
        } else if (std::string_view(list[i].name) == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The finite test is needed beside the sign test, because NaN is not below 0 and would pass. The
// fallback goes through the same check.
float NonNegative(const DataReader& r, std::string_view field, float fallback) {
    float v = r.Get<float>(field, fallback);
    if (!std::isfinite(v) || v < 0.0f) r.Fail(field, "must be a number of 0 or more");
    return v;
}

std::string Name(const DataReader& r, std::string_view field) {
    std::string name = r.Get<std::string>(field);
    if (name.empty()) r.Fail(field, "must not be empty");
    return name;
}

// Appends the index to the path, so nested reads build paths such as `layers[0].states[2]` for
// error messages.
DataReader Element(const DataReader& list, size_t i) {
    return DataReader(list.Json()[i], list.File(), list.Path() + "[" + std::to_string(i) + "]");
}

DataReader List(const DataReader& r, std::string_view field, bool required) {
    // Static, so that a reader referring to it stays valid after the return. An absent optional
    // list thus reads as an empty one, and callers loop zero times without a special case.
    static const nlohmann::json empty = nlohmann::json::array();
    std::string path = r.Path().empty() ? std::string(field) : r.Path() + "." + std::string(field);
    if (!r.Has(field)) {
        if (required) r.Fail(field, "is missing");
        return DataReader(empty, r.File(), path);
    }
    DataReader list(r.Json().at(std::string(field)), r.File(), path);
    if (!list.Json().is_array()) list.Fail("", "must be an array");
    return list;
}

// Needs `c.model` and `c.clips` already filled, since mask bones and clip names are checked
// against them.
AnimatorController::Layer ReadLayer(const DataReader& r, const AnimatorController& c) {
    AnimatorController::Layer layer;
    layer.name = Name(r, "name");
    layer.weight = r.Get<float>("weight", 1.0f);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(layer.weight >= 0.0f && layer.weight <= 1.0f)) r.Fail("weight", "must lie within 0..1");
    if (r.Has("mask")) {
        layer.mask = r.Get<std::vector<std::string>>("mask");
        for (size_t i = 0; i < layer.mask.size(); ++i)
            if (c.model->FindNode(layer.mask[i]) < 0)
                r.Fail("mask[" + std::to_string(i) + "]", "no bone \"" + layer.mask[i] + "\" in " + c.model->file);
    }
    DataReader states = List(r, "states", true);
    if (states.Json().empty()) states.Fail("", "must hold at least one state");
    for (size_t i = 0; i < states.Json().size(); ++i) {
        DataReader s = Element(states, i);
        AnimatorController::State state;
        state.name = Name(s, "name");
        // Checked before the state is added, so it cannot match itself. A second state of the same
        // name could never be found by FindState, which stops at the first.
        if (layer.FindState(state.name) >= 0) s.Fail("name", "\"" + state.name + "\" is already a state of this layer");
        if (s.Has("clip")) {
            std::string clip = s.Get<std::string>("clip");
            state.clip = IndexOf(c.clips, clip);
            if (state.clip < 0) s.Fail("clip", "no clip \"" + clip + "\" in " + c.model->file);
        }
        state.speed = NonNegative(s, "speed", 1.0f);
        state.loop = s.Get<bool>("loop", false);
        layer.states.push_back(std::move(state));
    }
    // Read after the states, because the name is looked up among them.
    if (r.Has("defaultState")) {
        std::string name = r.Get<std::string>("defaultState");
        layer.defaultState = layer.FindState(name);
        if (layer.defaultState < 0) r.Fail("defaultState", "no state \"" + name + "\" in this layer");
    }
    return layer;
}

// Needs every layer and trigger of `c` in place, as it stores their indices.
AnimatorController::Transition ReadTransition(const DataReader& r, const AnimatorController& c) {
    AnimatorController::Transition t;
    if (r.Has("layer")) {
        std::string name = r.Get<std::string>("layer");
        t.layer = c.FindLayer(name);
        if (t.layer < 0) r.Fail("layer", "no layer \"" + name + "\"");
    }
    // Without a "layer" field `t.layer` keeps its initial value, which must index an existing
    // layer; Parse has refused an empty layer list by now.
    const AnimatorController::Layer& layer = c.layers[static_cast<size_t>(t.layer)];
    // Looks only in the layer chosen above, so both ends of a transition lie in the same layer.
    auto state = [&](std::string_view field) {
        std::string name = r.Get<std::string>(field);
        int index = layer.FindState(name);
        if (index < 0) r.Fail(field, "no state \"" + name + "\" in layer \"" + layer.name + "\"");
        return index;
    };
    if (r.Has("from")) t.from = state("from");
    t.to = state("to");
    if (r.Has("trigger")) {
        std::string name = r.Get<std::string>("trigger");
        t.trigger = c.FindTrigger(name);
        if (t.trigger < 0) r.Fail("trigger", "no trigger \"" + name + "\" among the triggers");
    }
    // Read only when present, because a negative `exitTime` means there is none, while 0 is a
    // valid one. `{"from": "A", "to": "B", "exitTime": 0}` therefore passes the next check without
    // a trigger.
    if (r.Has("exitTime")) t.exitTime = NonNegative(r, "exitTime", 0.0f);
    if (t.trigger < 0 && t.exitTime < 0.0f) r.Fail("", "needs a trigger or an exitTime");
    // Only a triggered transition may leave out `from`, which then stays negative.
    if (t.trigger < 0 && t.from < 0) r.Fail("from", "is needed by a transition on exit time");
    t.length = NonNegative(r, "length", 0.0f);
    t.offset = NonNegative(r, "offset", 0.0f);
    return t;
}

} // namespace

int AnimatorController::Layer::FindState(std::string_view stateName) const { return IndexOf(states, stateName); }

int AnimatorController::FindLayer(std::string_view layerName) const { return IndexOf(layers, layerName); }

// Triggers are plain strings without a `name` member, so IndexOf does not fit them.
int AnimatorController::FindTrigger(std::string_view triggerName) const {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == triggerName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& json, const std::string& file,
                                                                    std::shared_ptr<const Model> model) {
    DataReader r(json, file);
    if (!json.is_object()) r.Fail("", "must be an object");
    if (!model) r.Fail("model", "names no model");
    auto c = std::make_shared<AnimatorController>();
    c->file = file;
    c->model = std::move(model);
    // A clip error is reported again through `r`, which ties it to the "model" field of the
    // controller's own file.
    try {
        c->clips = ClipReader::Read(*c->model);
    } catch (const DataError& e) {
        r.Fail("model", e.what());
    }
    DataReader triggers = List(r, "triggers", false);
    for (size_t i = 0; i < triggers.Json().size(); ++i) {
        std::string name = Element(triggers, i).As<std::string>();
        // The name is not in the list yet, so a match means an earlier duplicate: `["jump",
        // "jump"]` fails at `triggers[1]`.
        if (name.empty() || c->FindTrigger(name) >= 0)
            Element(triggers, i).Fail("", "must be a name of its own (\"" + name + "\")");
        c->triggers.push_back(std::move(name));
    }
    DataReader layers = List(r, "layers", true);
    if (layers.Json().empty()) layers.Fail("", "must hold at least one layer");
    for (size_t i = 0; i < layers.Json().size(); ++i) {
        DataReader l = Element(layers, i);
        if (!l.Json().is_object()) l.Fail("", "must be an object");
        Layer layer = ReadLayer(l, *c);
        if (c->FindLayer(layer.name) >= 0) l.Fail("name", "\"" + layer.name + "\" is already a layer");
        c->layers.push_back(std::move(layer));
    }
    DataReader transitions = List(r, "transitions", false);
    for (size_t i = 0; i < transitions.Json().size(); ++i) {
        DataReader t = Element(transitions, i);
        if (!t.Json().is_object()) t.Fail("", "must be an object");
        c->transitions.push_back(ReadTransition(t, *c));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // One cache per thread, so no lock is needed, but threads do not share controllers through it.
    // The weak pointers let a controller die with its last user; its expired entry stays until a
    // later Load of that file replaces it.
    static thread_local std::map<std::string, std::weak_ptr<const AnimatorController>> cache;
    // The key is the resolved file, so different paths leading to the same file name share one
    // entry.
    std::string file = Resources::FileOf(path, ".json").string();
    if (auto it = cache.find(file); it != cache.end())
        if (auto c = it->second.lock()) return c;
    nlohmann::json json = Resources::LoadJson(path);
    DataReader r(json, file);
    std::string modelPath = r.Get<std::string>("model");
    std::shared_ptr<const Model> model;
    try {
        model = Model::Load(modelPath);
    } catch (const DataError& e) {
        r.Fail("model", e.what());
    }
    auto c = Parse(json, file, std::move(model));
    // Stored only after Parse succeeds, so a failed load caches nothing and the next call reads
    // the file again.
    cache[file] = c;
    return c;
}

} // namespace engine
