/*
 * Applies the current level's look once, in Start, by which time GameManager's Awake has filled
 * currentLevelInfo. A backdrop row without its object throws and so ends Start before fog and sky
 * are touched. A backdrop kind or sky name that the scene lacks is milder: it is logged and the
 * remaining steps still run.
 */
#include "game/flow/LevelEnvSpawner.h"

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameManager.h"

namespace {

std::string LevelFile(const LevelInfo& level) { return level.file.empty() ? "the built-in level" : level.file; }

} // namespace

void LevelEnvSpawner::Start() {
    const LevelInfo& level = GameManager::currentLevelInfo;
    ShowBackdrop(level);
    engine::RenderSettings::SetFog(level.backgroundEnv != BackgroundEnv::None);
    engine::RenderSettings::SetFogColor(level.fogColor);
    SetSky(level);
}

void LevelEnvSpawner::ShowBackdrop(const LevelInfo& level) {
    // All rows are checked before any is switched, so a bad row leaves the scene as it was and the
    // loops below can use myObj freely.
    for (std::size_t i = 0; i < environmentInfos.size(); ++i)
        if (!environmentInfos[i].myObj)
            throw engine::DataError(gameObject().Name(), "LevelEnvSpawner.environmentInfos[" + std::to_string(i) + "]",
                                    "has no myObj");
    // Hiding everything first means that None, or a kind without a row, ends with no backdrop
    // showing.
    for (const EnvironmentInfo& row : environmentInfos) row.myObj->SetActive(false);
    if (level.backgroundEnv == BackgroundEnv::None) return;
    for (const EnvironmentInfo& row : environmentInfos) {
        if (row.backgroundEnv != level.backgroundEnv) continue;
        row.myObj->SetActive(true);
        // Each renderer's own material instance: the backdrop's shared look stays as authored.
        for (engine::Renderer* renderer : row.myObj->GetComponentsInChildren<engine::Renderer>())
            renderer->GetMaterial().SetColor(level.envMatColor);
        return;
    }
    engine::Log::Write(engine::DataError(LevelFile(level), "backgroundEnv",
                                         "the scene has no backdrop " +
                                             std::string(engine::EnumName(level.backgroundEnv)) + "; showing none")
                           .what());
}

void LevelEnvSpawner::SetSky(const LevelInfo& level) {
    // Empty entries are skipped, and the name must match exactly; the first match wins.
    for (const std::shared_ptr<engine::Material>& sky : skyboxMaterials)
        if (sky && sky->Name() == level.skyboxMat) {
            engine::RenderSettings::SetSkybox(sky);
            return;
        }
    engine::Log::Write(engine::DataError(LevelFile(level), "skyboxMat",
                                         "the scene has no sky \"" + level.skyboxMat + "\"; the sky stays as it is")
                           .what());
}
