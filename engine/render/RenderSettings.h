#pragma once
// The scene's render settings: distance fog (on or off, colour, mode), the sky material, the ambient
// light and how far shadows reach. Held by the render module of the current engine.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode mode = FogMode::Linear;
    /// For the exponential modes, per world unit.
    float density = 0.01f;
    /// For the linear mode: where fog starts and where it is complete, world units from the camera.
    float startDistance = 10.0f;
    float endDistance = 120.0f;
};

struct RenderSettingsState {
    FogSettings fog;
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.38f, 0.40f, 0.46f, 1.0f};
    /// Shadows are drawn up to this distance from the camera, world units.
    float shadowDistance = 60.0f;
};

/// Static view of the current engine's render settings.
class RenderSettings {
public:
    /// Distance fog on or off.
    static bool Fog();
    static void SetFog(bool on);
    /// The colour far objects fade to, RGBA in 0..1 (kept while the fog is off).
    static Color FogColor();
    static void SetFogColor(Color c);
    /// How the fog thickens with distance.
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    /// Density per world unit, for the exponential modes.
    static float FogDensity();
    static void SetFogDensity(float perUnit);
    /// Where the linear fog starts and where it is complete, world units from the camera.
    static float FogStartDistance();
    static void SetFogStartDistance(float units);
    static float FogEndDistance();
    static void SetFogEndDistance(float units);
    /// The sky material (Shader::Sky), or nullptr for the camera's background colour.
    static std::shared_ptr<Material> Skybox();
    static void SetSkybox(std::shared_ptr<Material> sky);
    /// The light that reaches every lit surface, shadowed or not.
    static Color AmbientLight();
    static void SetAmbientLight(Color c);
    /// How far from the camera shadows are drawn, world units.
    static float ShadowDistance();
    static void SetShadowDistance(float units);
    /// The whole state, for the renderer and for tests.
    static RenderSettingsState& State();
};

} // namespace engine
