#pragma once
// The base of everything drawn in the scene: the enabled flag (the component's), materials
// (shared, and the renderer's own instances), shadow casting, and the world bounds used for culling.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
struct RenderFrame;

class Renderer : public Component {
public:
    /// The materials as assigned (shared with other renderers); one per sub-mesh.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// The first shared material, or nullptr.
    std::shared_ptr<Material> SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }

    /// The renderer's own material instances: copies of the shared ones, made on first access.
    const std::vector<std::shared_ptr<Material>>& Materials();
    /// The first own instance (one is made when the renderer has no material).
    Material& GetMaterial();
    /// Makes these the renderer's own instances as given (no copy).
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// Whether the renderer casts shadows from the directional light (on by default).
    bool ShadowCasting() const { return _castShadows; }
    void SetShadowCasting(bool on) { _castShadows = on; }
    /// Whether shadows fall on it (on by default).
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool on) { _receiveShadows = on; }

    /// The measured subject this renderer belongs to (0: none), set each frame by the render module
    /// from its view subjects: a view measurement counts each subject's pixels, and a subject's
    /// renderers are never culled.
    std::uint8_t viewMask = 0;
    /// Thins out near the camera, so that what passes close to it does not fill the screen: fully
    /// see-through within x world units, solid beyond y (y 0: never); and in front of the render
    /// module's sight focus. An ordered dither of the opaque surface: no sorting, no extra draw.
    Vector2 fadeNearCamera{0.0f};
    /// Drawn this many world units nearer the camera in depth, not in place: a surface it sinks into
    /// by less than that (a bed bending up into a body lying on it) does not cut it.
    float depthPull = 0.0f;

    /// Whether it is drawn beneath the render module's foreground subject (RenderModule::SetForeground):
    /// before the subject and without writing depth, so that the subject's body covers it wherever
    /// both show (a piece cut off the subject, as it leaves it).
    bool BeneathForeground() const { return _beneathForeground; }
    void SetBeneathForeground(bool on);
    /// How many renderers are drawn beneath the foreground, in every engine of the process.
    static int BeneathCount() { return s_beneathCount; }
    ~Renderer() override { SetBeneathForeground(false); }

    /// The axis-aligned box around what it draws, in world space.
    virtual Bounds GetBounds() const = 0;
    /// Adds its draws (mesh, matrix, material per sub-mesh) to the frame; called once per frame when seen.
    virtual void CollectDraws(RenderFrame& frame, bool visible, bool castsIntoShadows) = 0;

protected:
    /// The material for sub-mesh `index` (the last one repeats; a default when there are none).
    const Material& MaterialFor(size_t index) const;
    /// Adds one draw of each sub-mesh of `mesh` with `model`.
    void AddMeshDraws(RenderFrame& frame, const Mesh& mesh, const Matrix4& model, bool visible,
                      bool castsIntoShadows) const;
    /// The same for a mesh posed as it is drawn (`pose` in the frame's poses), whose centre lies at
    /// `centre` in world space.
    void AddPosedDraws(RenderFrame& frame, const Mesh& mesh, const Matrix4& model, Vector3 centre, std::int32_t pose,
                       bool visible, bool castsIntoShadows) const;

private:
    bool _beneathForeground = false;
    static inline int s_beneathCount = 0;
    std::vector<std::shared_ptr<Material>> _materials;
    bool _instanced = false;
    bool _castShadows = true;
    bool _receiveShadows = true;
};

} // namespace engine
