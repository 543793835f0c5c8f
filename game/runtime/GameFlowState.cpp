#include "game/runtime/GameFlowState.h"

GameFlowState::GameStatus GameFlowState::gameStatus = GameFlowState::GameStatus::Menu;
engine::SceneEvent* GameFlowState::onGameEnded = nullptr;
