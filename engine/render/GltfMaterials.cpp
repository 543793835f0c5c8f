/*
 * Turns each glTF material into an engine Material appended to the model in file order, so a
 * material index from the file also indexes model.materials. A texture is followed from material
 * to texture entry to picture, each index checked by the reader, so the model's images have to be
 * filled beforehand. Numeric extras are copied on as float properties.
 */
#include "engine/render/GltfMaterials.h"

#include "engine/render/Model.h"

namespace engine {

void GltfMaterials::Import(const GltfReader& r, Model& model) {
    const tinygltf::Model& g = r.Gltf();
    for (size_t i = 0; i < g.materials.size(); ++i) {
        const auto& src = g.materials[i];
        const std::string at = "materials[" + std::to_string(i) + "]";
        auto m = std::make_shared<Material>(src.name.empty() ? at : src.name);
        const auto& f = src.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) m->SetColor(Color(f[0], f[1], f[2], f[3]));
        // A negative result means the material has no base texture, which is allowed; once a
        // texture is named, its source picture is required.
        int tex = r.OptionalIndex(src.pbrMetallicRoughness.baseColorTexture.index, g.textures.size(),
                                  at + ".baseColorTexture", "texture");
        if (tex >= 0) {
            const auto& texture = g.textures[static_cast<size_t>(tex)];
            const std::string tat = "textures[" + std::to_string(tex) + "]";
            size_t source = r.Index(texture.source, model.images.size(), tat + ".source", "image");
            m->SetTexture("_BaseMap", model.images[source]);
            int sampler = r.OptionalIndex(texture.sampler, g.samplers.size(), tat + ".sampler", "sampler");
            if (sampler >= 0 && g.samplers[static_cast<size_t>(sampler)].wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
                m->SetFloat("_Clamp", 1.0f);
        }
        // Float properties by name ("_ZWrite"), as the game's materials carry them.
        if (src.extras.IsObject())
            for (const std::string& key : src.extras.Keys())
                if (src.extras.Get(key).IsNumber())
                    m->SetFloat(key, static_cast<float>(src.extras.Get(key).GetNumberAsDouble()));
        // Set after the extras, so alphaMode and doubleSided win over an extra named "_Cutoff" or
        // "_Cull".
        if (src.alphaMode == "MASK") m->SetFloat("_Cutoff", static_cast<float>(src.alphaCutoff));
        if (src.doubleSided) m->SetFloat("_Cull", 0.0f);
        model.materials.push_back(std::move(m));
    }
}

} // namespace engine
