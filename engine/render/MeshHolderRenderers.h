#pragma once
// Draws the core's MeshHolders, which code below the renderer fills (the road generator): each as a
// lit mesh in its main colour, culled and lit like the renderer's own components.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderFrame.h"
#include "engine/render/ViewVolume.h"

namespace engine {

class Component;
class Material;
class Mesh;

class MeshHolderRenderers {
public:
    MeshHolderRenderers();
    ~MeshHolderRenderers();

    /// When `c` is a MeshHolder: adds its draws (if in view, or casting into the shadow volume) and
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
