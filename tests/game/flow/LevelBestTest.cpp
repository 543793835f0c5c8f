// The best multiplier of a level: kept across attempts, never replaced by a worse one, and a stored
// value that cannot be a result set aside once instead of shown.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Store.h"
#include "game/flow/LevelBest.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

class LevelBestTest : public testing_support::GameFixture {};

TEST_F(LevelBestTest, ABetterResultReplacesTheBestAndAWorseOneKeepsIt) {
    struct Attempt {
        int multiplier;
        int best;
        bool isNew;
    } attempts[] = {{6, 6, true}, {4, 6, false}, {6, 6, false}, {8, 8, true}, {0, 8, false}};
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.multiplier);
        LevelBest::Outcome o = LevelBest::Record(3, a.multiplier, 10);
        EXPECT_EQ(o.best, a.best);
        EXPECT_EQ(o.isNew, a.isNew);
        EXPECT_EQ(Store::GetInt(LevelBest::Key(3), -1), a.best);
    }
    // Each level keeps its own; the level counters are not touched.
    EXPECT_TRUE(LevelBest::Record(4, 2, 10).isNew);
    EXPECT_FALSE(Store::HasKey("next_level"));
}

TEST_F(LevelBestTest, AStoredValueThatCannotBeAResultIsSetAsideOnceAndReadsAsNone) {
    for (int stored : {-3, 11, INT32_MIN}) {
        SCOPED_TRACE(stored);
        log.Clear();
        Store::SetInt(LevelBest::Key(5), stored);
        EXPECT_EQ(LevelBest::Read(5, 10), std::nullopt);
        EXPECT_EQ(LevelBest::Read(5, 10), std::nullopt);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LevelBest::Key(5))) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_EQ(Store::GetInt(LevelBest::Key(5) + "_set_aside", 0), stored);
        // The next win starts the record afresh.
        EXPECT_TRUE(LevelBest::Record(5, 1, 10).isNew);
        Store::Move(LevelBest::Key(5), "cleared");
    }
}

} // namespace
