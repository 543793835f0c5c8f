#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, Shader shader) : _name(std::move(name)), _shader(shader) {
    _colors["_Color"] = Color(1.0f);
    _floats["_ZWrite"] = 1.0f;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(_name + " (Instance)", _shader);
    m->_colors = _colors;
    m->_floats = _floats;
    m->_textures = _textures;
    return m;
}

bool Material::HasProperty(const std::string& name) const {
    return _colors.count(name) || _floats.count(name) || _textures.count(name);
}

Color Material::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? Color(1.0f) : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

std::shared_ptr<const Image> Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

} // namespace engine
