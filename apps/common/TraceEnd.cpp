/*
 * Reports an attempt's end from GameManager's static status and the stored level keys; Write takes
 * its result word from the caller and does not call Result itself.
 */
#include "apps/common/TraceEnd.h"

#include <string>

#include "engine/core/Store.h"
#include "game/flow/GameManager.h"
#include "game/runtime/GameTrace.h"

const char* TraceEnd::Result() {
    switch (GameManager::gameStatus) {
    case GameManager::GameStatus::Success:
        return "success";
    case GameManager::GameStatus::Fail:
        return "fail";
    case GameManager::GameStatus::Menu:
    // An attempt still in the menu or in play shares the fallback below.
    case GameManager::GameStatus::Play:
        break;
    }
    return "timeout";
}

void TraceEnd::Write(std::string_view result) {
    GameTrace::Write("end", std::string(result) + " next_level " + std::to_string(engine::Store::GetInt("next_level")) +
                                " next_levelSc " + std::to_string(engine::Store::GetInt("next_levelSc")));
}
