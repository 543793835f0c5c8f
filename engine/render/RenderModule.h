#pragma once
// The render service of one engine: each frame (after the camera rig) it finds the main camera and
// the light, culls the active renderers against the view volume (and the light's shadow volume),
// poses skinned meshes, sorts the draws, merges the opaque copies of one mesh and look into
// instanced draws and hands the frame to its backend. It also keeps the render settings (fog, sky,
// ambient light). The core's MeshHolders are drawn too, and the interface's canvases over
// everything. Pausing stops drawing, not the game.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Weak.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/MeshHolderRenderers.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Component;
class GameObject;

class RenderModule : public EngineModule {
public:
    /// With no backend given, frames are prepared and handed to a null renderer.
    explicit RenderModule(std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderModule() override;

    /// The render module of the current engine, or nullptr.
    static RenderModule* Current();

    /// What draws the prepared frames (the null renderer until a platform installs its own).
    RenderBackend& Backend() { return *_backend; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    /// While paused (a hidden window), frames are not drawn.
    bool Paused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }

    /// Prepares the frame (culling, skinning, sorting) without drawing it.
    const RenderFrame& Prepare();
    void Render() override;

    /// The frame prepared last.
    const RenderFrame& LastFrame() const { return _frame; }
    /// Renderers skipped by culling in the last frame.
    int LastCulled() const { return _culled; }

    /// The subjects a view measurement counts: every renderer on or under `root` draws as subject
    /// `index` + 1 (see ViewMeasure); nullptr clears it. Found afresh each frame, so pieces that join
    /// or leave the subject count from the frame they do.
    void SetViewSubject(int index, GameObject* root);
    /// Keeps `focus` in sight: every renderer that fades near the camera (Renderer::fadeNearCamera)
    /// fades too where it stands in front of `focus` within `radius` world units of the line of sight
    /// to it. nullptr: nothing kept in sight.
    void SetSightFocus(GameObject* focus, float radius);
    /// Draws every renderer on or under `root` after the particles and renderers marked to be drawn
    /// beneath it (ParticleSystem::beneathForeground, Renderer::BeneathForeground), in frames where
    /// any are. nullptr: none.
    void SetForeground(GameObject* root);

    /// Fog, sky, ambient light and shadow distance (RenderSettings reads and writes these).
    RenderSettingsState settings;

private:
    /// Moves the billboards beneath the foreground to the front of the list, in order.
    void PutBeneathFirst();

    std::unique_ptr<RenderBackend> _backend;
    bool _paused = false;
    RenderFrame _frame;
    int _culled = 0;
    // The sorts' buffers, kept between frames.
    std::vector<std::pair<float, std::uint32_t>> _sortKeys;
    std::vector<DrawItem> _drawScratch;
    std::vector<Billboard> _billboardScratch;
    DrawBatcher _batcher;
    MeshHolderRenderers _holders;
    std::string _interfaceError; // logged once
    std::array<Weak<GameObject>, kViewSubjects> _viewSubjects{};
    bool _measuring = false;
    Weak<GameObject> _sightFocus;
    Weak<GameObject> _foreground;
    float _sightRadius = 0.0f;
};

} // namespace engine
