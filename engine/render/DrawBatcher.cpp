#include "engine/render/DrawBatcher.h"

#include "engine/render/Material.h"

namespace engine {

namespace {
bool Same(DrawBatcher::Alike alike, const DrawItem& a, const DrawItem& b) {
    // A posed draw is the only one of its pose.
    if (a.mesh != b.mesh || a.subMesh != b.subMesh || a.pose >= 0 || b.pose >= 0) return false;
    return alike == DrawBatcher::Alike::Shape ||
           (a.receiveShadows == b.receiveShadows && a.viewMask == b.viewMask && a.nearFade == b.nearFade &&
            a.depthPull == b.depthPull && a.material->SameLook(*b.material));
}
} // namespace

void DrawBatcher::Merge(std::vector<DrawItem>& items, std::vector<Matrix4>& instances, Alike alike) {
    _merged.clear();
    _batchOf.clear();
    // A frame holds a few hundred draws at most: a scan of the draws kept so far, which compares
    // the mesh first, is cheaper than hashing materials.
    for (const DrawItem& item : items) {
        std::uint32_t batch = 0;
        while (batch < _merged.size() && !Same(alike, _merged[batch], item)) ++batch;
        if (batch == _merged.size()) {
            _merged.push_back(item);
            _merged.back().instanceCount = 0;
        }
        ++_merged[batch].instanceCount;
        _batchOf.push_back(batch);
    }
    if (_merged.size() == items.size()) return; // nothing to merge
    _filled.assign(_merged.size(), 0);
    for (DrawItem& batch : _merged) {
        if (batch.instanceCount < 2) continue;
        batch.firstInstance = static_cast<std::uint32_t>(instances.size());
        instances.resize(instances.size() + batch.instanceCount);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        DrawItem& batch = _merged[_batchOf[i]];
        if (batch.instanceCount < 2) continue;
        instances[batch.firstInstance + _filled[_batchOf[i]]++] = items[i].model;
    }
    items.swap(_merged);
}

} // namespace engine
