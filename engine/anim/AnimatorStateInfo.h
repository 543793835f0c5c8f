#pragma once
// What an animator reports of one state on one layer.
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    /// The state's and its layer's names ("" when there is none); valid while the animator keeps
    /// its controller.
    std::string_view name;
    std::string_view layerName;
    /// Playhead in lengths of the state: 0 at its start, 1 at its end; past 1 it counts passes
    /// (a looping state at 2.25 is a quarter into its third loop).
    float normalizedTime = 0.0f;
    /// Seconds of one pass at speed 1 (one for a state without a clip), and the state's speed.
    float length = 0.0f;
    float speed = 0.0f;
    bool loop = false;

    /// Whether this is the state `stateName`, given as "Name" or "Layer.Name".
    bool IsName(std::string_view stateName) const {
        if (name.empty()) return false;
        if (stateName == name) return true;
        return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
               stateName[layerName.size()] == '.' && stateName.ends_with(name);
    }
};

} // namespace engine
