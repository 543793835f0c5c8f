#include "content/BackdropStandIn.h"

#include "content/SkyMaterials.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GameManager.h"

namespace content {

void BackdropStandIn::Start() {
    const LevelInfo& level = GameManager::currentLevelInfo;
    bool backdrop = level.backgroundEnv != BackgroundEnv::None;
    engine::RenderSettings::SetFog(backdrop);
    engine::RenderSettings::SetFogColor(level.fogColor);
    auto sky = SkyMaterials::Load(level.skyboxMat);
    // Below the horizon lies fogged ground beyond the far plane: the sky shows it in the fog's colour.
    if (backdrop) sky->SetColor("_GroundColor", level.fogColor);
    engine::RenderSettings::SetSkybox(sky);
    // The environment colour tints the backdrop; with none the ground keeps its own colour (the
    // levels without a backdrop carry white, which would leave a blank plane).
    if (ground && backdrop && level.envMatColor.a > 0.0f) ground->GetMaterial().SetColor(level.envMatColor);
    if (engine::Camera* camera = engine::Camera::Main()) camera->backgroundColor = level.fogColor;
}

} // namespace content
