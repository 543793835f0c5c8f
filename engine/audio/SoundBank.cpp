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

SoundBank SoundBank::Load(const std::filesystem::path& root, const std::vector<std::string>& sounds,
                          const std::vector<std::string>& songs) {
    const auto started = std::chrono::steady_clock::now();
    SoundBank bank;
    const std::filesystem::path audio = root / "Audio";
    for (const std::string& name : sounds) {
        try {
            bank._sounds[name] = Synthesizer::Render(ReadFile<SoundTable>(audio / "Sounds" / (name + ".json")));
        } catch (const DataError& e) {
            bank.problems.push_back(std::string(e.what()) + " (the sound \"" + name + "\" plays as silence)");
        }
    }
    std::map<std::string, SoundTable, std::less<>> instruments;
    for (const std::string& name : songs) {
        const std::filesystem::path file = audio / "Songs" / (name + ".json");
        try {
            const engine::Song song = ReadFile<engine::Song>(file);
            for (const SongPattern& pattern : song.patterns)
                for (std::size_t i = 0; i < pattern.tracks.size(); ++i) {
                    const std::string& instrument = pattern.tracks[i].instrument;
                    if (instruments.contains(instrument)) continue;
                    const std::filesystem::path table = audio / "Instruments" / (instrument + ".json");
                    if (!std::filesystem::exists(table))
                        throw DataError(file.string(),
                                        "patterns." + pattern.name + "[" + std::to_string(i) + "].instrument",
                                        "names an unknown instrument \"" + instrument + "\"");
                    instruments[instrument] = ReadFile<SoundTable>(table);
                }
            bank._songs[name] = Sequencer::Render(song, instruments);
        } catch (const DataError& e) {
            bank.problems.push_back(std::string(e.what()) + " (the song \"" + name + "\" plays as silence)");
        }
    }
    bank.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return bank;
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
