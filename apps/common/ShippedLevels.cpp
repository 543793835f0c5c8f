/*
 * Reads the level count from the game info JSON in three steps, each relying on the one before:
 * parse, check, extract.
 */
#include "apps/common/ShippedLevels.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/JsonParser.h"
#include "game/levels/LevelCheck.h"

std::int32_t ShippedLevels::Count(const std::filesystem::path& resources) {
    const std::string file = (resources / "Game Info.json").string();
    std::optional<nlohmann::json> info = engine::JsonParser::ParseFile(file);
    if (!info) throw engine::DataError(file, "", "the data asset \"Game Info\" is missing");
    // Only the first problem found is thrown; the field is read after the check has passed.
    auto found = LevelCheck::CheckGameInfo(*info, file);
    if (!found.empty()) throw found.front();
    return (*info)["maxLevel"].get<std::int32_t>();
}
