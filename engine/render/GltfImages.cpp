#include "engine/render/GltfImages.h"

#include "engine/core/DataError.h"
#include "engine/core/Image.h"
#include "engine/render/Model.h"

namespace engine {

bool GltfImages::Decode(tinygltf::Image* image, int index, std::string* err, std::string*, int, int,
                        const unsigned char* bytes, int size, void* userData) {
    auto& loading = *static_cast<Loading*>(userData);
    const std::string at = "images[" + std::to_string(index) + "]";
    try {
        std::size_t length = size > 0 ? static_cast<std::size_t>(size) : 0;
        // tinygltf points into the buffer without checking the view's span: the bytes are taken
        // from the checked view instead.
        if (image->bufferView != -1)
            bytes = GltfReader(*loading.gltf, loading.file).ViewBytes(image->bufferView, at + ".bufferView", length);
        auto decoded = Image::DecodePng(bytes, length, at);
        image->width = decoded->Width();
        image->height = decoded->Height();
        image->component = 4;
        image->bits = 8;
        image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        image->image = decoded->Pixels();
        return true;
    } catch (const DataError& e) {
        // The reader's errors name the field; the decoder's name the picture.
        loading.field = e.file == loading.file ? e.field : at;
        loading.problem = e.problem;
    } catch (const std::exception& e) {
        loading.field = at;
        loading.problem = e.what();
    }
    if (err) *err += loading.field + ": " + loading.problem;
    return false;
}

void GltfImages::Import(const GltfReader& r, Model& model) {
    const auto& images = r.Gltf().images;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& im = images[i];
        const std::string at = "images[" + std::to_string(i) + "]";
        auto pixels =
            static_cast<std::size_t>(std::max(im.width, 0)) * static_cast<std::size_t>(std::max(im.height, 0));
        if (im.image.empty() || im.image.size() != pixels * 4) r.Fail(at, "has no embedded picture");
        model.images.push_back(std::make_shared<Image>(im.width, im.height, im.image, r.File() + ": " + at));
    }
}

} // namespace engine
