// chimera --record: the taps of a played attempt, at their frames' game times since PLAY, read back
// by the taps reader and replayed by chimera-sim play at the same frames and to the same trace.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "apps/chimera/TapRecorder.h"
#include "content/GameScene.h"
#include "engine/particles/Particles.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/publisher/Publisher.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/TapsFile.h"
#include "game/ui/UIManager.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class TapRecorderTest : public testing_support::EngineFixture {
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
    fs::path file = fs::temp_directory_path() / ("chimera-record-" + std::to_string(::getpid()) + ".txt");
    TapRecorder recorder(file.string(), 7);
    for (int i = 0; i < 5; ++i) Frame(recorder, i == 2); // a press in the menu is no tap
    StepSeconds(1.0f);
    UIManager::Instance->StartGameButton();
    std::vector<double> expected;
    for (int frame = 1; frame <= 130; ++frame) {
        bool press = frame == 1 || frame == 30 || frame == 31 || frame == 127;
        Frame(recorder, press);
        if (press) expected.push_back(GameTrace::Now());
    }
    EXPECT_FALSE(fs::exists(file)); // still in play
    GameManager::Fail(0.0f);
    Frame(recorder, false);
    Frame(recorder, true); // after the end: not recorded
    ASSERT_TRUE(fs::exists(file));
    std::vector<double> back = TapsFile::Read(file);
    ASSERT_EQ(back.size(), expected.size());
    for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], expected[i], 0.0005 + 1e-9);
    EXPECT_NEAR(back[0], 1.0 / 60.0, 1e-3);

    // The replay taps in the same frames: its trace's tap lines are the file's lines.
    fs::path trace = fs::temp_directory_path() / ("chimera-record-" + std::to_string(::getpid()) + ".trace");
    std::string command = std::string(CHIMERA_SIM) + " play --level 1 --max-seconds 3 --taps " + file.string() +
                          " --trace " + trace.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream recorded(file), replayed(trace);
    std::vector<std::string> taps, lines;
    for (std::string line; std::getline(recorded, line);)
        if (line[0] != '#') taps.push_back(line + " tap");
    for (std::string line; std::getline(replayed, line);)
        if (line.size() > 4 && line.compare(line.size() - 4, 4, " tap") == 0) lines.push_back(line);
    EXPECT_EQ(lines, taps);
    fs::remove(file);
    fs::remove(trace);
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An attempt of a shipped level played by the game itself (offscreen, from a script) and recorded
// replays in the simulator to the game's own trace, and to the same bytes each time.
TEST(TapReplayTest, ARecordedAttemptReplaysToTheGamesOwnTrace) {
    auto temp = [](const std::string& name) {
        return fs::temp_directory_path() / ("chimera-replay-" + std::to_string(::getpid()) + "-" + name);
    };
    fs::path script = temp("script.txt"), record = temp("record.txt"), game = temp("game.trace");
    fs::path first = temp("first.trace"), second = temp("second.trace");
    std::ofstream(script) << "0.4\n1.2\n1.25\n2.0\n3.1\n4.4\n5.0\n5.9\n";
    std::string played = std::string(CHIMERA_EXECUTABLE) + " --offscreen --level 2 --seed 7 --frames 420 --taps " +
                         script.string() + " --record " + record.string() + " --trace " + game.string() +
                         " >/dev/null 2>&1";
    ASSERT_EQ(std::system(played.c_str()), 0);
    std::string header;
    std::getline(std::ifstream(record), header);
    EXPECT_EQ(header, "# chimera --record: level 2, seed 7, 8 tap(s), game seconds since PLAY");

    for (const fs::path& trace : {first, second}) {
        std::string replayed = std::string(CHIMERA_SIM) + " play --level 2 --seed 7 --max-seconds 8 --taps " +
                               record.string() + " --trace " + trace.string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(replayed.c_str()), 0);
    }
    const std::string gameTrace = Read(game), replay = Read(first);
    EXPECT_EQ(replay, Read(second));
    // The game stopped at its last frame, the replay a second later: the game's trace is where the
    // replay's begins, taps, tosses, gates and cuts at the same frames.
    EXPECT_EQ(replay.rfind(gameTrace, 0), 0u) << "the game:\n" << gameTrace << "the replay:\n" << replay;
    EXPECT_NE(gameTrace.find(" tap\n"), std::string::npos) << gameTrace;
    EXPECT_NE(gameTrace.find(" land "), std::string::npos) << gameTrace;
    EXPECT_GT(replay.size(), gameTrace.size());
    for (const fs::path& f : {script, record, game, first, second}) fs::remove(f);
}

} // namespace
