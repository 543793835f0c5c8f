#pragma once
// Layers by name: 32 slots, a few named by default, the rest named by the content.
#include <array>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Count = 32;
    /// The index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer index, or "" when unnamed or out of range.
    static std::string LayerToName(int layer);
    /// Names a layer slot 0..31 (content does this when it builds the scene).
    static void Define(int layer, std::string name);
};

/// The layer names of one engine.
struct LayerTable {
    std::array<std::string, Layers::Count> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

} // namespace engine
