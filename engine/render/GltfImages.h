#pragma once
// Private to engine/render: the pictures of a glTF file. tinygltf hands each one's bytes to Decode
// while it parses, pointing into the buffer without checking the span of a picture's buffer view:
// so those spans are checked in the file's text before tinygltf reads it (CheckViews), and again in
// the parsed buffers as each picture comes (Decode).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GltfReader.h"

namespace engine {

class Model;

class GltfImages {
public:
    /// What Decode needs and what it found wrong, handed to tinygltf as the loader's user data.
    struct Loading {
        /// The model tinygltf is filling: its buffers and views are read when the pictures come.
        const tinygltf::Model* gltf = nullptr;
        std::string file;
        /// The first bad picture's field and fault; empty when none.
        std::string field, problem;
    };

    /// Refuses (DataError on the view's field) a file whose pictures' buffer views run past their
    /// buffers, by their declared lengths; `bytes` is the whole .gltf or .glb file. Leaves every other
    /// fault of the file to the parser.
    static void CheckViews(const std::vector<std::uint8_t>& bytes, const std::string& file);
    /// tinygltf's picture callback: decodes one picture (PNG) into `image`; false with `loading`'s
    /// field and problem set when the picture or its span is bad.
    static bool Decode(tinygltf::Image* image, int index, std::string* err, std::string* warn, int width, int height,
                       const unsigned char* bytes, int size, void* loading);
    /// Adds the decoded pictures to `model`, in file order.
    static void Import(const GltfReader& r, Model& model);
};

} // namespace engine
