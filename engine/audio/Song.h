#pragma once
// A song for the pattern sequencer, as its JSON under assets/Resources/Audio/Songs holds it: a tempo,
// patterns of a fixed number of steps (one track a line per instrument), and the order they play in.
// A track's notes are a string of steps: a note ("C4", "F#3", "Bb2"), "." for a rest, "-" to hold the
// note before it one step longer.
#include <string>
#include <vector>

#include "engine/core/DataReader.h"

namespace engine {

struct SongTrack {
    /// The instrument's table, Audio/Instruments/<instrument>.json.
    std::string instrument;
    /// 0 to 1.
    float gain = 1.0f;
    std::string notes;
};

struct SongPattern {
    std::string name;
    std::vector<SongTrack> tracks;
};

struct Song {
    /// The longest loop in seconds and the most notes it plays: a song is synthesized whole at start.
    static constexpr float maxLoopSeconds = 60.0f;
    static constexpr int maxNotes = 1024;
    /// The longest a note rings, seconds; past it the note is cut.
    static constexpr float maxNoteSeconds = 2.0f;

    /// Beats a minute, 30 to 300, and steps a beat, 1 to 8.
    float tempo = 120.0f;
    int stepsPerBeat = 4;
    /// Every pattern's length in steps, 1 to 256.
    int steps = 16;
    std::vector<SongPattern> patterns;
    /// Pattern names, played in turn and then from the start again.
    std::vector<std::string> order;

    float StepSeconds() const { return 60.0f / (tempo * static_cast<float>(stepsPerBeat)); }
};

/// One note of a track: its step, its length in steps and its MIDI number.
struct SongNote {
    int step = 0;
    int length = 1;
    int midi = 60;
};

/// The notes of a track's string; a DataError at `field` of `file` for a bad token or a wrong count of steps.
std::vector<SongNote> ReadNotes(const std::string& notes, int steps, const DataReader& at);

/// Reads a song, checking every field, the notes of every track, and that the order names its patterns.
void Read(const DataReader& reader, Song& song);
void Read(const DataReader& reader, SongTrack& track);

} // namespace engine
