#pragma once
// Loading of the level data assets: the current level (by the stored level asset number, clamped
// to 1..maxLevel) and any level by number.
#include <cstdint>

#include "game/levels/LevelInfo.h"

namespace VornTemplate::Utils {

class FileUtils {
public:
    /// The level data of the stored "next_levelSc" (absent = 1) clamped to 1..maxLevel. A stored value
    /// within 1..maxLevel + 1 (the last level won once) stays as it is; one below 1 is written back as 1
    /// and one beyond as maxLevel + 1, with a log line, so that the wins count on from the level
    /// played. A level that does not load is logged (file and field) and the first level that loads,
    /// from level 1 on, is played instead; with none, an empty road of FallbackLevel.
    static LevelInfo GetCurrentLevelInfo(std::int32_t maxLevel);
    /// The level data at "Levels/" + levelNum, unclamped; a DataError names the file and the field.
    static LevelInfo GetLevelInfo(std::int32_t levelNum);
    /// The level played when no level data loads: a plain road with nothing on it.
    static LevelInfo FallbackLevel();
    /// The clamped level asset number the current level is read from.
    static std::int32_t CurrentLevelNumber(std::int32_t maxLevel);
};

} // namespace VornTemplate::Utils
