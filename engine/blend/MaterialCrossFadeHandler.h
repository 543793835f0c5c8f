#pragma once
// The stock material handler: cross-fades the old meshes' own material instances to the new part's
// skin: their texture "_BaseMap" to a substitute texture and their main colour's red, green and blue
// to the new part's main colour (alpha stays the caller's). Between the ends the texture is a blend of
// the two pictures, remade in 32 steps over the blend so that a fade uploads at most 32 pictures.
#include <memory>
#include <vector>

#include "engine/blend/MeshBlendHandler.h"
#include "engine/core/Image.h"
#include "engine/core/Math.h"

namespace engine {

class Material;

class MaterialCrossFadeHandler : public MeshBlendHandler {
public:
    /// Steps of the texture's fade over a whole blend.
    static constexpr int FadeSteps = 32;

    /// `substituteTexture`: the new part's skin (nullptr: the colour fades alone).
    explicit MaterialCrossFadeHandler(std::shared_ptr<const Image> substituteTexture);

    /// A picture the size of `from` (of `to` when `from` is missing) whose pixels lie `weight` (0..1)
    /// of the way from `from`'s to `to`'s at the same place; a missing picture counts as white.
    static std::shared_ptr<const Image> BlendImages(const Image* from, const Image* to, float weight);

    void Begin(MeshBlendConverter& converter) override;
    void Apply(MeshBlendConverter& converter, float fraction) override;
    /// Every old material back to its own texture and colour.
    void Revert(MeshBlendConverter& converter) override;

private:
    struct Faded {
        std::shared_ptr<Material> material;
        std::shared_ptr<const Image> texture; // its own, before the blend
        Color color;                          // its own main colour
        int step = -1;                        // the fade step its texture shows
    };
    std::shared_ptr<const Image> _substitute;
    std::vector<Faded> _faded;
    Color _targetColor{1.0f};
    bool _hasTarget = false;
};

} // namespace engine
