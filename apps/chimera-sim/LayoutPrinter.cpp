/*
 * Builds the level's game scene in an engine of its own with an in-memory store, then reads the
 * spawner's three parents back and prints their children. The level is proved loadable first, then
 * chosen through the store, and after loading it is compared with the level the game settled on.
 * Each placed object is paired by index with its record in the level data: the record supplies the
 * lane and kind, the scene supplies the position.
 */
#include "apps/chimera-sim/LayoutPrinter.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/GameScene.h"
#include "engine/core/Core.h"
#include "engine/core/Frame.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelObjectsSpawner.h"
#include "game/publisher/Publisher.h"
#include "game/run/DoubleGate.h"
#include "game/run/Gate.h"
#include "game/runtime/utils/FileUtils.h"

namespace {

std::string Number(float v) {
    // Values that would round to zero are set to plain zero: -0.0004 prints as "0.000", while
    // -0.0006 stays and prints as "-0.001".
    if (std::fabs(v) < 0.0005f) v = 0.0f; // no "-0.000"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(v));
    return buffer;
}

std::string Place(const char* kind, WhereOnPath lane, const engine::Transform& t) {
    engine::Vector3 p = t.Position();
    return std::string(kind) + " " + std::string(engine::EnumName(lane)) + " " + Number(p.x) + " " + Number(p.y) + " " +
           Number(p.z);
}

// Joins part and animal with a colon and no space, so an option stays one word of the
// space-separated line.
std::string Option(const InjectionOption& o) {
    return std::string(engine::EnumName(o.part())) + ":" + std::string(engine::EnumName(o.mutantAnimal()));
}

} // namespace

bool LayoutPrinter::Print(const std::filesystem::path& root, int level, std::ostream& out, std::ostream& errors) {
    engine::EngineOptions options;
    options.store = std::make_unique<engine::MemoryStoreBackend>();
    options.resourcesRoot = root;
    engine::Engine engine(std::move(options));
    engine::LogCapture log;
    Publisher::SetClient(std::make_unique<AnalyticsClient>());

    // Load the asset itself first: the game would quietly fall back to another level.
    try {
        // The returned level is not used; the call is here for the DataError it throws when the
        // asset does not load.
        VornTemplate::Utils::FileUtils::GetLevelInfo(level);
    } catch (const engine::DataError& e) {
        errors << e.what() << "\n";
        return false;
    }
    // Must be set before the scene loads, since the scene picks its level while loading.
    engine::Store::SetInt("next_levelSc", level);
    content::RegisterGameScene();
    engine.LoadSceneNow(0);
    engine::Frame::Run(engine, 1.0f / 60.0f);
    // Covers both the load and the first frame. Logged lines are passed on but do not by
    // themselves make the print fail.
    for (const std::string& line : log.Lines()) errors << line << "\n";

    GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->levelObjectsSpawner) {
        errors << "the game scene has no game manager with a spawner\n";
        return false;
    }
    // Checked only after loading, against the maxLevel then in force. If the game would play a
    // different number from the one asked for, nothing is printed, so another level's layout never
    // appears under this one's name.
    if (VornTemplate::Utils::FileUtils::CurrentLevelNumber(GameManager::maxLevel) != level) {
        errors << "level " << level << " lies beyond maxLevel " << GameManager::maxLevel << " of Game Info\n";
        return false;
    }
    const LevelInfo& info = GameManager::currentLevelInfo;
    const LevelObjectsSpawner& spawner = *manager->levelObjectsSpawner;
    out << "length " << Number(info.lengthOfThePath) << "\n";

    const auto& gates = spawner.gateParent->Children();
    // Child i is taken to be the copy of record i, so this relies on the spawner adding children
    // in record order. The loop stops at the shorter list; a difference in length is reported by
    // the count at the end.
    for (size_t i = 0; i < gates.size() && i < info.gateObjects.size(); ++i) {
        const GateObject& record = info.gateObjects[i];
        engine::GameObject& copy = gates[i]->gameObject();
        if (record.gateType == GateType::Double) {
            auto* gate = copy.GetComponentInChildren<DoubleGate>(true);
            out << Place("double-gate", record.whereOnPath, *gates[i]) << " "
                << Option(gate->FirstGateOptions().injectionOption) << " "
                << Option(gate->SecondGateOptions().injectionOption) << "\n";
        } else {
            auto* gate = copy.GetComponentInChildren<Gate>(true);
            out << Place("gate", record.whereOnPath, *gates[i]) << " "
                << Option(gate->FirstGateOptions().injectionOption) << "\n";
        }
    }
    const auto& pickups = spawner.healPickupsParent->Children();
    for (size_t i = 0; i < pickups.size() && i < info.healPickupObjects.size(); ++i)
        out << Place("pickup", info.healPickupObjects[i].whereOnPath, *pickups[i]) << "\n";
    const auto& obstacles = spawner.obstaclesParent->Children();
    for (size_t i = 0; i < obstacles.size() && i < info.obstacleObjects.size(); ++i) {
        std::string kind(engine::EnumName(info.obstacleObjects[i].obstacleChoice));
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char first.
        for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out << Place(kind.c_str(), info.obstacleObjects[i].whereOnPath, *obstacles[i]) << "\n";
    }
    size_t placed = gates.size() + pickups.size() + obstacles.size();
    size_t wanted = info.gateObjects.size() + info.healPickupObjects.size() + info.obstacleObjects.size();
    // By now the lines are already written to `out`, so a false result here can follow a partial
    // layout.
    if (placed != wanted) {
        errors << "placed " << placed << " objects of " << wanted << "\n";
        return false;
    }
    return true;
}
