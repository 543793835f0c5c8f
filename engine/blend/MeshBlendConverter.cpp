#include "engine/blend/MeshBlendConverter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {
std::vector<Weak<SkinnedMeshRenderer>> RenderersOf(GameObject& object) {
    std::vector<Weak<SkinnedMeshRenderer>> out;
    for (SkinnedMeshRenderer* r : object.GetComponentsInChildren<SkinnedMeshRenderer>(true)) out.emplace_back(r);
    return out;
}
} // namespace

MeshBlendConverter& MeshBlendConverter::Begin(GameObject& from, GameObject& to) {
    // The new part may still wear the look of a blend it was the old side of.
    if (auto* earlier = to.GetComponent<MeshBlendConverter>()) earlier->End();
    auto* converter = from.GetComponent<MeshBlendConverter>();
    if (converter) converter->End();
    else converter = from.AddComponent<MeshBlendConverter>();
    converter->_to = &to;
    converter->_fromRenderers = RenderersOf(from);
    converter->_toRenderers = RenderersOf(to);
    converter->_blendTime = 0.0f;
    converter->_elapsed = 0.0f;
    converter->_finished = false;
    return *converter;
}

void MeshBlendConverter::SetBlendTime(float seconds) { _blendTime = std::max(0.0f, seconds); }

MeshBlendHandler& MeshBlendConverter::AddHandler(std::unique_ptr<MeshBlendHandler> handler) {
    MeshBlendHandler& added = *handler;
    _handlers.push_back(std::move(handler));
    added.Begin(*this);
    // Shown at once, so the frame that starts the blend never draws the new part at its full shape.
    added.Apply(*this, Fraction());
    return added;
}

void MeshBlendConverter::SetElapsed(float seconds) {
    _elapsed = std::max(0.0f, seconds);
    _finished = _elapsed >= _blendTime;
    ApplyAll();
}

float MeshBlendConverter::Fraction() const {
    if (_finished) return 1.0f;
    if (_blendTime <= 0.0f) return 0.0f;
    return std::min(1.0f, _elapsed / _blendTime);
}

void MeshBlendConverter::Update() {
    if (_finished || !_to) return;
    _elapsed += Time::DeltaTime();
    if (_elapsed >= _blendTime) _finished = true;
    ApplyAll();
}

void MeshBlendConverter::ApplyAll() {
    float fraction = Fraction();
    for (auto& h : _handlers) h->Apply(*this, fraction);
}

void MeshBlendConverter::End() {
    // Last added first, so each handler finds the look it was given.
    for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) (*it)->Revert(*this);
    _handlers.clear();
    _finished = true;
}

std::vector<SkinnedMeshRenderer*> MeshBlendConverter::Live(const std::vector<Weak<SkinnedMeshRenderer>>& renderers) {
    std::vector<SkinnedMeshRenderer*> out;
    out.reserve(renderers.size());
    for (const auto& r : renderers)
        if (r) out.push_back(r.Get());
    return out;
}

} // namespace engine
