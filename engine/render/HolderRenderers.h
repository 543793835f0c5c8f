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

    /// What kind of holder `c` is (a Kind), or -1 for other components.
    static int KindOf(Component& c);
    /// Adds the draws of holder `c` of `kind` (if in view, or casting into the shadow volume);
    /// `culled` counts it when it is neither.
    void Collect(Component& c, int kind, RenderFrame& frame, const std::array<Plane, 6>& view,
                 const std::array<Plane, 6>* shadowVolume, int& culled);
    enum Kind { MeshHolderKind, WorldSpriteKind, WorldLabelKind };
    /// Forgets the holders that are gone.
    void Prune();

private:
    struct Entry;
    Entry& EntryOf(Component& c);

    std::unordered_map<const Component*, std::unique_ptr<Entry>> _entries;
};

} // namespace engine
