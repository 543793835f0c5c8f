// glTF 2.0 through tinygltf, into a Model: tinygltf parses, the Gltf* parts check and convert.
// The implementation of tinygltf lives in this file, so it comes before any other include.
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/TinyGltf.h"

#include "engine/render/GltfImport.h"

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/FileContents.h"
#include "engine/render/GltfAnimations.h"
#include "engine/render/GltfImages.h"
#include "engine/render/GltfMaterials.h"
#include "engine/render/GltfMeshes.h"
#include "engine/render/GltfNodes.h"
#include "engine/render/GltfReader.h"
#include "engine/render/GltfSkins.h"
#include "engine/render/Model.h"

namespace engine {

std::shared_ptr<const Model> ImportGltf(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw DataError(fileName, "", "the model is missing");
    std::optional<std::vector<std::uint8_t>> read = ReadFileBytes(file);
    if (!read) throw DataError(fileName, "", "the model cannot be read");
    std::vector<std::uint8_t>& bytes = *read;
    if (bytes.size() >= std::numeric_limits<unsigned>::max()) throw DataError(fileName, "", "the model is too large");
    GltfImages::CheckViews(bytes, fileName);

    tinygltf::Model g;
    GltfImages::Loading loading{&g, fileName, "", ""};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&GltfImages::Decode, &loading);
    // Animation events live in the animations' extras, kept as text for the clip reader.
    loader.SetStoreOriginalJSONForExtrasAndExtensions(true);
    std::string err, warn;
    const std::string folder = file.parent_path().string();
    const auto length = static_cast<unsigned>(bytes.size());
    bool ok = false;
    try {
        ok = file.extension() == ".glb"
                 ? loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), length, folder)
                 : loader.LoadASCIIFromString(&g, &err, &warn, reinterpret_cast<const char*>(bytes.data()), length,
                                              folder);
    } catch (const std::exception& e) {
        // tinygltf lets a few faults of a malformed file escape as exceptions.
        err = e.what();
    }
    if (!ok && !loading.problem.empty()) throw DataError(fileName, loading.field, loading.problem);
    if (!ok) throw DataError(fileName, "", "is not a readable glTF 2.0 model: " + (err.empty() ? warn : err));

    GltfReader r(g, fileName);
    auto model = std::make_shared<Model>();
    model->file = fileName;
    model->name = file.stem().string();
    // In this order: each part refers to what the ones before it made.
    GltfImages::Import(r, *model);
    GltfMaterials::Import(r, *model);
    GltfMeshes::Import(r, *model);
    GltfNodes::Import(r, *model);
    GltfSkins::Import(r, *model);
    GltfAnimations::Import(r, *model);
    return model;
}

} // namespace engine
