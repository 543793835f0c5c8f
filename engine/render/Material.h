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
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    /// A property name interned: the same name gives the same id for the life of the process.
    struct PropertyId {
        std::uint32_t value;
        bool operator==(const PropertyId&) const = default;
    };
    /// The id of a property name (interned on first use; the engine's thread only).
    static PropertyId PropertyToID(std::string_view name);
    /// The name an id was made from.
    static const std::string& PropertyName(PropertyId id);

    /// The main colour ("_Color"), RGBA in 0..1.
    Color GetColor() const { return GetColor(MainColorId()); }
    void SetColor(Color c) { SetColor(MainColorId(), c); }

    /// Properties by id; a missing colour reads white, a missing float 0 (except "_ZWrite": 1).
    bool HasProperty(PropertyId id) const;
    Color GetColor(PropertyId id) const;
    void SetColor(PropertyId id, Color c) { Put(_colors, id, c); }
    float GetFloat(PropertyId id) const;
    void SetFloat(PropertyId id, float v) { Put(_floats, id, v); }
    std::shared_ptr<const Image> GetTexture(PropertyId id) const;
    void SetTexture(PropertyId id, std::shared_ptr<const Image> image) { Put(_textures, id, std::move(image)); }

    /// Takes the property away (of whichever kind), so that the material looks as if it was never set.
    void Unset(PropertyId id);

    /// The same by name.
    bool HasProperty(const std::string& name) const { return HasProperty(PropertyToID(name)); }
    Color GetColor(const std::string& name) const { return GetColor(PropertyToID(name)); }
    void SetColor(const std::string& name, Color c) { SetColor(PropertyToID(name), c); }
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }
    void SetFloat(const std::string& name, float v) { SetFloat(PropertyToID(name), v); }
    std::shared_ptr<const Image> GetTexture(const std::string& name) const { return GetTexture(PropertyToID(name)); }
    void Unset(const std::string& name) { Unset(PropertyToID(name)); }
    void SetTexture(const std::string& name, std::shared_ptr<const Image> image) {
        SetTexture(PropertyToID(name), std::move(image));
    }

    /// Depth writing, from "_ZWrite" (>= 0.5 writes).
    bool WritesDepth() const { return GetFloat(ZWriteId()) >= 0.5f; }
    /// Drawn blended in the transparent pass: main alpha below 1, or no depth writing.
    bool IsTransparent() const { return GetColor().a < 0.999f || !WritesDepth(); }
    /// Whether both draw alike: the same shader and the same properties (colours, floats, textures),
    /// whatever their names; renderers' own instances that nobody changed look like their original.
    bool SameLook(const Material& other) const;

    /// Every property as set, in the order first set (to copy a material out whole). Few properties a
    /// material: a short list searched by id beats a map keyed by string.
    template <class T> using PropertyList = std::vector<std::pair<PropertyId, T>>;
    const PropertyList<Color>& Colors() const { return _colors; }
    const PropertyList<float>& Floats() const { return _floats; }
    const PropertyList<std::shared_ptr<const Image>>& Textures() const { return _textures; }

private:
    static PropertyId MainColorId();
    static PropertyId ZWriteId();
    template <class T> static const T* Find(const PropertyList<T>& list, PropertyId id) {
        for (const auto& [key, value] : list)
            if (key == id) return &value;
        return nullptr;
    }
    template <class T> static bool SameProperties(const PropertyList<T>& a, const PropertyList<T>& b) {
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a) {
            const T* match = Find(b, key);
            if (!match || !(*match == value)) return false;
        }
        return true;
    }
    template <class T> static void Put(PropertyList<T>& list, PropertyId id, T value) {
        for (auto& [key, old] : list)
            if (key == id) {
                old = std::move(value);
                return;
            }
        list.emplace_back(id, std::move(value));
    }

    std::string _name;
    Shader _shader;
    PropertyList<Color> _colors;
    PropertyList<float> _floats;
    PropertyList<std::shared_ptr<const Image>> _textures;
};

} // namespace engine
