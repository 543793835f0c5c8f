#pragma once
// Merges the draws of one frame that differ only in placement into one instanced draw each: a road of
// gates with the same frames and syringes of the same serum costs a draw per kind, not per copy. The
// scene's opaque draws merge where the sub-mesh, the material's look and the shadow receiving are
// the same; they write depth, so their order changes nothing but overdraw, whereas the blended ones
// must keep theirs and are not merged. The shadow map's draws merge on the sub-mesh alone: depth has
// no look. Its buffers are kept between frames.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class DrawBatcher {
public:
    /// What copies must share to be drawn as one.
    enum class Alike {
        Look,  // the sub-mesh, the material's look and the shadow receiving: a colour pass
        Shape, // the sub-mesh alone: a depth pass
    };

    /// Merges `items` in place: each merged draw stands where its first copy stood, with the copies'
    /// placements appended to `instances` in the items' order.
    void Merge(std::vector<DrawItem>& items, std::vector<Matrix4>& instances, Alike alike = Alike::Look);

private:
    std::vector<std::uint32_t> _batchOf; // per item: its draw in `_merged`
    std::vector<std::uint32_t> _filled;  // per merged draw: copies placed so far
    std::vector<DrawItem> _merged;
};

} // namespace engine
