/*
 * Follows a song from its JSON text to a rendered loop, and a folder of audio tables into a sound
 * bank. DataReader turns JSON into a Song and refuses bad data by throwing a DataError that
 * carries the path of the field; Sequencer::Render then mixes the song's notes with a map of
 * instruments into one buffer. The bank reads the same kinds of tables from disk, but records a
 * problem line for a bad one and carries on loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/DataError.h"
#include "tests/support/TempFile.h"

namespace engine {
namespace {

// The file name only labels errors; nothing is read from disk. A refusal leaves as a DataError for
// the caller to catch.
Song Read(const char* json) {
    const nlohmann::json j = nlohmann::json::parse(json);
    return DataReader(j, "Songs/s.json").As<Song>();
}

TEST(SequencerTest, NotesHoldAndRestByTheStep) {
    const nlohmann::json none;
    // Each token takes one step: "-" lengthens the note before it and "." is a rest. C4 fills
    // steps 0 and 1, F#3 sits on step 3, and Bb2 fills steps 4 and 5. Middle C is 60, so F#3 is 60
    // - 12 + 6 = 54.
    const auto notes = ReadNotes("C4 - . F#3 Bb2 -", 6, DataReader(none, "s.json"));
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].step, 0);
    EXPECT_EQ(notes[0].length, 2);
    EXPECT_EQ(notes[0].midi, 60);
    EXPECT_EQ(notes[1].midi, 54);
    EXPECT_EQ(notes[2].step, 4);
    EXPECT_EQ(notes[2].length, 2);
    EXPECT_EQ(notes[2].midi, 46);
    EXPECT_NEAR(Sequencer::Frequency(69), 440.0f, 1e-3f);
    EXPECT_NEAR(Sequencer::Frequency(57), 220.0f, 1e-3f);
}

TEST(SequencerTest, ABadSongIsRefusedWithTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The first two rows fail in the notes text: H4 is no note, and two tokens cannot fill three
    // steps. The tempo row also orders a pattern that does not exist, so it relies on the tempo
    // being refused first.
    for (Case c : {
             Case{R"({"steps": 2, "patterns": {"a": [{"instrument": "x", "notes": "C4 H4"}]}, "order": ["a"]})",
                  "patterns.a[0].notes"},
             Case{R"({"steps": 3, "patterns": {"a": [{"instrument": "x", "notes": "C4 ."}]}, "order": ["a"]})",
                  "patterns.a[0].notes"},
             Case{R"({"steps": 1, "patterns": {"a": [{"instrument": "x", "notes": "C4"}]}, "order": ["b"]})",
                  "order[0]"},
             Case{R"({"tempo": 1000, "patterns": {}, "order": ["a"]})", "tempo"},
             // 30 beats a minute, a step a beat, 256 steps: over eight minutes a loop.
             Case{R"({"tempo": 30, "stepsPerBeat": 1, "steps": 256, "patterns": {"a": []}, "order": ["a"]})", "order"},
             Case{R"({"steps": 1, "patterns": {"a": [{"instrument": 3, "notes": "C4"}]}, "order": ["a"]})",
                  "patterns.a[0].instrument"},
         }) {
        SCOPED_TRACE(c.json);
        try {
            Read(c.json);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.field, c.field);
        }
    }
}

TEST(SequencerTest, ASongOfMoreNotesThanItsBoundIsRefused) {
    // 16 tracks of 4 notes, 17 times over: 1088 notes a loop of 17 seconds.
    nlohmann::json song = {
        {"steps", 4}, {"patterns", {{"a", nlohmann::json::array()}}}, {"order", nlohmann::json::array()}};
    for (int i = 0; i < 16; ++i) song["patterns"]["a"].push_back({{"instrument", "x"}, {"notes", "C4 D4 E4 F4"}});
    // Sixteen entries would make 16 * 4 * 16 = 1024 notes, exactly the bound; the seventeenth
    // crosses it while the song is still short.
    for (int i = 0; i < 17; ++i) song["order"].push_back("a");
    try {
        DataReader(song, "Songs/s.json").As<Song>();
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        EXPECT_EQ(e.field, "order");
        EXPECT_EQ(e.problem, "plays 1088 notes a loop, more than 1024");
    }
}

TEST(SequencerTest, ASongLoopsOverItsOrderWithNotesOnTheirStepsAndTailsFolded) {
    // 120 beats a minute, 2 steps a beat: a step is a quarter second.
    const Song song = Read(R"({"tempo": 120, "stepsPerBeat": 2, "steps": 4,
        "patterns": {"a": [{"instrument": "beep", "notes": ". A4 . ."}], "b": [{"instrument": "beep", "notes": ". . . A4"}]},
        "order": ["a", "b"]})");
    SoundTable beep;
    beep.waveform = Waveform::Sine;
    beep.hold = 0.0f;
    beep.sustain = 0.0f;
    beep.decay = 0.3f; // the last note rings a fifth of a step past the loop's end
    beep.release = 0.0f;
    const SoundBuffer b = Sequencer::Render(song, {{"beep", beep}});
    const std::size_t step = audio::sampleRate / 4;
    // The buffer is exactly two patterns of four steps long. A ringing tail must not lengthen it,
    // or the loop would drift off the beat.
    ASSERT_EQ(b.samples.size(), 8 * step);
    float before = 0.0f, first = 0.0f, folded = 0.0f;
    // The notes start on steps 1 and 7, counted from 0. The second one's 0.3 s outlast its 0.25 s
    // step by 0.05 s, which wraps into the first fifth of step 0, so the second half of that step
    // must be silent while its first tenth is not.
    for (std::size_t i = step / 2; i < step; ++i) before = std::max(before, std::fabs(b.samples[i]));
    for (std::size_t i = step; i < step + 200; ++i) first = std::max(first, std::fabs(b.samples[i]));
    for (std::size_t i = 0; i < step / 10; ++i) folded = std::max(folded, std::fabs(b.samples[i]));
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(first, 0.3f);
    EXPECT_GT(folded, 0.05f); // the tail of step 8's note, heard at the start again
}

TEST(SoundBankTest, MissingAndRefusedTablesAreSilenceWithOneLineEach) {
    const std::filesystem::path root = testing_support::Temp("bank");
    std::filesystem::create_directories(root / "Audio" / "Sounds");
    std::filesystem::create_directories(root / "Audio" / "Songs");
    std::filesystem::create_directories(root / "Audio" / "Instruments");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Load reads it. It creates no folders, hence the calls above.
    auto write = [&](const std::string& path, const std::string& text) { std::ofstream(root / path) << text; };
    write("Audio/Sounds/good.json", R"({"waveform": "triangle", "hold": 0.1})");
    write("Audio/Sounds/bad.json", R"({"waveform": "organ"})");
    write("Audio/Instruments/lead.json", R"({"waveform": "square"})");
    write("Audio/Songs/tune.json",
          R"({"steps": 2, "patterns": {"a": [{"instrument": "lead", "notes": "C4 E4"}]}, "order": ["a"]})");
    write(
        "Audio/Songs/odd.json",
        R"({"steps": 1, "patterns": {"a": [{"instrument": "lead", "notes": "C4"}, {"instrument": "kazoo", "notes": "C4"}]}, "order": ["a"]})");
    // "gone" has no file at all, and "odd" is well formed but has one track whose instrument has
    // no table; that single track costs the whole song.
    const SoundBank bank = SoundBank::Load(root, {"good", "bad", "gone"}, {"tune", "odd"});
    EXPECT_NE(bank.Sound("good"), nullptr);
    EXPECT_NE(bank.Song("tune"), nullptr);
    EXPECT_EQ(bank.Sound("bad"), nullptr);
    EXPECT_EQ(bank.Sound("gone"), nullptr);
    EXPECT_EQ(bank.Song("odd"), nullptr);
    // Stops the test before the indexing below if the count is off. Three lines also mean that the
    // good sound and song added none, and their order is sounds first, then songs.
    ASSERT_EQ(bank.problems.size(), 3u);
    EXPECT_NE(bank.problems[0].find("bad.json: waveform: unknown value \"organ\""), std::string::npos)
        << bank.problems[0];
    EXPECT_NE(bank.problems[1].find("gone.json: is missing"), std::string::npos) << bank.problems[1];
    EXPECT_NE(bank.problems[2].find("odd.json: patterns.a[1].instrument: names an unknown instrument \"kazoo\""),
              std::string::npos)
        << bank.problems[2];
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace engine
