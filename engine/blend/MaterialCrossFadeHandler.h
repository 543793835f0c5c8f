#pragma once
// The stock material handler: cross-fades the old meshes' own material instances to the new part's
// skin: their texture "_BaseMap" to a substitute texture and their main colour's red, green and blue
// to the new part's main colour (alpha stays the caller's). Between the ends the material names both
// pictures ("_BaseMap" and "_FadeMap") and how far it is ("_FadeMapWeight"), and the renderer blends
// them: a fade makes and uploads no picture.
#include <memory>
#include <vector>

#include "engine/blend/MeshBlendHandler.h"
#include "engine/core/Image.h"
#include "engine/core/Math.h"

namespace engine {

class Material;

class MaterialCrossFadeHandler : public MeshBlendHandler {
public:
    /// `substituteTexture`: the new part's skin (nullptr: the colour fades alone).
    explicit MaterialCrossFadeHandler(std::shared_ptr<const Image> substituteTexture);

    void Begin(MeshBlendConverter& converter) override;
    void Apply(MeshBlendConverter& converter, float fraction) override;
    /// Every old material back to its own texture and colour.
    void Revert(MeshBlendConverter& converter) override;

private:
    struct Faded {
        std::shared_ptr<Material> material;
        std::shared_ptr<const Image> texture; // its own, before the blend
        Color color;                          // its own main colour
    };
    std::shared_ptr<const Image> _substitute;
    std::vector<Faded> _faded;
    Color _targetColor{1.0f};
    bool _hasTarget = false;
};

} // namespace engine
