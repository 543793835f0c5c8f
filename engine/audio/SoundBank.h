#pragma once
// Every sound and song of the game, read from their tables under the resources folder's Audio/ and
// synthesized once. A table that is missing or refused is left out with one problem line (file, field,
// fault): the game plays silence in its place and goes on.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundTable.h"

namespace engine {

class SoundBank {
public:
    /// Reads Audio/Sounds/<name>.json of each of `sounds` and Audio/Songs/<name>.json of each of `songs`
    /// (their instruments from Audio/Instruments/) under `root`, and synthesizes them. Safe off the
    /// main thread: it reads only the files and logs nothing (see problems).
    static SoundBank Load(const std::filesystem::path& root, const std::vector<std::string>& sounds,
                          const std::vector<std::string>& songs);
    /// A bank to load one sound or song at a time (LoadNext), so that the work can be spread over frames.
    SoundBank(std::filesystem::path root, std::vector<std::string> sounds, std::vector<std::string> songs);
    /// Reads and synthesizes the next sound or song; false once every one is loaded.
    bool LoadNext();
    bool Complete() const;

    /// The sound's samples; nullptr for a name it does not hold.
    const SoundBuffer* Sound(std::string_view name) const;
    const SoundBuffer* Song(std::string_view name) const;

    /// One line for each table left out, naming the file and the field.
    std::vector<std::string> problems;
    /// Wall milliseconds the reading and synthesis took, added up.
    double milliseconds = 0.0;

private:
    void LoadSound(const std::string& name);
    void LoadSong(const std::string& name);

    std::filesystem::path _audio;
    std::vector<std::string> _soundNames, _songNames;
    std::size_t _next = 0;
    std::map<std::string, SoundTable, std::less<>> _instruments;
    std::map<std::string, SoundBuffer, std::less<>> _sounds;
    std::map<std::string, SoundBuffer, std::less<>> _songs;
};

} // namespace engine
