#pragma once
// Private to engine/render: the pictures of a glTF file. tinygltf hands each one's bytes to Decode
// while it parses; a picture in a buffer view is read only after its view is checked to lie inside
// its buffer (tinygltf itself does not check that span).
#include <string>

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

    /// tinygltf's picture callback: decodes one picture (PNG) into `image`; false with `loading`'s
    /// field and problem set when the picture or its span is bad.
    static bool Decode(tinygltf::Image* image, int index, std::string* err, std::string* warn, int width, int height,
                       const unsigned char* bytes, int size, void* loading);
    /// Adds the decoded pictures to `model`, in file order.
    static void Import(const GltfReader& r, Model& model);
};

} // namespace engine
