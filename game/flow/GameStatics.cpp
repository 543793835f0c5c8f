/*
 * Puts each piece of static state back by hand: instances through their own Reset, plain values by
 * assignment, so a static added to one of these classes stays as the last run left it until it
 * gets a line here.
 */
#include "game/flow/GameStatics.h"

#include <cstdint>
#include <memory>

#include "game/camera/CameraManager.h"
#include "game/camera/CameraRigManager.h"
#include "game/final/Final.h"
#include "game/flow/GameManager.h"
#include "game/levels/GameInfo.h"
#include "game/publisher/AnalyticsClient.h"
#include "game/publisher/Publisher.h"
#include "game/run/Shuffler.h"
#include "game/runtime/EventManager.h"
#include "game/runtime/GameTrace.h"
#include "game/runtime/PoolerHandler.h"
#include "game/ui/DebugEndKeys.h"
#include "game/ui/UIManager.h"

void GameStatics::Reset() {
    GameManager::instance.Reset();
    GameManager::gameStatus = GameManager::GameStatus::Menu;
    GameManager::playStartFrame = UINT64_MAX;
    GameManager::actualPath.Reset();
    GameManager::currentLevelInfo = LevelInfo{};
    // The number comes from a default-built GameInfo, 20 as declared there; one set from data
    // before is lost.
    GameManager::maxLevel = GameInfo{}.maxLevel;
    Shuffler::Instance.Reset();
    Final::instance.Reset();
    UIManager::Instance.Reset();
    PoolerHandler::Instance.Reset();
    CameraManager::Instance.Reset();
    CameraManager::currentPos = CameraManager::Positions::Start;
    CameraRigManager::Instance.Reset();
    CameraRigManager::currentOffset = CameraRigManager::Offsets::BeforePunch;
    DebugEndKeys::enabled = false;
    EventManager::RegisteredListeners.clear();
    GameTrace::Uninstall();
    GameTrace::ClearStart();
    // Publisher takes ownership of the new client through the unique_ptr.
    Publisher::SetClient(std::make_unique<AnalyticsClient>());
}
