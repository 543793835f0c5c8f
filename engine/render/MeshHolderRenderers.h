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
class MeshHolder;
class Material;
class Mesh;

class MeshHolderRenderers {
public:
    MeshHolderRenderers();
    ~MeshHolderRenderers();

    /// Adds the draws of `holder` (if in view, or casting into the shadow volume); `culled` counts it
    /// when it is neither.
    void Collect(MeshHolder& holder, RenderFrame& frame, const std::array<Plane, 6>& view,
                 const std::array<Plane, 6>* shadowVolume, int& culled);
    /// Forgets the holders that are gone.
    void Prune();

private:
    struct Entry;
    Entry& EntryOf(Component& c);

    std::unordered_map<const Component*, std::unique_ptr<Entry>> _entries;
};

} // namespace engine
