/*
 * Works through the sounds and then the songs, one table a call, reading each and synthesizing it
 * into a map by name. A DataError ends in the problem list instead of reaching the caller, so one
 * bad table doesn't stop the rest. The buffers live in std::map nodes, so pointers handed out by
 * the lookups stay valid while later tables load.
 */
#include "engine/audio/SoundBank.h"

#include <chrono>

#include "engine/audio/Sequencer.h"
#include "engine/audio/Song.h"
#include "engine/audio/SoundTable.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonParser.h"

namespace engine {

namespace {

template <class R> R ReadFile(const std::filesystem::path& file) {
    std::optional<nlohmann::json> json = JsonParser::ParseFile(file);
    if (!json) throw DataError(file.string(), "", "is missing");
    return DataReader(*json, file.string()).As<R>();
}

} // namespace

SoundBank::SoundBank(std::filesystem::path root, std::vector<std::string> sounds, std::vector<std::string> songs)
    : _audio(std::move(root) / "Audio"), _soundNames(std::move(sounds)), _songNames(std::move(songs)) {}

SoundBank SoundBank::Load(const std::filesystem::path& root, const std::vector<std::string>& sounds,
                          const std::vector<std::string>& songs) {
    SoundBank bank(root, sounds, songs);
    // The call that loads the last table already returns false, so the empty body skips nothing.
    while (bank.LoadNext()) {}
    return bank;
}

bool SoundBank::LoadNext() {
    const auto started = std::chrono::steady_clock::now();
    // One counter runs over both lists: with 3 sounds and 2 songs, _next 4 is the song at index 1.
    if (_next < _soundNames.size()) LoadSound(_soundNames[_next]);
    else if (_next < _soundNames.size() + _songNames.size()) LoadSong(_songNames[_next - _soundNames.size()]);
    else return false;
    // Reached after a refused table as well, since the loaders catch DataError; such a table isn't
    // tried again.
    ++_next;
    milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return !Complete();
}

bool SoundBank::Complete() const { return _next >= _soundNames.size() + _songNames.size(); }

void SoundBank::LoadSound(const std::string& name) {
    try {
        // The right side is evaluated before the map is indexed, so a failure leaves no empty
        // entry and Sound returns nullptr for the name.
        _sounds[name] = Synthesizer::Render(ReadFile<SoundTable>(_audio / "Sounds" / (name + ".json")));
    } catch (const DataError& e) {
        problems.push_back(std::string(e.what()) + " (the sound \"" + name + "\" plays as silence)");
    }
}

void SoundBank::LoadSong(const std::string& name) {
    const std::filesystem::path file = _audio / "Songs" / (name + ".json");
    try {
        // Qualified because inside the class the plain name Song is the lookup method.
        const engine::Song song = ReadFile<engine::Song>(file);
        for (const SongPattern& pattern : song.patterns)
            for (std::size_t i = 0; i < pattern.tracks.size(); ++i) {
                const std::string& instrument = pattern.tracks[i].instrument;
                // Instruments are kept between songs, so one that several songs share is read
                // once.
                if (_instruments.contains(instrument)) continue;
                const std::filesystem::path table = _audio / "Instruments" / (instrument + ".json");
                // Tested here so that the error names the song's field; a table that exists but is
                // refused is reported under its own file.
                if (!std::filesystem::exists(table))
                    throw DataError(file.string(),
                                    "patterns." + pattern.name + "[" + std::to_string(i) + "].instrument",
                                    "names an unknown instrument \"" + instrument + "\"");
                _instruments[instrument] = ReadFile<SoundTable>(table);
            }
        // The sequencer looks instruments up without a check, so every pattern's must be in the
        // map by now.
        _songs[name] = Sequencer::Render(song, _instruments);
    } catch (const DataError& e) {
        problems.push_back(std::string(e.what()) + " (the song \"" + name + "\" plays as silence)");
    }
}

const SoundBuffer* SoundBank::Sound(std::string_view name) const {
    auto it = _sounds.find(name);
    return it == _sounds.end() ? nullptr : &it->second;
}

const SoundBuffer* SoundBank::Song(std::string_view name) const {
    auto it = _songs.find(name);
    return it == _songs.end() ? nullptr : &it->second;
}

} // namespace engine
