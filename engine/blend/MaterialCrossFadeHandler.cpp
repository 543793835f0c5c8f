/*
 * Records the texture and colour of the old materials in Begin and works out every later look from
 * that record, not from what a material shows at the moment, so rounding does not pile up and the
 * fraction may jump either way. Apply mixes the colour on each call but changes the texture only
 * when the rounded step changes, which spares most frames a run of BlendImages. Revert puts the
 * recorded look back.
 */
#include "engine/blend/MaterialCrossFadeHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/blend/MeshBlendConverter.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {
constexpr const char* kTexture = "_BaseMap";
} // namespace

MaterialCrossFadeHandler::MaterialCrossFadeHandler(std::shared_ptr<const Image> substituteTexture)
    : _substitute(std::move(substituteTexture)) {}

std::shared_ptr<const Image> MaterialCrossFadeHandler::BlendImages(const Image* from, const Image* to, float weight) {
    const Image* shape = from && from->Width() > 0 ? from : to;
    if (!shape || shape->Width() <= 0 || shape->Height() <= 0) return nullptr;
    int width = shape->Width(), height = shape->Height();
    weight = std::clamp(weight, 0.0f, 1.0f);
    // The weight in 256ths keeps the mix in whole numbers, and weight 1 gives exactly `to`. At
    // 0.25, w is 64, so bytes 200 and 100 give (200 * 192 + 100 * 64 + 128) >> 8 = 175.
    const int w = static_cast<int>(std::lround(weight * 256.0f));
    // The texel of `image` at the same place in the picture as (x, y) of the output; white when none.
    auto texel = [&](const Image* image, int x, int y) -> const std::uint8_t* {
        static const std::uint8_t white[4] = {255, 255, 255, 255};
        if (!image || image->Width() <= 0 || image->Height() <= 0) return white;
        // Takes the texel under the centre of the output pixel. For an output 4 wide and an image
        // 8 wide, x = 1 reads column 1.5 * 8 / 4 = 3; the result stays below the image's width.
        int sx = image->Width() == width ? x : static_cast<int>((x + 0.5) * image->Width() / width);
        int sy = image->Height() == height ? y : static_cast<int>((y + 0.5) * image->Height() / height);
        return image->Pixels().data() + (static_cast<size_t>(sy) * image->Width() + sx) * 4;
    };
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    std::uint8_t* out = pixels.data();
    if (from && to && from->Width() == to->Width() && from->Height() == to->Height()) {
        // The usual case, two skins of one size: a straight run over the bytes.
        const std::uint8_t* a = from->Pixels().data();
        const std::uint8_t* b = to->Pixels().data();
        for (size_t i = 0; i < pixels.size(); ++i)
            out[i] = static_cast<std::uint8_t>((a[i] * (256 - w) + b[i] * w + 128) >> 8);
        return std::make_shared<const Image>(width, height, std::move(pixels), "cross-fade");
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint8_t* a = texel(from, x, y);
            const std::uint8_t* b = texel(to, x, y);
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((a[c] * (256 - w) + b[c] * w + 128) >> 8);
        }
    return std::make_shared<const Image>(width, height, std::move(pixels), "cross-fade");
}

void MaterialCrossFadeHandler::Begin(MeshBlendConverter& converter) {
    _faded.clear();
    for (SkinnedMeshRenderer* r : converter.FromRenderers())
        for (const auto& m : r->Materials()) _faded.push_back({m, m->GetTexture(kTexture), m->GetColor(), -1});
    auto to = converter.ToRenderers();
    _hasTarget = !to.empty();
    // The first new renderer's main material sets the target colour for all the old ones; without
    // a new renderer they keep their own red, green and blue.
    if (_hasTarget) _targetColor = to.front()->GetMaterial().GetColor();
}

void MaterialCrossFadeHandler::Apply(MeshBlendConverter& /*converter*/, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Rounds to the nearest step: fraction 0.5 is step 16, and 0.01 is still step 0. A recorded
    // step of -1 matches none of 0..32, so the first Apply sets the texture.
    int step = static_cast<int>(std::lround(fraction * FadeSteps));
    for (Faded& f : _faded) {
        // Alpha is read afresh on each call, so a fade of it that the caller runs meanwhile is not
        // overwritten with an older value.
        Color c = f.material->GetColor();
        Vector3 rgb = _hasTarget ? glm::mix(Vector3(f.color), Vector3(_targetColor), fraction) : Vector3(f.color);
        f.material->SetColor(Color(rgb, c.a));
        if (!_substitute || step == f.step) continue;
        f.step = step;
        if (step == 0) f.material->SetTexture(kTexture, f.texture);
        else if (step == FadeSteps) f.material->SetTexture(kTexture, _substitute);
        else
            f.material->SetTexture(
                kTexture, BlendImages(f.texture.get(), _substitute.get(), static_cast<float>(step) / FadeSteps));
    }
}

void MaterialCrossFadeHandler::Revert(MeshBlendConverter& /*converter*/) {
    for (Faded& f : _faded) {
        Color c = f.material->GetColor();
        f.material->SetColor(Color(Vector3(f.color), c.a));
        if (_substitute) f.material->SetTexture(kTexture, f.texture);
        f.step = -1;
    }
}

} // namespace engine
