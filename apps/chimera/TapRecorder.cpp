/*
 * Records the taps of one played attempt and writes them to a taps file once, when play ends.
 * BeforeFrame and AfterFrame must bracket each frame: the first notes whether play was already on,
 * and the second compares that with the status afterwards to spot the start and the end. An empty
 * file name turns recording off.
 */
#include "apps/chimera/TapRecorder.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "apps/common/TapsFile.h"
#include "game/flow/GameManager.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/utils/FileUtils.h"

TapRecorder::TapRecorder(std::string file, std::uint32_t seed) : _file(std::move(file)), _seed(seed) {}

void TapRecorder::BeforeFrame() { _inPlay = GameManager::gameStatus == GameManager::GameStatus::Play; }

void TapRecorder::AfterFrame(bool pressed) {
    if (_file.empty() || _written) return;
    if (!_started) {
        if (GameManager::gameStatus == GameManager::GameStatus::Menu) {
            ++_menuFrames;
            return;
        }
        _started = true;
        // A press of the button starts play inside a frame; a script's press comes between frames,
        // where a replay without menu frames presses it too.
        _pressedInFrame = !_inPlay;
        _level = VornTemplate::Utils::FileUtils::CurrentLevelNumber(GameManager::maxLevel);
    }
    // In the frame that starts play from the menu the press belongs to the button, so it is not
    // recorded as a tap.
    if (!_inPlay) return;
    if (pressed) _taps.push_back(GameTrace::Now());
    if (GameManager::gameStatus != GameManager::GameStatus::Play) Write();
}

bool TapRecorder::Write() {
    if (_file.empty() || _written) return true;
    // Set before the attempt, so a failed write is not tried again.
    _written = true;
    const int level = _started ? _level : VornTemplate::Utils::FileUtils::CurrentLevelNumber(GameManager::maxLevel);
    try {
        TapsFile::Write(_file, {_pressedInFrame ? std::optional<long>(_menuFrames) : std::nullopt, _taps},
                        "chimera --record: level " + std::to_string(level) + ", seed " + std::to_string(_seed) + ", " +
                            std::to_string(_taps.size()) + " tap(s), game seconds since PLAY");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chimera: %s\n", e.what());
        return false;
    }
    std::printf("chimera: recorded %zu tap(s) of level %d in %s\n", _taps.size(), level, _file.c_str());
    return true;
}
