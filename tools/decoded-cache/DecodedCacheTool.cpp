// decoded-cache SOURCE CACHE_FILE: decodes one shipped picture (.png) or model (.glb, .gltf) and writes
// what a process would make of it as its decoded cache file (engine/core/DecodedCache.h). The source
// itself is always decoded here, never an older cache.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "engine/core/DecodedCache.h"
#include "engine/core/FileContents.h"
#include "engine/core/Image.h"
#include "engine/render/GltfImport.h"
#include "engine/render/Model.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: decoded-cache SOURCE CACHE_FILE\n");
        return 2;
    }
    const std::filesystem::path source = argv[1], cacheFile = argv[2];
    try {
        auto bytes = engine::ReadFileBytes(source);
        if (!bytes) throw std::runtime_error(source.string() + ": cannot be read");
        engine::CacheWriter payload;
        engine::DecodedCache::Kind kind;
        if (source.extension() == ".png") {
            kind = engine::DecodedCache::Kind::Image;
            engine::Image::DecodePng(bytes->data(), bytes->size(), source.string())->WriteDecoded(payload);
        } else if (source.extension() == ".glb" || source.extension() == ".gltf") {
            kind = engine::DecodedCache::Kind::Model;
            engine::ImportGltf(source)->WriteDecoded(payload);
        } else {
            throw std::runtime_error(source.string() + ": is neither a PNG picture nor a glTF model");
        }
        return engine::DecodedCache::Write(cacheFile, *bytes, kind, payload) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "decoded-cache: %s\n", e.what());
        return 1;
    }
}
