#include "engine/blend/MaterialCrossFadeHandler.h"

#include <algorithm>

#include "engine/blend/MeshBlendConverter.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {
constexpr const char* kTexture = "_BaseMap";
// The picture the renderer blends into the base one, and how far (0..1).
constexpr const char* kFadeTexture = "_FadeMap";
constexpr const char* kFadeWeight = "_FadeMapWeight";

// Without its fade the material looks like its untouched copies again, so they share draws.
void UnsetFade(Material& material) {
    material.Unset(kFadeTexture);
    material.Unset(kFadeWeight);
}
} // namespace

MaterialCrossFadeHandler::MaterialCrossFadeHandler(std::shared_ptr<const Image> substituteTexture)
    : _substitute(std::move(substituteTexture)) {}

void MaterialCrossFadeHandler::Begin(MeshBlendConverter& converter) {
    _faded.clear();
    for (SkinnedMeshRenderer* r : converter.FromRenderers())
        for (const auto& m : r->Materials()) _faded.push_back({m, m->GetTexture(kTexture), m->GetColor()});
    auto to = converter.ToRenderers();
    _hasTarget = !to.empty();
    if (_hasTarget) _targetColor = to.front()->GetMaterial().GetColor();
}

void MaterialCrossFadeHandler::Apply(MeshBlendConverter& /*converter*/, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    for (Faded& f : _faded) {
        Color c = f.material->GetColor();
        Vector3 rgb = _hasTarget ? glm::mix(Vector3(f.color), Vector3(_targetColor), fraction) : Vector3(f.color);
        f.material->SetColor(Color(rgb, c.a));
        if (!_substitute) continue;
        // The ends show one picture each; between them the renderer blends the two.
        f.material->SetTexture(kTexture, fraction >= 1.0f ? _substitute : f.texture);
        if (fraction > 0.0f && fraction < 1.0f) {
            f.material->SetTexture(kFadeTexture, _substitute);
            f.material->SetFloat(kFadeWeight, fraction);
        } else {
            UnsetFade(*f.material);
        }
    }
}

void MaterialCrossFadeHandler::Revert(MeshBlendConverter& /*converter*/) {
    for (Faded& f : _faded) {
        Color c = f.material->GetColor();
        f.material->SetColor(Color(Vector3(f.color), c.a));
        if (!_substitute) continue;
        f.material->SetTexture(kTexture, f.texture);
        UnsetFade(*f.material);
    }
}

} // namespace engine
