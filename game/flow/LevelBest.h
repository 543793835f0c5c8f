#pragma once
// The best multiplier reached on each level, kept in the store beside the level counters under keys
// of its own ("best_multiplier_<level>", the level file played, 1..maxLevel), so that the success
// panel can say how an attempt compares. A stored value outside 0..the highest cube cannot be a result: it is set aside
// under
// "<key>_set_aside" with one log line, and the level reads as having no best yet.
#include <cstdint>
#include <optional>
#include <string>

class LevelBest {
public:
    /// What an attempt's result did to the record.
    struct Outcome {
        std::int32_t best = 0;
        bool isNew = false;
    };

    /// The store key of level `level`'s best.
    static std::string Key(std::int32_t level);
    /// The stored best of `level` (cubes 1..`highest`), or none (never won, or set aside).
    static std::optional<std::int32_t> Read(std::int32_t level, std::int32_t highest);
    /// Records a won attempt's `multiplier` (0..`highest`): kept when it beats the stored best (or
    /// there is none), else the stored best stays.
    static Outcome Record(std::int32_t level, std::int32_t multiplier, std::int32_t highest);
};
