/*
 * Keeps each level's record by reading, comparing and writing one integer in the store. Record
 * goes through Read, so an invalid value is moved aside before the new result is written under the
 * same key.
 */
#include "game/flow/LevelBest.h"

#include "engine/core/Log.h"
#include "engine/core/Store.h"

std::string LevelBest::Key(std::int32_t level) { return "best_multiplier_" + std::to_string(level); }

std::optional<std::int32_t> LevelBest::Read(std::int32_t level, std::int32_t highest) {
    const std::string key = Key(level);
    if (!engine::Store::HasKey(key)) return std::nullopt;
    const std::int32_t stored = engine::Store::GetInt(key);
    if (stored >= 0 && stored <= highest) return stored;
    engine::Log::Write("store: " + key + " holds " + std::to_string(stored) + ", not a multiplier of 0.." +
                       std::to_string(highest) + "; set aside as " + key + "_set_aside");
    engine::Store::Move(key, key + "_set_aside");
    return std::nullopt;
}

LevelBest::Outcome LevelBest::Record(std::int32_t level, std::int32_t multiplier, std::int32_t highest) {
    const std::optional<std::int32_t> before = Read(level, highest);
    // A tie is no new best: with 5 stored, 5 gives {5, false} and 6 is written.
    if (before && *before >= multiplier) return {*before, false};
    engine::Store::SetInt(Key(level), multiplier);
    return {multiplier, true};
}
