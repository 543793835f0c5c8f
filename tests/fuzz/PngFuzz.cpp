// A PNG picture from outside: decoded, or refused with a DataError.
#include <cstdint>

#include "engine/core/DataError.h"
#include "engine/core/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::Image::DecodePng(data, size, "fuzz.png");
    } catch (const engine::DataError&) {}
    return 0;
}
