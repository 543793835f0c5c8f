#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Synthesizer.h"

namespace engine {

float Sequencer::Frequency(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

SoundBuffer Sequencer::Render(const Song& song, const std::map<std::string, SoundTable, std::less<>>& instruments) {
    const double stepFrames = static_cast<double>(song.StepSeconds()) * audio::sampleRate;
    const auto loopFrames =
        static_cast<std::size_t>(std::llround(stepFrames * song.steps * static_cast<double>(song.order.size())));
    SoundBuffer buffer;
    buffer.samples.assign(loopFrames, 0.0f);
    for (std::size_t n = 0; n < song.order.size(); ++n) {
        const auto pattern = std::find_if(song.patterns.begin(), song.patterns.end(),
                                          [&](const SongPattern& p) { return p.name == song.order[n]; });
        for (const SongTrack& track : pattern->tracks) {
            const SoundTable& instrument = instruments.find(track.instrument)->second;
            static const nlohmann::json checked; // the notes were checked when the song was read
            const DataReader unused(checked, "");
            for (const SongNote& note : ReadNotes(track.notes, song.steps, unused)) {
                SoundTable t = instrument;
                t.frequency = Frequency(note.midi);
                // A sustaining instrument holds for the note's length and its release rings on into the
                // next steps; one with no sustain (a drum) plays its own shape whatever the length.
                if (t.sustain > 0.0f)
                    t.hold = std::max(0.0f, static_cast<float>(note.length) * song.StepSeconds() - t.attack - t.decay);
                const auto at = static_cast<std::size_t>(
                    std::llround(stepFrames * static_cast<double>(n * song.steps + note.step)));
                Synthesizer::RenderInto(t, track.gain, buffer.samples, at, Song::maxNoteSeconds);
            }
        }
    }
    // What rings past the end sounds at the start of the next time round.
    for (std::size_t i = loopFrames; i < buffer.samples.size(); ++i)
        buffer.samples[i % loopFrames] += buffer.samples[i];
    buffer.samples.resize(loopFrames);
    return buffer;
}

} // namespace engine
