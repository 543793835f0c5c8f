#include "content/BackdropStandIn.h"

#include "content/SkyMaterials.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GameManager.h"

namespace content {

void BackdropStandIn::Start() {
    const LevelInfo& level = GameManager::currentLevelInfo;
    bool fog = level.backgroundEnv != BackgroundEnv::None;
    engine::RenderSettings::SetFog(fog);
    engine::RenderSettings::SetFogColor(level.fogColor);
    auto sky = SkyMaterials::Load(level.skyboxMat);
    // Below the horizon lies fogged ground beyond the far plane: the sky shows it in the fog's colour.
    if (fog) sky->SetColor("_GroundColor", level.fogColor);
    engine::RenderSettings::SetSkybox(sky);
    if (ground && level.envMatColor.a > 0.0f) ground->GetMaterial().SetColor(level.envMatColor);
    if (engine::Camera* camera = engine::Camera::Main()) camera->backgroundColor = level.fogColor;
}

} // namespace content
