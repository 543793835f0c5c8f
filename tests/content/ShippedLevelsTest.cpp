// The shipped levels as designed: longer and busier as they go, every animal and part in single and
// double gates, pickups in side and middle lanes, every obstacle and backdrop, the enemy growing stronger.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "game/levels/GameInfo.h"
#include "game/runtime/utils/FileUtils.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

// Loads the shipped levels through the game's own level reader and checks them as a set. Before
// each test the resource root is set first, then the game info gives the number of levels, and the
// levels are read in order from 1. One test compares neighbours for steady growth; the other
// gathers what the levels use into sets and checks that nothing is left out.
class ShippedLevelsTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        Resources::SetRoot(std::filesystem::path(CHIMERA_ASSETS_DIR) / "Resources");
        maxLevel = Resources::Load<GameInfo>("Game Info").maxLevel;
        // Level numbers start at 1 and the vector at 0, so level n is levels[n - 1].
        for (int n = 1; n <= maxLevel; ++n) levels.push_back(VornTemplate::Utils::FileUtils::GetLevelInfo(n));
    }
    // A double gate counts as one object here, although it offers two injections.
    static size_t Objects(const LevelInfo& l) {
        return l.gateObjects.size() + l.healPickupObjects.size() + l.obstacleObjects.size();
    }
    int maxLevel = 0;
    std::vector<LevelInfo> levels;
};

TEST_F(ShippedLevelsTest, LongerBusierAndHarderAsTheyGo) {
    ASSERT_EQ(maxLevel, 20);
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // The length must grow at every level, while the counts and multipliers below may stay
        // level from one to the next.
        EXPECT_GT(levels[i].lengthOfThePath, levels[i - 1].lengthOfThePath);
        EXPECT_GE(Objects(levels[i]), Objects(levels[i - 1]));
        EXPECT_GE(levels[i].enemyMutantSpeedMultiplier, levels[i - 1].enemyMutantSpeedMultiplier);
        EXPECT_GE(levels[i].enemyMutantPowerMultiplier, levels[i - 1].enemyMutantPowerMultiplier);
    }
    // The loop would accept a multiplier that never changes, so the last level is also compared
    // with the first.
    EXPECT_GT(levels.back().enemyMutantPowerMultiplier, levels.front().enemyMutantPowerMultiplier);
    EXPECT_GE(Objects(levels.back()), 3 * Objects(levels.front()));
}

TEST_F(ShippedLevelsTest, EverythingIsUsed) {
    std::set<std::pair<int, int>> singles, doubles; // (animal, part)
    std::set<WhereOnPath> pickupLanes, bladeLanes;
    std::set<ObstacleChoice> obstacles;
    std::set<BackgroundEnv> backdrops;
    for (const LevelInfo& l : levels) {
        backdrops.insert(l.backgroundEnv);
        for (const GateObject& g : l.gateObjects) {
            auto key = [](InjectionOption o) {
                return std::pair(static_cast<int>(o.mutantAnimal()), static_cast<int>(o.part()));
            };
            // The second option is read for double gates only; what a single gate holds there does
            // not count as used.
            if (g.gateType == GateType::Double) {
                doubles.insert(key(g.injectionOption));
                doubles.insert(key(g.secondInjectionOption));
            } else {
                singles.insert(key(g.injectionOption));
            }
        }
        for (const LevelObject& p : l.healPickupObjects) pickupLanes.insert(p.whereOnPath);
        for (const ObstacleObject& o : l.obstacleObjects) {
            obstacles.insert(o.obstacleChoice);
            if (o.obstacleChoice == ObstacleChoice::Blade) bladeLanes.insert(o.whereOnPath);
        }
    }
    // 4 animals by 3 parts makes 12 pairs, and each must turn up in both a single and a double
    // gate.
    for (int animal = 0; animal < 4; ++animal)
        for (int part = 0; part < 3; ++part) {
            SCOPED_TRACE(std::to_string(animal) + " " + std::to_string(part));
            EXPECT_TRUE(singles.count({animal, part}));
            EXPECT_TRUE(doubles.count({animal, part}));
        }
    // A set keeps one of each value, so its size is the number of different lanes, obstacles or
    // backdrops, however often they occur.
    EXPECT_EQ(pickupLanes.size(), 3u);
    EXPECT_EQ(bladeLanes.size(), 3u);
    EXPECT_EQ(obstacles.size(), 5u);
    EXPECT_EQ(backdrops.size(), 3u);
}

} // namespace
