#pragma once
// The game's sound cues: each event a player notices starts one by name (its table is
// Audio/Sounds/<name>.json) and writes a "sound <name>" trace line, whatever the player's settings,
// so that a trace is the same on every machine. The music plays by song name, the vibrations go to
// the platform where it has any.
#include <string>
#include <string_view>
#include <vector>

class GameSound {
public:
    /// Every sound the game plays, and every song, for the bank to load.
    static std::vector<std::string> Names();
    static std::vector<std::string> Songs();

    /// Starts the sound `name` (one of Names()) and writes its trace line; `pitch` 2 is an octave up.
    static void Play(std::string_view name, float pitch = 1.0f);
    /// The song that loops from now on ("" for none).
    static void Music(std::string_view song);
    /// The song of a backdrop: its sky's name ("Skies/CityDusk" plays "CityDusk").
    static std::string_view SongOf(std::string_view sky);
    /// A short pulse where the platform vibrates.
    static void Vibrate(int milliseconds);
};
