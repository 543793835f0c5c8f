/*
 * Gives the attempt's shared state its starting values; UINT64_MAX matches no real frame count.
 */
#include "game/runtime/GameFlowState.h"

#include <cstdint>

GameFlowState::GameStatus GameFlowState::gameStatus = GameFlowState::GameStatus::Menu;
std::uint64_t GameFlowState::playStartFrame = UINT64_MAX;
engine::SceneEvent* GameFlowState::onGameEnded = nullptr;
