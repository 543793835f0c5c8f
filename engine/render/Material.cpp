/*
 * Gives materials their properties by small integer ids instead of strings. A name is interned
 * once in a process-wide table, and its id then finds the value in the material's colour, float or
 * texture list by linear search. Getters fall back to a default when the id is absent, so reading
 * never adds a property.
 */
#include "engine/render/Material.h"

#include <unordered_map>

namespace engine {

namespace {
struct NameHash {
    using is_transparent = void;
    // Taking a string_view, with the transparent equality, lets a lookup skip building a
    // std::string.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
} // namespace

namespace {
// Ids are handed out in the order names are first asked for; `names` holds them by id.
struct PropertyNames {
    std::unordered_map<std::string, Material::PropertyId, NameHash, std::equal_to<>> ids;
    std::vector<std::string> names;
};
PropertyNames& ThePropertyNames() {
    static PropertyNames table;
    return table;
}
} // namespace

Material::PropertyId Material::PropertyToID(std::string_view name) {
    PropertyNames& table = ThePropertyNames();
    auto it = table.ids.find(name);
    if (it == table.ids.end()) {
        // The id is the name's index in `names`, so both containers must grow together: the first
        // name gets 0, the next 1.
        it = table.ids.emplace(std::string(name), PropertyId{static_cast<std::uint32_t>(table.names.size())}).first;
        table.names.emplace_back(name);
    }
    return it->second;
}

const std::string& Material::PropertyName(PropertyId id) { return ThePropertyNames().names.at(id.value); }

Material::PropertyId Material::MainColorId() {
    static const PropertyId id = PropertyToID("_Color");
    return id;
}

Material::PropertyId Material::ZWriteId() {
    static const PropertyId id = PropertyToID("_ZWrite");
    return id;
}

Material::Material(std::string name, Shader shader) : _name(std::move(name)), _shader(shader) {
    SetColor(Color(1.0f));
    // Set explicitly because a missing float reads 0, which WritesDepth would take as no depth
    // writing.
    SetFloat(ZWriteId(), 1.0f);
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(_name + " (Instance)", _shader);
    // Whole lists replace the constructor's defaults, so a property unset here stays unset in the
    // copy; images are shared.
    m->_colors = _colors;
    m->_floats = _floats;
    m->_textures = _textures;
    return m;
}

bool Material::SameLook(const Material& other) const {
    if (this == &other) return true;
    // Order does not matter, but a property set to its default differs from a missing one.
    return _shader == other._shader && SameProperties(_colors, other._colors) &&
           SameProperties(_floats, other._floats) && SameProperties(_textures, other._textures);
}

void Material::Unset(PropertyId id) {
    auto drop = [id](auto& list) { std::erase_if(list, [id](const auto& entry) { return entry.first == id; }); };
    drop(_colors);
    drop(_floats);
    drop(_textures);
}

bool Material::HasProperty(PropertyId id) const {
    return Find(_colors, id) || Find(_floats, id) || Find(_textures, id);
}

Color Material::GetColor(PropertyId id) const {
    const Color* c = Find(_colors, id);
    return c ? *c : Color(1.0f);
}

float Material::GetFloat(PropertyId id) const {
    const float* f = Find(_floats, id);
    return f ? *f : 0.0f;
}

std::shared_ptr<const Image> Material::GetTexture(PropertyId id) const {
    const auto* t = Find(_textures, id);
    // Null also comes back for a texture set to null; HasProperty tells the two apart.
    return t ? *t : nullptr;
}

} // namespace engine
