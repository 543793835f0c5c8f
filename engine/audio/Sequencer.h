#pragma once
// The pattern sequencer: plays a song's notes on its instruments (sound tables at the note's pitch,
// held for the note's length unless the table has no sustain) into one buffer that loops without a gap: the tails that
// ring past the end are folded onto the start, where the loop brings them.
#include <map>
#include <string>

#include "engine/audio/Song.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundTable.h"

namespace engine {

class Sequencer {
public:
    /// The song's loop; `instruments` by name must hold every instrument the song names (the caller checks).
    static SoundBuffer Render(const Song& song, const std::map<std::string, SoundTable, std::less<>>& instruments);
    /// The frequency of a MIDI note in Hz (69 is A4 at 440 Hz).
    static float Frequency(int midi);
};

} // namespace engine
