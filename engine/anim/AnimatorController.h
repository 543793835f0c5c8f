#pragma once
// An animator controller: the asset an Animator plays, a JSON data asset beside its model.
//   {"model": "Models/Mutant",                      resource path of the model whose clips it plays
//    "triggers": ["Idle", "HeadHit"],
//    "layers": [{"name": "Base", "weight": 1,         weight 0..1 (default 1)
//                "mask": ["mixamorig:Spine1"],      optional: these bones and all under them
//                "defaultState": "Idle",            optional: the first state
//                "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "loop": true},
//                           {"name": "Empty"}]}],   a state without a clip writes nothing
//    "transitions": [{"layer": "Base", "trigger": "HeadHit", "from": "Idle", "to": "Hit",
//                     "length": 0.1, "offset": 0},   "layer" defaults to the first, "from" to any state
//                    {"from": "Punch", "to": "Idle", "exitTime": 0.8, "length": 0.2}]}
// A transition starts when its trigger is set, or once its state's normalised time reaches
// `exitTime`, or both when it has both. Lengths are normalised: fractions of the length of the state
// the fade leaves. A bad field is a DataError naming the file and the field.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Model;

class AnimatorController {
public:
    /// A state of a layer: what it plays.
    struct State {
        std::string name;
        /// Index into `clips`; -1: no clip (the state writes nothing and counts as one second long).
        int clip = -1;
        /// Playback speed, 0 or more.
        float speed = 1.0f;
        bool loop = false;
    };
    /// A layer: its states and how it overrides the layers below.
    struct Layer {
        std::string name;
        /// How much it overrides the layers below, 0..1.
        float weight = 1.0f;
        /// The bones it writes, each with every bone under it; empty: every bone.
        std::vector<std::string> mask;
        int defaultState = 0;
        std::vector<State> states;
        /// The index of the state of this name, -1 when none.
        int FindState(std::string_view name) const;
    };
    /// A fade from one state (or any) into another of the same layer.
    struct Transition {
        int layer = 0;
        /// The state it leaves (-1: any state) and the one it enters.
        int from = -1;
        int to = 0;
        /// Index into `triggers`; -1: none.
        int trigger = -1;
        /// Normalised time of `from` at which it starts; below 0: none.
        float exitTime = -1.0f;
        /// Normalised cross-fade length and start time of `to`.
        float length = 0.0f;
        float offset = 0.0f;
    };

    /// Loads a controller by resource path ("Models/Mutant Controller" -> .json) and its model,
    /// once, shared; DataError names the file and the field.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    /// A controller from its JSON, playing the clips of `model`; `file` names it in errors.
    static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& json, const std::string& file,
                                                           std::shared_ptr<const Model> model);

    /// The index of the layer or trigger of this name, -1 when none.
    int FindLayer(std::string_view name) const;
    int FindTrigger(std::string_view name) const;

    /// The controller's file, as errors name it.
    std::string file;
    /// The model whose clips it plays.
    std::shared_ptr<const Model> model;
    /// Every clip of the model, in file order.
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    /// Bottom first: each layer overrides those before it.
    std::vector<Layer> layers;
    /// The trigger names, in the order their transitions are tried.
    std::vector<std::string> triggers;
    /// In file order: the first ready one of a layer starts.
    std::vector<Transition> transitions;
};

} // namespace engine
