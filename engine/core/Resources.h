#pragma once
// The resource loader: data assets by path under the resources folder (assets/Resources by default),
// read into typed records. A missing file or a bad field is a DataError naming the path and the field.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/DataReader.h"
#include "engine/core/Sprite.h"

namespace engine {

class Resources {
public:
    /// The folder paths are resolved in.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    /// The file of a resource path with this extension ("Levels/3", ".json" -> ROOT/Levels/3.json).
    static std::filesystem::path FileOf(const std::string& path, const std::string& extension);
    /// Whether a resource exists.
    static bool Exists(const std::string& path, const std::string& extension = ".json");
    /// The parsed JSON of a data asset; DataError when missing or not JSON.
    static nlohmann::json LoadJson(const std::string& path);
    /// A data asset read into a record R (see DataReader).
    template <class R> static R Load(const std::string& path) {
        nlohmann::json j = LoadJson(path);
        return DataReader(j, FileOf(path, ".json").string()).As<R>();
    }
    /// A sprite by path: the whole PNG, or the first sprite of its sheet when it has a slicing file.
    static std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
    /// All sprites of a sheet in the slicing file's order (one whole-image sprite without one); cut once a
    /// process and shared, again when the picture or the slicing file changes.
    static std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(const std::string& path);
    /// A PNG by path, decoded once a process and shared (ImageCache).
    static std::shared_ptr<const Image> LoadImage(const std::string& path);
};

/// The default resources folder: $CHIMERA_RESOURCES, else the assets the build was made from.
std::filesystem::path DefaultResourcesRoot();

} // namespace engine
