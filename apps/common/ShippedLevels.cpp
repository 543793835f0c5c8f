#include "apps/common/ShippedLevels.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/JsonParser.h"
#include "game/levels/LevelCheck.h"

std::int32_t ShippedLevels::Count(const std::filesystem::path& resources) {
    const std::string file = (resources / "Game Info.json").string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::DataError(file, "", "the data asset \"Game Info\" is missing");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json info = engine::JsonParser::Parse(text.str(), file);
    auto found = LevelCheck::CheckGameInfo(info, file);
    if (!found.empty()) throw found.front();
    return info["maxLevel"].get<std::int32_t>();
}
