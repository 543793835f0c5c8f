// chimera --record: the taps of a played attempt, at their frames' game times since PLAY, and the
// menu's frames before it, read back by the taps reader and replayed by chimera-sim play at the same
// frames and to the same trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/chimera/TapRecorder.h"
#include "apps/common/TapsFile.h"
#include "content/GameScene.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Read;
using testing_support::Temp;

class TapRecorderTest : public testing_support::GameFixture {
protected:
    TapRecorderTest() {
        Publisher::SetClient(std::make_unique<AnalyticsClient>());
        engine->AddModule<engine::TweenModule>();
        engine->AddModule<engine::ParticlesModule>();
        engine->LoadSceneNow(content::RegisterGameScene());
    }
    // One frame as the game's loop runs it, with the recorder around it.
    void Frame(TapRecorder& recorder, bool press) {
        if (press) engine->input.PointerDown({360.0f, 640.0f});
        recorder.BeforeFrame();
        Step();
        recorder.AfterFrame(engine->input.pressed);
        if (press) engine->input.PointerUp({360.0f, 640.0f});
    }
};

TEST_F(TapRecorderTest, RecordsTheTapsOfTheAttemptThatTheSimulatorReplaysAtTheSameFrames) {
    fs::path file = Temp("recorded.txt");
    TapRecorder recorder(file.string(), 7);
    long frames = 0;
    for (; frames < 600 && !UIManager::MenuShows(); ++frames) Frame(recorder, frames == 2); // no tap in the menu
    ASSERT_TRUE(UIManager::MenuShows());
    // A finger on PLAY, let go a frame later: play starts inside that frame.
    const long released = frames + 1;
    for (; frames <= released; ++frames) {
        UIManager::ReplayPlayPress(engine->input, frames, released);
        Frame(recorder, false);
    }
    ASSERT_EQ(GameManager::gameStatus, GameManager::GameStatus::Play);
    std::vector<double> expected;
    for (int frame = 1; frame <= 130; ++frame) {
        bool press = frame == 1 || frame == 30 || frame == 31 || frame == 127;
        Frame(recorder, press);
        if (press) expected.push_back(GameTrace::Now());
    }
    EXPECT_FALSE(fs::exists(file)); // still in play
    GameManager::Success(0.0f);     // the store moves on to level 2; the file names the level played
    Frame(recorder, false);
    Frame(recorder, true); // after the end: not recorded
    ASSERT_TRUE(fs::exists(file));
    std::string header;
    std::getline(std::ifstream(file), header);
    EXPECT_EQ(header.rfind("# chimera --record: level 1, seed 7,", 0), 0u) << header;
    TapsFile::Attempt attempt = TapsFile::Read(file);
    EXPECT_EQ(attempt.menuFrames, released);
    const std::vector<double>& back = attempt.taps;
    ASSERT_EQ(back.size(), expected.size());
    for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], expected[i], 0.0005 + 1e-9);
    EXPECT_NEAR(back[0], 1.0 / 60.0, 1e-3);

    // The replay taps in the same frames: its trace's tap lines are the file's lines.
    fs::path trace = Temp("recorded.trace");
    std::string command = std::string(CHIMERA_SIM) + " play --level 1 --max-seconds 3 --taps " + file.string() +
                          " --trace " + trace.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream recorded(file), replayed(trace);
    std::vector<std::string> taps, lines;
    for (std::string line; std::getline(recorded, line);)
        if (line[0] != '#' && line.rfind("menu-frames", 0) != 0) taps.push_back(line + " tap");
    for (std::string line; std::getline(replayed, line);)
        if (line.size() > 4 && line.compare(line.size() - 4, 4, " tap") == 0) lines.push_back(line);
    EXPECT_EQ(lines, taps);
    fs::remove(file);
    fs::remove(trace);
}

// A quick tap on PLAY, down and up within one frame, starts play and tosses nothing: a tap in the
// menu changes nothing, though the same frame goes on in play.
TEST_F(TapRecorderTest, AQuickTapOnPlayStartsPlayAndTossesNothing) {
    for (int frames = 0; frames < 600 && !UIManager::MenuShows(); ++frames) Step();
    ASSERT_TRUE(UIManager::MenuShows());
    std::vector<std::string> lines;
    GameTrace::Install([&lines](std::string_view line) { lines.emplace_back(line); });
    UIManager::ReplayPlayPress(engine->input, 0, 0); // down and up before the same frame
    Step();
    EXPECT_EQ(GameManager::gameStatus, GameManager::GameStatus::Play);
    Step(30);
    GameTrace::Uninstall();
    for (const std::string& line : lines) EXPECT_EQ(line.find("throw"), std::string::npos) << line;
    EXPECT_FALSE(lines.empty()) << "the status line at least";
}

// An attempt of a shipped level played by the game itself (offscreen, from a script) and recorded
// replays in the simulator to the game's own trace, and to the same bytes each time: with PLAY
// pressed as soon as the menu shows, and with it let go in a frame of the script's, as a player does.
TEST(TapReplayTest, ARecordedAttemptReplaysToTheGamesOwnTrace) {
    struct Case {
        const char* firstLine; // of the script
        const char* recorded;  // the record's line after its header
    } cases[] = {{"", "0.400"}, {"menu-frames 150\n", "menu-frames 150"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        fs::path script = Temp("script.txt"), record = Temp("record.txt"), game = Temp("game.trace");
        fs::path first = Temp("first.trace"), second = Temp("second.trace");
        std::ofstream(script) << c.firstLine << "0.4\n1.2\n1.25\n2.0\n3.1\n4.4\n5.0\n5.9\n";
        std::string played = std::string(CHIMERA_EXECUTABLE) + " --offscreen --level 2 --seed 7 --frames 560 --taps " +
                             script.string() + " --record " + record.string() + " --trace " + game.string() +
                             " >/dev/null 2>&1";
        ASSERT_EQ(std::system(played.c_str()), 0);
        std::ifstream recordLines(record);
        std::string header, next;
        std::getline(recordLines, header);
        std::getline(recordLines, next);
        EXPECT_EQ(header, "# chimera --record: level 2, seed 7, 8 tap(s), game seconds since PLAY");
        EXPECT_EQ(next, c.recorded);

        for (const fs::path& trace : {first, second}) {
            std::string replayed = std::string(CHIMERA_SIM) + " play --level 2 --seed 7 --max-seconds 8 --taps " +
                                   record.string() + " --trace " + trace.string() + " >/dev/null 2>&1";
            ASSERT_EQ(std::system(replayed.c_str()), 0);
        }
        const std::string gameTrace = Read(game), replay = Read(first);
        EXPECT_EQ(replay, Read(second));
        // The game stopped at its last frame, the replay a second later: the game's trace up to its
        // end line is where the replay's begins, taps, tosses, gates and cuts at the same frames.
        const size_t endLine = gameTrace.rfind('\n', gameTrace.size() - 2) + 1;
        const std::string gameEnd = gameTrace.substr(endLine), gamePlay = gameTrace.substr(0, endLine);
        EXPECT_EQ(replay.rfind(gamePlay, 0), 0u) << "the game:\n" << gameTrace << "the replay:\n" << replay;
        EXPECT_NE(gameTrace.find(" tap\n"), std::string::npos) << gameTrace;
        EXPECT_NE(gameTrace.find(" land "), std::string::npos) << gameTrace;
        EXPECT_GT(replay.size(), gamePlay.size());
        // Replayed for as long as the game ran, the trace is the game's line for line, its end included.
        // (Half a millisecond less: the trace rounds the game's last frame time to the millisecond.)
        const double endTime = std::stod(gameEnd.substr(0, gameEnd.find(' '))) - 0.0005;
        EXPECT_NE(gameEnd.find(" end timeout next_level 2 next_levelSc 2"), std::string::npos) << gameEnd;
        std::string asLong = std::string(CHIMERA_SIM) + " play --level 2 --seed 7 --max-seconds " +
                             std::to_string(endTime) + " --taps " + record.string() + " --trace " + second.string() +
                             " >/dev/null 2>&1";
        ASSERT_EQ(std::system(asLong.c_str()), 0);
        EXPECT_EQ(Read(second), gameTrace);
        for (const fs::path& f : {script, record, game, first, second}) fs::remove(f);
    }
}

// A policy's attempt written by chimera-sim play --taps-out is the attempt chimera --taps shows: the
// game's trace, run as long, is the simulator's line for line.
TEST(TapReplayTest, APolicysAttemptWrittenOutReplaysInTheGame) {
    fs::path taps = Temp("policy.taps"), sim = Temp("policy-sim.trace"), game = Temp("policy-game.trace");
    std::string played = std::string(CHIMERA_SIM) + " play --level 3 --policy random --seed 5 --max-seconds 6 " +
                         "--taps-out " + taps.string() + " --trace " + sim.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(played.c_str()), 0);
    std::ifstream lines(taps);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("# chimera-sim play: level 3, seed 5, ", 0), 0u) << header;
    // Six game seconds after PLAY, pressed as the menu shows after 35 frames.
    std::string watched = std::string(CHIMERA_EXECUTABLE) + " --offscreen --level 3 --seed 5 --frames " +
                          std::to_string(36 + 6 * 60) + " --taps " + taps.string() + " --trace " + game.string() +
                          " >/dev/null 2>&1";
    ASSERT_EQ(std::system(watched.c_str()), 0);
    const std::string simTrace = Read(sim);
    EXPECT_NE(simTrace.find(" tap\n"), std::string::npos) << simTrace;
    EXPECT_EQ(Read(game), simTrace);
    for (const fs::path& f : {taps, sim, game}) fs::remove(f);
}

} // namespace
