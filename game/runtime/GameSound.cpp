/*
 * Looks up each cue by name in one fixed table, which supplies both the list to load and the
 * mixing options for playing. Play traces a known cue and then hands it to the audio engine; an
 * unknown name is only logged, with no trace line and no sound. Music and vibration pass straight
 * through, untraced.
 */
#include "game/runtime/GameSound.h"

#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "game/runtime/GameTrace.h"

namespace {

struct Cue {
    std::string_view name;
    // A voice for a cue the player must hear keeps it over lesser ones when many sound at once.
    int priority;
    // The loudest moments lower the music under them.
    bool ducks;
};

// A new row is at once listed by Names and playable. Names must be unique, since Play stops at the
// first match: a second "hit" row would never be used.
constexpr Cue kCues[] = {
    {"toss", 2, false},    {"land", 1, false},   {"inject", 3, false}, {"transform", 3, false}, {"refuse", 3, false},
    {"syringe", 1, false}, {"cut", 4, true},     {"heal", 3, false},   {"pickup", 2, false},    {"swing", 0, false},
    {"arena", 3, true},    {"fight", 5, true},   {"hit", 2, false},    {"hurt", 3, false},      {"windup", 4, false},
    {"blow", 5, true},     {"launch", 4, false}, {"cube", 4, false},   {"success", 5, true},    {"fail", 5, true},
    {"button", 1, false},
};

constexpr std::string_view kSongs[] = {"Menu", "ClearDay", "CityDusk", "DesertNoon", "Fight"};

} // namespace

std::vector<std::string> GameSound::Names() {
    std::vector<std::string> names;
    for (const Cue& cue : kCues) names.emplace_back(cue.name);
    return names;
}

std::vector<std::string> GameSound::Songs() { return {std::begin(kSongs), std::end(kSongs)}; }

void GameSound::Play(std::string_view name, float pitch) {
    for (const Cue& cue : kCues) {
        if (cue.name != name) continue;
        GameTrace::Write("sound", name);
        engine::SoundOptions options;
        options.pitch = pitch;
        options.priority = cue.priority;
        options.ducks = cue.ducks;
        engine::Audio::Play(name, options);
        return;
    }
    engine::Log::Write("GameSound: no cue \"" + std::string(name) + "\"");
}

void GameSound::Music(std::string_view song) { engine::Audio::PlayMusic(song); }

// In "Skies/CityDusk" the last slash is at 5, so the view starts at 6; a name without a slash
// returns whole. The result points into `sky`, whose text must outlive it, and is not checked
// against kSongs.
std::string_view GameSound::SongOf(std::string_view sky) {
    const auto slash = sky.rfind('/');
    return slash == std::string_view::npos ? sky : sky.substr(slash + 1);
}

void GameSound::Vibrate(int milliseconds) { engine::Audio::Vibrate(milliseconds); }
