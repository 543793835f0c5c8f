#pragma once
// Draws the core's display holders, which code below the renderer fills (the road generator, the
// gates): a MeshHolder as a lit mesh in its main colour, a WorldSprite as a world sprite, a
// WorldLabel as a world text, culled and lit like the renderer's own components.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderFrame.h"
#include "engine/render/ViewVolume.h"

namespace engine {

class Component;
class Material;
class Mesh;

class HolderRenderers {
public:
    HolderRenderers();
    ~HolderRenderers();

    /// When `c` is a holder: adds its draws (if in view, or casting into the shadow volume) and
    /// returns true; `culled` counts it when it is neither. Other components: false.
    bool Collect(Component& c, RenderFrame& frame, const std::array<Plane, 6>& view,
                 const std::array<Plane, 6>* shadowVolume, int& culled);
    /// Forgets the holders that are gone.
    void Prune();

private:
    struct Entry;
    Entry& EntryOf(Component& c);

    std::unordered_map<const Component*, std::unique_ptr<Entry>> _entries;
};

} // namespace engine
