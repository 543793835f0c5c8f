// The boundary to the publisher's analytics: the default client's file, and no failure of a client
// ever reaching the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/publisher/FileAnalyticsClient.h"
#include "game/publisher/Publisher.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a folder named after the process id, cleared before and after, so leftovers
// of a crashed run cannot change a result. TearDown also puts the plain client back, because the
// client set on Publisher outlives a single test.
class PublisherTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("chimera-analytics-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        fs::remove_all(dir);
    }
    // Drops the time in front of each event: "1700000000000 level_started 12" becomes
    // "level_started 12", since only the first space splits the line.
    static std::vector<std::string> Events(const fs::path& file) {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    // Makes each report once, in a fixed order. Tests compare against that order, so a new report
    // added here has to be added to their expected lists.
    static void ReportAll() {
        Publisher::InitialiseAnalytics();
        Publisher::ReportMainMenuLoaded();
        Publisher::ReportGameplayStarted();
        Publisher::ReportLevelStarted(12);
        Publisher::ReportLevelFailed();
        Publisher::ReportLevelCompleted();
    }
    engine::LogCapture log;
    fs::path dir;
};

TEST_F(PublisherTest, EveryTestWritesIntoADataFolderOfItsOwn) {
    // The test main gives each test a fresh folder under the temporary directory, never the player's.
    static fs::path earlier;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(xdg, nullptr);
    fs::path folder = xdg;
    // A match at position 0 means the folder's path begins with the temporary directory.
    EXPECT_EQ(folder.string().rfind(fs::temp_directory_path().string(), 0), 0u) << folder;
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(FileAnalyticsClient::DefaultPath(), folder / "chimera" / "analytics.log");
    if (!earlier.empty()) {
        EXPECT_NE(folder, earlier);
        EXPECT_FALSE(fs::exists(earlier)) << "an earlier test's folder is removed after it";
    }
    earlier = folder;
    // Leaves a file behind on purpose, so the next test has something to find if the folder were
    // shared.
    std::ofstream(folder / "left-behind") << "x";
}

// Run after the one above in one program, it finds nothing that test left.
TEST_F(PublisherTest, ALaterTestFindsNothingOfAnEarlierOne) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(xdg, nullptr);
    EXPECT_TRUE(fs::is_empty(xdg));
}

TEST_F(PublisherTest, TheDefaultClientAppendsALinePerReport) {
    // Neither dir nor "sub" exists yet, so the client has to create the parent folders itself.
    fs::path file = dir / "sub" / "analytics.log";
    Publisher::SetClient(std::make_unique<FileAnalyticsClient>(file));
    ReportAll();
    // A second start after the full round shows that lines are appended and repeated events are
    // kept.
    Publisher::ReportLevelStarted(13);
    EXPECT_EQ(Events(file),
              (std::vector<std::string>{"initialise", "main_menu_loaded", "gameplay_started", "level_started 12",
                                        "level_failed", "level_completed", "level_started 13"}));
    // Each line starts with the time in milliseconds.
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    // The bound is a moment in 2020 in milliseconds; a time written in seconds would be about a
    // thousand times too small.
    EXPECT_GT(std::stoll(first.substr(0, first.find(' '))), 1'600'000'000'000LL);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PublisherTest, AFileThatCannotBeWrittenIsLoggedOnceAndNeverThrows) {
    fs::create_directories(dir / "analytics.log"); // a folder where the file should be
    Publisher::SetClient(std::make_unique<FileAnalyticsClient>(dir / "analytics.log"));
    EXPECT_NO_THROW(ReportAll());
    // Six reports fail but one line is logged, so a bad path cannot flood the log.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("analytics: cannot write"), std::string::npos);
}

TEST_F(PublisherTest, AThrowingClientNeverReachesTheGame) {
    // One method throws a standard exception, the other a plain int. The first is logged with its
    // text, the second without any, so both kinds of catch are needed.
    struct Broken : AnalyticsClient {
        void Initialise() override { throw std::runtime_error("no service"); }
        void LevelStarted(std::int32_t) override { throw 42; }
    };
    Publisher::SetClient(std::make_unique<Broken>());
    EXPECT_NO_THROW(ReportAll());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"analytics: initialise failed: no service",
                                                     "analytics: level started failed"}));
}

} // namespace
