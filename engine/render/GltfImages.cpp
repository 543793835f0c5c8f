/*
 * Checks, decodes and stores the pictures embedded in a glTF file in three stages around
 * tinygltf's parse. CheckViews reads the raw JSON before the parse, Decode serves as the callback
 * during it, and Import copies the results into the model afterwards. Decode reports a fault
 * through the shared Loading record as well as tinygltf's error text, so the caller can still
 * learn which field was bad.
 */
#include "engine/render/GltfImages.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/Image.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

using nlohmann::json;

/// The member `key` of `o` when `o` is an object that has it, else nullptr.
const json* Member(const json& o, const char* key) {
    // The type is tested first because find is meant for objects; the pointer returned points into
    // the document and lives only as long as it does.
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

/// Whether `value` holds an unsigned integer, read into `out`.
bool Unsigned(const json* value, std::uint64_t& out) {
    if (!value || !value->is_number_unsigned()) return false;
    out = value->get<std::uint64_t>();
    return true;
}

/// The JSON text of a .glb (its first chunk) or a .gltf (all of it).
std::string JsonOf(const std::vector<std::uint8_t>& bytes) {
    // Twenty bytes are the 12-byte file header plus the first chunk's length and type, the least a
    // .glb must have before those fields can be read.
    if (bytes.size() >= 20 && std::memcmp(bytes.data(), "glTF", 4) == 0) {
        std::uint32_t length = 0, type = 0;
        std::memcpy(&length, bytes.data() + 12, 4);
        std::memcpy(&type, bytes.data() + 16, 4);
        // Subtracting from the size cannot wrap, as it is at least 20 here. An empty result fails
        // to parse, so CheckViews leaves the file to the parser.
        if (type != 0x4E4F534Au || length > bytes.size() - 20) return {};
        return std::string(bytes.begin() + 20, bytes.begin() + 20 + length);
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

void GltfImages::CheckViews(const std::vector<std::uint8_t>& bytes, const std::string& file) {
    // With exceptions turned off, bad text gives a discarded value that is no object, so each
    // lookup below returns nullptr and the check ends quietly.
    json doc = json::parse(JsonOf(bytes), nullptr, false);
    const json* images = Member(doc, "images");
    const json* views = Member(doc, "bufferViews");
    const json* buffers = Member(doc, "buffers");
    if (!images || !images->is_array() || !views || !views->is_array() || !buffers || !buffers->is_array()) return;
    for (const json& image : *images) {
        std::uint64_t v = 0, b = 0, offset = 0, length = 0, size = 0;
        // A picture without a buffer view, or with an index out of range, is passed over: only
        // overlong spans are refused here.
        if (!Unsigned(Member(image, "bufferView"), v) || v >= views->size()) continue;
        const json& view = (*views)[static_cast<std::size_t>(v)];
        if (!Unsigned(Member(view, "buffer"), b) || b >= buffers->size()) continue;
        // A missing offset keeps its initial 0, glTF's default, while one of the wrong type is
        // left to the parser.
        if (Member(view, "byteOffset") && !Unsigned(Member(view, "byteOffset"), offset)) continue;
        if (!Unsigned(Member(view, "byteLength"), length)) continue;
        if (!Unsigned(Member((*buffers)[static_cast<std::size_t>(b)], "byteLength"), size)) continue;
        // An offset of 90 with a length of 20 is refused in a buffer of 100 bytes.
        if (!GltfReader::Fits(offset, length, size))
            throw DataError(file, "bufferViews[" + std::to_string(v) + "]",
                            "runs past the end of its buffer (" + std::to_string(offset) + " + " +
                                std::to_string(length) + " bytes of " + std::to_string(size) + ")");
    }
}

bool GltfImages::Decode(tinygltf::Image* image, int index, std::string* err, std::string*, int, int,
                        const unsigned char* bytes, int size, void* userData) {
    // The record must outlive the parse, since tinygltf only carries its address. Exceptions are
    // caught below and turned into a false return, so none passes through the parser.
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
        // These fields describe the decoded pixels as four channels of 8 bits, the layout Import's
        // size check expects.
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
    // The text is appended, which keeps whatever tinygltf had already reported.
    if (err) *err += loading.field + ": " + loading.problem;
    return false;
}

void GltfImages::Import(const GltfReader& r, Model& model) {
    const auto& images = r.Gltf().images;
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& im = images[i];
        const std::string at = "images[" + std::to_string(i) + "]";
        // Negative sizes become 0 before the cast, which would otherwise turn them into huge
        // counts.
        auto pixels =
            static_cast<std::size_t>(std::max(im.width, 0)) * static_cast<std::size_t>(std::max(im.height, 0));
        // Four bytes a pixel are required, so a 10 x 5 picture must hold exactly 200; one that was
        // never decoded is empty and fails too.
        if (im.image.empty() || im.image.size() != pixels * 4) r.Fail(at, "has no embedded picture");
        model.images.push_back(std::make_shared<Image>(im.width, im.height, im.image, r.File() + ": " + at));
    }
}

} // namespace engine
