/*
 * Turns a song's JSON into a Song and a track's note string into timed notes, refusing bad input
 * through the DataReader's Fail. ReadNotes is both checker and parser: reading a song runs it over
 * every track and keeps only the string, which the sequencer parses again when it renders. The
 * song is read in a fixed order because later checks lean on earlier fields: the step count before
 * the patterns, and the patterns before the order that names them.
 */
#include "engine/audio/Song.h"

#include <sstream>

namespace engine {

namespace {

// "C4" -> 60, "F#3" -> 54, "Bb2" -> 46; -1 when it is no note.
int MidiOf(const std::string& token) {
    // Octaves start at C, so A and B, though first in the table, stand highest at 9 and 11.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return -1;
    int semitone = kSemitones[token[0] - 'A'];
    std::size_t i = 1;
    // An accidental may cross the octave: "Cb4" gives 60 - 1 = 59, the same as "B3". The lowest
    // result is "Cb0" at 11, so -1 stays free to mean no note.
    if (token[i] == '#') ++semitone, ++i;
    else if (token[i] == 'b') --semitone, ++i;
    // The length is compared first, so "C#", with no octave, is refused before a character past
    // its end is read.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return -1;
    return 12 * (token[i] - '0' + 1) + semitone;
}

} // namespace

std::vector<SongNote> ReadNotes(const std::string& notes, int steps, const DataReader& at) {
    std::vector<SongNote> out;
    std::istringstream in(notes);
    std::string token;
    int step = 0;
    while (in >> token) {
        if (step >= steps) at.Fail("notes", "holds more than the pattern's " + std::to_string(steps) + " steps");
        if (token == "-") {
            // A hold lengthens a note only when that note ends right at this step; after a rest or
            // at the start it counts as silence. "C4 - . -" gives one note of length 2, since at
            // step 3 the note's end, 2, no longer matches.
            if (!out.empty() && out.back().step + out.back().length == step) ++out.back().length;
        } else if (token != ".") {
            int midi = MidiOf(token);
            if (midi < 0)
                at.Fail("notes", "step " + std::to_string(step + 1) + ": \"" + token +
                                     "\" is no note (a letter A-G, # or b, an octave 0-8; . rests, - holds)");
            out.push_back({step, 1, midi});
        }
        ++step;
    }
    if (step != steps)
        at.Fail("notes", "holds " + std::to_string(step) + " steps, the pattern " + std::to_string(steps));
    return out;
}

void Read(const DataReader& r, SongTrack& track) {
    track.instrument = r.Get<std::string>("instrument");
    track.gain = r.Get<float>("gain", 1.0f);
    // Written as a negated range so that NaN is refused too.
    if (!(track.gain >= 0.0f && track.gain <= 1.0f)) r.Fail("gain", "must be from 0 to 1");
    track.notes = r.Get<std::string>("notes");
}

void Read(const DataReader& r, Song& song) {
    song.tempo = r.Get<float>("tempo", song.tempo);
    if (!(song.tempo >= 30.0f && song.tempo <= 300.0f)) r.Fail("tempo", "must be from 30 to 300");
    song.stepsPerBeat = r.Get<int>("stepsPerBeat", song.stepsPerBeat);
    if (song.stepsPerBeat < 1 || song.stepsPerBeat > 8) r.Fail("stepsPerBeat", "must be from 1 to 8");
    song.steps = r.Get<int>("steps", song.steps);
    if (song.steps < 1 || song.steps > 256) r.Fail("steps", "must be from 1 to 256");
    if (!r.Has("patterns") || !r.Json()["patterns"].is_object()) r.Fail("patterns", "must be an object of patterns");
    const DataReader patterns(r.Json()["patterns"], r.File(), "patterns");
    for (const auto& [name, value] : r.Json()["patterns"].items()) {
        SongPattern pattern{name, patterns.GetList<SongTrack>(name, 16)};
        for (std::size_t i = 0; i < pattern.tracks.size(); ++i) {
            const DataReader track(value[i], r.File(), "patterns." + name + "[" + std::to_string(i) + "]");
            // Called only for its checks; the reader's path, such as "patterns.verse[0]", puts the
            // track into the error.
            ReadNotes(pattern.tracks[i].notes, song.steps, track);
        }
        song.patterns.push_back(std::move(pattern));
    }
    song.order = r.GetList<std::string>("order", 256);
    if (song.order.empty()) r.Fail("order", "names no pattern");
    // Counted for each entry of the order, so a pattern played twice adds its notes twice.
    std::size_t notes = 0;
    for (std::size_t i = 0; i < song.order.size(); ++i) {
        const SongPattern* pattern = nullptr;
        for (const SongPattern& p : song.patterns)
            if (p.name == song.order[i]) pattern = &p;
        if (!pattern) r.Fail("order[" + std::to_string(i) + "]", "names no pattern: \"" + song.order[i] + "\"");
        static const nlohmann::json checked; // read above
        for (const SongTrack& track : pattern->tracks)
            notes += ReadNotes(track.notes, song.steps, DataReader(checked, r.File())).size();
    }
    // At the default tempo and steps a pattern lasts 16 * 0.125 = 2 s, so an order of 30 just fits
    // the 60 s and 31 is refused.
    const float loop = song.StepSeconds() * static_cast<float>(song.steps) * static_cast<float>(song.order.size());
    if (loop > Song::maxLoopSeconds)
        r.Fail("order", "makes a loop of " + std::to_string(static_cast<int>(loop)) + " s, longer than " +
                            std::to_string(static_cast<int>(Song::maxLoopSeconds)) + " s");
    if (notes > static_cast<std::size_t>(Song::maxNotes))
        r.Fail("order",
               "plays " + std::to_string(notes) + " notes a loop, more than " + std::to_string(Song::maxNotes));
}

} // namespace engine
