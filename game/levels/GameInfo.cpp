/*
 * Loads the number of levels from the asset's maxLevel field.
 */
#include "game/levels/GameInfo.h"

#include "engine/core/DataReader.h"

void Read(const engine::DataReader& r, GameInfo& out) { out.maxLevel = r.Get<std::int32_t>("maxLevel"); }
