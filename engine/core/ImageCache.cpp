#include "engine/core/ImageCache.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/FileStamp.h"

namespace engine {

namespace {

struct Entry {
    FileStamp stamp;
    std::shared_ptr<const Image> image;
};

struct Cache {
    std::mutex lock;
    std::unordered_map<std::string, Entry> entries;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

} // namespace

std::shared_ptr<const Image> ImageCache::Load(const std::filesystem::path& file) {
    Cache& cache = TheCache();
    const std::string key = file.string();
    // Stamped before reading: a change while decoding makes the next call decode again, never the reverse.
    std::optional<FileStamp> stamp = FileStamp::Of(file);
    {
        std::lock_guard held(cache.lock);
        auto it = cache.entries.find(key);
        if (it != cache.entries.end()) {
            if (stamp && it->second.stamp == *stamp) return it->second.image;
            cache.entries.erase(it);
        }
    }
    // Missing or unreadable files throw here with the decoder's message, and nothing is kept.
    auto image = Image::Load(file);
    if (stamp) {
        std::lock_guard held(cache.lock);
        cache.entries.insert_or_assign(key, Entry{*stamp, image});
    }
    return image;
}

void ImageCache::Clear() {
    Cache& cache = TheCache();
    std::lock_guard held(cache.lock);
    cache.entries.clear();
}

} // namespace engine
