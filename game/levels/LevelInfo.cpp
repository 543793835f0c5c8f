/*
 * Fills the level records from a data file, one field at a time through a DataReader. The
 * LevelInfo overload reads the level's own fields, then its three lists, each capped at
 * LevelInfo::itemsBound. No value's range is tested here; LevelCheck::RangeProblems reports those.
 */
#include "game/levels/LevelInfo.h"

#include "engine/core/DataReader.h"

void Read(const engine::DataReader& r, LevelObject& out) {
    out.timeOnPath = r.Get<float>("timeOnPath");
    out.whereOnPath = r.Get<WhereOnPath>("whereOnPath");
}

void Read(const engine::DataReader& r, ObstacleObject& out) {
    // The cast picks the LevelObject overload. Passing `out` itself would choose this function
    // again and recurse without end.
    Read(r, static_cast<LevelObject&>(out));
    out.obstacleChoice = r.Get<ObstacleChoice>("obstacleChoice");
    out.rotation = r.Get<engine::Vector3>("rotation");
}

void Read(const engine::DataReader& r, GateObject& out) {
    out.timeOnPath = r.Get<float>("timeOnPath");
    out.whereOnPath = r.Get<WhereOnPath>("whereOnPath");
    // Must be read before the second option: a Double gate reads that field even when it is
    // absent, a Single gate only when it is there.
    out.gateType = r.Get<GateType>("gateType");
    out.injectionOption = r.Get<InjectionOption>("injectionOption");
    // A single gate may leave its unused second option out.
    if (out.gateType == GateType::Double || r.Has("secondInjectionOption"))
        out.secondInjectionOption = r.Get<InjectionOption>("secondInjectionOption");
}

void Read(const engine::DataReader& r, LevelInfo& out) {
    out.backgroundEnv = r.Get<BackgroundEnv>("backgroundEnv");
    out.skyboxMat = r.Get<std::string>("skyboxMat");
    out.fogColor = r.Get<engine::Color>("fogColor");
    out.envMatColor = r.Get<engine::Color>("envMatColor");
    out.enemyMutantSpeedMultiplier = r.Get<float>("enemyMutantSpeedMultiplier");
    out.enemyMutantPowerMultiplier = r.Get<float>("enemyMutantPowerMultiplier");
    out.lengthOfThePath = r.Get<float>("lengthOfThePath");
    out.gateObjects = r.GetList<GateObject>("gateObjects", LevelInfo::itemsBound);
    out.healPickupObjects = r.GetList<LevelObject>("healPickupObjects", LevelInfo::itemsBound);
    out.obstacleObjects = r.GetList<ObstacleObject>("obstacleObjects", LevelInfo::itemsBound);
    out.file = r.File();
}
