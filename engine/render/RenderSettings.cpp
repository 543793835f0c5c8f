/*
 * Forwards static accessors to one state object, found anew through State() on each call. Where
 * the current engine has a render module, that object is the module's own settings, which
 * RenderModule::Prepare reads while it builds a frame, so a change shows from the next prepared
 * frame. Setters store what they are given, apart from the shadow distance.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"

namespace engine {

RenderSettingsState& RenderSettings::State() {
    if (auto* m = Engine::Current().GetModule<RenderModule>()) return m->settings;
    // An engine without rendering still accepts settings; they are simply not drawn.
    static thread_local RenderSettingsState unused;
    // One object per thread, shared by the engines without a render module that are current on it,
    // so values set under one read back under the next.
    return unused;
}

bool RenderSettings::Fog() { return State().fog.enabled; }
void RenderSettings::SetFog(bool on) { State().fog.enabled = on; }
Color RenderSettings::FogColor() { return State().fog.color; }
void RenderSettings::SetFogColor(Color c) { State().fog.color = c; }
FogMode RenderSettings::GetFogMode() { return State().fog.mode; }
void RenderSettings::SetFogMode(FogMode mode) { State().fog.mode = mode; }
float RenderSettings::FogDensity() { return State().fog.density; }
void RenderSettings::SetFogDensity(float perUnit) { State().fog.density = perUnit; }
float RenderSettings::FogStartDistance() { return State().fog.startDistance; }
void RenderSettings::SetFogStartDistance(float units) { State().fog.startDistance = units; }
float RenderSettings::FogEndDistance() { return State().fog.endDistance; }
void RenderSettings::SetFogEndDistance(float units) { State().fog.endDistance = units; }
std::shared_ptr<Material> RenderSettings::Skybox() { return State().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) { State().skybox = std::move(sky); }
Color RenderSettings::AmbientLight() { return State().ambientLight; }
void RenderSettings::SetAmbientLight(Color c) { State().ambientLight = c; }
float RenderSettings::ShadowDistance() { return State().shadowDistance; }
// Negative values and NaN fail the comparison and are stored as 0, for which Prepare turns shadows
// off.
void RenderSettings::SetShadowDistance(float units) { State().shadowDistance = units > 0.0f ? units : 0.0f; }

} // namespace engine
