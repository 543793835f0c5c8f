#pragma once
// Merges the opaque draws of one frame that differ only in placement (the same sub-mesh, a material
// of the same look, the same shadow receiving) into one instanced draw each: a road of gates with the
// same frames and syringes of the same serum costs a draw per kind, not per copy. Only opaque draws
// are merged: they write depth, so their order changes nothing but overdraw, whereas the blended
// ones must keep theirs. Its buffers are kept between frames.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class DrawBatcher {
public:
    /// Merges `items` (opaque, sorted near to far) in place: each merged draw stands where its nearest
    /// copy stood, with the copies' placements appended to `instances` near to far.
    void Merge(std::vector<DrawItem>& items, std::vector<Matrix4>& instances);

private:
    std::vector<std::uint32_t> _batchOf; // per item: its draw in `_merged`
    std::vector<std::uint32_t> _filled;  // per merged draw: copies placed so far
    std::vector<DrawItem> _merged;
};

} // namespace engine
