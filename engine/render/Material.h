#pragma once
// A material: a shader kind and named properties (colours, floats, textures). Renderers hold
// shared materials and hand out their own instances (copies made on first access), so changing one
// renderer's material never changes another's.
//   main colour "_Color" (the tint, alpha = opacity); texture "_BaseMap" (multiplied in);
//   "_ZWrite" 1 writes depth (default), 0 does not; a colour alpha below 1 draws blended after
//   the opaque objects; "_Cutoff" > 0 discards texels below it; "_Cull" 0 draws both sides, 1 the
//   back only, 2 the front only (default); "_Clamp" 1 stretches the picture's edges instead of tiling;
//   "_DistanceField" 1 reads the picture's alpha as a glyph's distance field (texts).
//   Sky: "_SkyColor" (zenith), "_HorizonColor", "_GroundColor", optional "_BaseMap" panorama.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class Material : public Object {
public:
    /// What draws the material: lit by the light with shadows, unlit (sprites, texts, emissive), or the sky.
    enum class Shader { Lit, Unlit, Sky };

    explicit Material(std::string name = "Material", Shader shader = Shader::Lit);
    /// A copy with every property (the renderer's own instance of a shared material).
    std::shared_ptr<Material> Clone() const;

    /// The material's name, for messages.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// What draws it.
    Shader GetShader() const { return _shader; }
    void SetShader(Shader s) { _shader = s; }

    /// The main colour ("_Color"), RGBA in 0..1.
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    /// Named properties; a missing colour reads white, a missing float 0 (except "_ZWrite": 1).
    bool HasProperty(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color c) { _colors[name] = c; }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { _floats[name] = v; }
    std::shared_ptr<const Image> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<const Image> image) { _textures[name] = std::move(image); }

    /// Depth writing, from "_ZWrite" (>= 0.5 writes).
    bool WritesDepth() const { return GetFloat("_ZWrite") >= 0.5f; }
    /// Drawn blended in the transparent pass: main alpha below 1, or no depth writing.
    bool IsTransparent() const { return GetColor().a < 0.999f || !WritesDepth(); }

private:
    std::string _name;
    Shader _shader;
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
    std::map<std::string, std::shared_ptr<const Image>> _textures;
};

} // namespace engine
