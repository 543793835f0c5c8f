#pragma once
// Decoded pictures shared by the whole process: a PNG file is decoded once however many engines,
// scene loads and sprites show it, and again only when the file on disk changes (its size,
// modification time or identity; a rewrite that keeps all three within the file system's clock tick
// goes unseen). Pictures stay decoded until Clear. Safe to call from several threads.
#include <filesystem>
#include <memory>

#include "engine/core/Image.h"

namespace engine {

class ImageCache {
public:
    /// The picture of a PNG file, decoded on first use or when the file changed; DataError as Image::LoadPng
    /// (read through Image::Load, so from the decoded cache where one matches).
    static std::shared_ptr<const Image> Load(const std::filesystem::path& file);
    /// Forgets every decoded picture (those still shown stay alive with their users).
    static void Clear();
};

} // namespace engine
