#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

#ifndef CHIMERA_DEFAULT_RESOURCES
#define CHIMERA_DEFAULT_RESOURCES "assets/Resources"
#endif

namespace engine {

std::filesystem::path DefaultResourcesRoot() {
    if (const char* env = std::getenv("CHIMERA_RESOURCES"); env && *env) return env;
    return CHIMERA_DEFAULT_RESOURCES;
}

const std::filesystem::path& Resources::Root() { return Engine::Current().resourcesRoot; }
void Resources::SetRoot(std::filesystem::path root) { Engine::Current().resourcesRoot = std::move(root); }

std::filesystem::path Resources::FileOf(const std::string& path, const std::string& extension) {
    return Root() / (path + extension);
}

bool Resources::Exists(const std::string& path, const std::string& extension) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(path, extension), ec);
}

nlohmann::json Resources::LoadJson(const std::string& path) {
    auto file = FileOf(path, ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string(), "", "the data asset \"" + path + "\" is missing");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file.string(), "", std::string("is not valid JSON: ") + e.what());
    }
}

} // namespace engine
