// The game's sounds in whole attempts: each event a player notices starts its sound in the frame of
// the event (the trace's sound lines beside the event's own), and an attempt's WAV is the same bytes
// on every run, from PLAY to the last frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "tests/support/CommandRun.h"
#include "tests/support/TempFile.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Read;
using testing_support::Temp;

struct Line {
    std::string time;
    std::string event;
    std::string details;
};

std::vector<Line> Lines(const std::string& trace) {
    std::vector<Line> lines;
    std::istringstream in(trace);
    std::string text;
    while (std::getline(in, text)) {
        Line l;
        std::istringstream words(text);
        words >> l.time >> l.event;
        std::getline(words >> std::ws, l.details);
        lines.push_back(l);
    }
    return lines;
}

// The sounds an event's line starts, by its event and how its details begin.
std::vector<std::string> SoundsOf(const Line& l) {
    struct Rule {
        const char* event;
        const char* details;
        std::vector<std::string> sounds;
    };
    static const std::vector<Rule> rules = {
        {"throw", "", {"toss"}},
        {"land", "", {"land"}},
        {"gate", "", {"inject"}},
        {"transform", "", {"transform"}},
        {"cut", "", {"cut"}},
        {"heal", "", {"heal"}},
        {"pickup", "", {"pickup"}},
        {"arena", "", {"arena"}},
        {"damage", "enemy", {"hit"}},
        {"damage", "player", {"hurt"}},
        {"launch", "", {"blow", "launch"}},
        {"rest", "", {"cube"}},
        {"status", "Play", {"button"}},
        {"status", "Success", {"success"}},
        {"status", "Fail", {"fail"}},
    };
    for (const Rule& r : rules)
        if (l.event == r.event && l.details.rfind(r.details, 0) == 0) {
            if (l.event == "gate" && l.details.ends_with("refused")) return {"refuse"};
            return r.sounds;
        }
    return {};
}

// Every event's sounds at its time, and no sound line beyond them but those of moments the trace has
// no line of its own for: the syringes striking, an obstacle swinging by, "FIGHT!", the wind-up.
void ExpectSoundsOnTheirEvents(const std::string& trace) {
    std::multimap<std::string, std::string> expected, heard;
    std::map<std::string, int> unmarked;
    for (const Line& l : Lines(trace)) {
        for (const std::string& s : SoundsOf(l)) expected.emplace(l.time, s);
        if (l.event != "sound") continue;
        if (l.details == "syringe" || l.details == "swing" || l.details == "fight" || l.details == "windup")
            ++unmarked[l.details];
        else heard.emplace(l.time, l.details);
    }
    EXPECT_EQ(heard, expected) << trace;
    // A gate's syringes strike once for each injection; the fight's call and the wind-up come once.
    int injected = 0, fights = 0;
    for (const Line& l : Lines(trace)) {
        injected += l.event == "gate" && l.details.ends_with("injected");
        fights += l.event == "fight";
    }
    EXPECT_EQ(unmarked["syringe"], injected);
    EXPECT_EQ(unmarked["fight"], fights);
}

TEST(SoundPlayTest, EverySoundStartsInTheFrameOfItsEvent) {
    struct Case {
        const char* name;
        const char* args;
        const char* taps; // "": the policy taps
        std::vector<const char*> mustHear;
    };
    const std::vector<Case> cases = {
        {"cut and healed",
         "--level 2 --seed 7 --max-seconds 10",
         "0.54\n1.07\n2.42\n4.3\n5.9\n7.52\n",
         {"cut", "heal", "pickup"}},
        {"refused and won",
         "--level 1",
         "0.33\n3.3\n7.15\n",
         {"refuse", "arena", "hit", "hurt", "blow", "cube", "success", "swing"}},
        {"lost", "--level 1 --policy none", "", {"fail"}},
    };
    const fs::path taps = Temp("taps.txt"), trace = Temp("trace.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string args = c.args;
        if (*c.taps) {
            std::ofstream(taps) << c.taps;
            args += " --taps " + taps.string();
        }
        const auto run =
            testing_support::RunCommand(std::string(CHIMERA_SIM) + " play " + args + " --trace " + trace.string());
        ASSERT_EQ(run.code, 0) << run.out;
        const std::string text = Read(trace);
        ExpectSoundsOnTheirEvents(text);
        for (const char* sound : c.mustHear)
            EXPECT_NE(text.find(std::string(" sound ") + sound + "\n"), std::string::npos) << sound;
    }
    fs::remove(taps);
    fs::remove(trace);
}

TEST(SoundPlayTest, AnAttemptsWavIsTheSameBytesOnEveryRunFromPlayToTheEnd) {
    const fs::path taps = Temp("taps.txt"), a = Temp("a.wav"), b = Temp("b.wav");
    std::ofstream(taps) << "menu-frames 40\n0.54\n1.07\n2.42\n";
    const std::string command = std::string(CHIMERA_EXECUTABLE) +
                                " --offscreen --level 2 --seed 7 --frames 160 --taps " + taps.string() +
                                " --audio-out ";
    const auto first = testing_support::RunCommand(command + a.string(), testing_support::ErrorStream::Captured);
    const auto second = testing_support::RunCommand(command + b.string(), testing_support::ErrorStream::Captured);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    const std::string wav = Read(a);
    EXPECT_EQ(wav, Read(b));
    // PLAY is let go of in frame 40: frames 41 to 160 are 2 s of sound, 800 frames of 4 bytes each.
    ASSERT_EQ(wav.size(), 44u + 120u * 800u * 4u);
    EXPECT_NE(first.out.find("wrote 2.000 s of sound to " + a.string()), std::string::npos) << first.out;
    // The button's click opens the file.
    bool sounding = false;
    for (std::size_t i = 44; i < 44 + 400 * 4 && !sounding; ++i) sounding = wav[i] != 0;
    EXPECT_TRUE(sounding);
    for (const fs::path& f : {taps, a, b}) fs::remove(f);
}

// The 16-bit samples of a WAV written by chimera --audio-out, left and right interleaved.
std::vector<std::int16_t> SamplesOf(const std::string& wav) {
    std::vector<std::int16_t> samples((wav.size() - 44) / 2);
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    return samples;
}

TEST(SoundPlayTest, TheWavOfAnAttemptHasEachSoundAtItsEvent) {
    // The player's own store (this test's data folder): level 2, the music off, so that the effects
    // stand alone between silences.
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    fs::create_directories(fs::path(data) / "chimera");
    std::ofstream(fs::path(data) / "chimera" / "store.json")
        << R"({"next_level": 2, "next_levelSc": 2, "music_on": 0})";
    const fs::path taps = Temp("taps.txt"), wav = Temp("a.wav"), trace = Temp("a.trace");
    std::ofstream(taps) << "0.54\n1.07\n2.42\n4.3\n5.9\n7.52\n";
    const auto run =
        testing_support::RunCommand(std::string(CHIMERA_EXECUTABLE) + " --offscreen --seed 7 --frames 640 --taps " +
                                        taps.string() + " --audio-out " + wav.string() + " --trace " + trace.string(),
                                    testing_support::ErrorStream::Captured);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::int16_t> samples = SamplesOf(Read(wav));
    // The frame of each sound line (a trace time T is frame 60 T after PLAY's, 800 samples a frame).
    std::map<long, std::string> started;
    for (const Line& l : Lines(Read(trace)))
        if (l.event == "sound") started.emplace(std::lround(std::stod(l.time) * 60.0), l.details);
    ASSERT_GT(started.size(), 10u);
    // Each sound sets in within the first millisecond of its frame (what rings before it aside),
    // and whatever sets in after 10 ms of silence is one of them.
    auto sounding = [&](long frame) {
        for (std::size_t i = frame * 1600; i < std::min(samples.size(), std::size_t(frame * 1600 + 96)); ++i)
            if (samples[i] != 0) return true;
        return false;
    };
    for (const auto& [frame, name] : started) EXPECT_TRUE(sounding(frame)) << name << " in frame " << frame;
    std::size_t silent = 0;
    int onsets = 0;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        if (samples[i] == 0 && samples[i + 1] == 0) {
            ++silent;
            continue;
        }
        if (silent >= 480) {
            ++onsets;
            const long frame = static_cast<long>(i / 1600);
            EXPECT_TRUE(started.contains(frame) && i - frame * 1600 < 96)
                << "sound from nothing at " << static_cast<double>(i) / 96000.0 << " s, frame " << frame;
        }
        silent = 0;
    }
    EXPECT_GT(onsets, 5);
    for (const fs::path& f : {taps, wav, trace}) fs::remove(f);
}

} // namespace
