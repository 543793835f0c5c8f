/*
 * Translates layer names to slot indices and back through the name table of the current engine, so
 * results follow what Define last stored there.
 */
#include "engine/core/Layers.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

namespace engine {

int Layers::NameToLayer(std::string_view name) {
    // Slots 6 to 31 start without a name, so an empty query would otherwise match an unnamed slot.
    if (name.empty()) return -1;
    const auto& names = Engine::Current().layers.names;
    for (int i = 0; i < Count; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return "";
    return Engine::Current().layers.names[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, std::string name) {
    CHIMERA_ASSERT(layer >= 0 && layer < Count, "a layer index outside 0..31");
    if (layer < 0 || layer >= Count) return;
    Engine::Current().layers.names[static_cast<size_t>(layer)] = std::move(name);
}

} // namespace engine
