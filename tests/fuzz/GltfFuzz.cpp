// A model file, binary (".glb", chosen by its magic) or text (".gltf"), through the model import.
#include <cstdint>
#include <cstring>

#include "engine/core/DataError.h"
#include "engine/render/Model.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    auto file = fuzzing::FuzzScratch::Write(binary ? "model.glb" : "model.gltf", data, size);
    try {
        engine::Model::LoadFile(file);
    } catch (const engine::DataError&) {}
    return 0;
}
