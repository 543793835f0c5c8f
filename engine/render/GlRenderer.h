#pragma once
// The OpenGL ES 3.0 renderer (GLSL ES 3.00, so the same code runs on WebGL2). It needs a current
// context: the platform creates one and hands this renderer to the render module. Meshes and
// pictures are uploaded the first time they are drawn (meshes again when they change); their GPU
// copies are released once the mesh or picture is gone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlMeshCache;
class GlProgram;
class GlTextureCache;

class GlRenderer : public RenderBackend {
public:
    /// Compiles the shaders in the current context; std::runtime_error with the driver's log on failure.
    /// With `samples` above 1 the scene is drawn multisampled into a framebuffer of its own (as many
    /// samples as the driver allows) and resolved into the current target at the end of each frame.
    explicit GlRenderer(int samples = 0);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Submit(const RenderFrame& frame) override;
    std::shared_ptr<Image> ReadPixels() override;
    bool MeasureViews(const RenderFrame& frame, ViewMeasure& out) override;

    /// The share of the frame's width and height the scene is drawn at (0.25 to 1): below 1 the scene
    /// is drawn smaller and stretched over the frame, and the interface over it at the frame's own size,
    /// so that its text stays sharp. A phone whose frames run late trades the scene's detail for time.
    void SetSceneScale(float scale);
    float SceneScale() const { return _sceneScale; }
    /// The samples a pixel of the scene gets (0: not multisampled).
    int Samples() const { return _samples; }

    /// The driver's name and version, for the log.
    static std::string DriverDescription();
    /// How many frames drew the shadow map; a frame whose casters and light stayed put reuses the last.
    std::uint64_t ShadowPasses() const { return _shadowPasses; }
    /// The draws of the last shadow map: one for each shape, however many copies of it cast.
    std::size_t LastShadowDraws() const { return _shadowDraws.size(); }

private:
    /// What the shadow map was last drawn from: one caster's mesh (its identity and version), sub-mesh
    /// and placement.
    struct DrawnCaster {
        std::weak_ptr<void> mesh;
        std::uint64_t version = 0;
        int subMesh = 0;
        Matrix4 model{1.0f};
    };

    /// Whether the shadow map already holds what `frame` casts (same light volume, same casters).
    bool ShadowsUnchanged(const RenderFrame& frame) const;
    void DrawShadows(const RenderFrame& frame);
    void DrawSky(const RenderFrame& frame);
    /// A view measurement's pass: drawn through `viewProjection`, every draw writing its subject's
    /// value (none: 0) where it covers; with `only` at or above 0, only that subject's draws.
    struct MaskPass {
        Matrix4 viewProjection{1.0f};
        int only = -1;
    };
    /// Draws `items`; with a mask pass, as that pass's values (where a blended one's alpha is at least
    /// one half) instead of their looks.
    void DrawList(const RenderFrame& frame, const std::vector<DrawItem>& items, bool blended,
                  const MaskPass* mask = nullptr, bool writeDepth = true);
    /// Draws one mask pass into the mask target and reads it back into `_maskPixels`.
    void DrawMaskPass(const RenderFrame& frame, const MaskPass& pass, bool withCover);
    void BindMaskTarget(int width, int height);
    /// Makes and binds a framebuffer of an RGBA colour and a depth renderbuffer, `samples` a pixel (0:
    /// single-sampled); false when the driver cannot draw into it.
    static bool MakeTarget(int width, int height, int samples, unsigned& framebuffer, unsigned& color, unsigned& depth);
    void DeleteMaskTarget();
    /// Draws `item`'s sub-mesh with the current program: at its placement, or, for an instanced draw,
    /// once for each of its copies' placements in `instances`.
    /// The pose uniforms of a posed program, and the per-draw look uniforms of a lit one.
    struct PoseLocations {
        int boned, boneCount, firstWeight, shapeCount, vertexCount;
    };
    struct LookLocations {
        int color, cutoff, lit, shadows, distanceField, mask, nearFade, fade, depthPull;
    };
    /// Ties a posed `program`'s pose block to binding 0 and its shapes' sampler to unit 3; its pose uniforms.
    static PoseLocations PoseLocationsOf(GlProgram& program);
    static LookLocations LookLocationsOf(GlProgram& program);
    void DrawPlaced(const PoseLocations& at, const RenderFrame& frame, const DrawItem& item,
                    const std::vector<Matrix4>& instances);
    /// The bytes of a pose block (1,024 vectors).
    static constexpr std::size_t kPoseBlockBytes = 1024 * 16;
    /// Puts the frame's poses into the pose buffer, once a frame, each block where it can be bound.
    void UploadPoses(const RenderFrame& frame);
    /// The placement attributes of the lit and depth programs: the model matrix (4 columns) and the
    /// normal matrix (3).
    static constexpr unsigned kPlacementAttribute = 3, kPlacementColumns = 7;
    /// One placement for a whole draw.
    static void SetPlacement(const Matrix4& model);
    /// The copies' placements of an instanced draw, bound as per-copy attributes of the bound mesh;
    /// the caller turns the attributes off after the draw.
    void UploadInstances(const std::vector<Matrix4>& instances, const DrawItem& item);
    /// The interface and the particles; with `mask`, as cover (value 0) where their alpha is at least
    /// one half.
    void DrawInterface(const RenderFrame& frame, bool mask = false);
    /// The billboards [first, end) of the frame's list.
    void DrawBillboards(const RenderFrame& frame, std::size_t first, std::size_t end, bool mask = false);
    /// The scene's opaque draws, the draws and particles beneath the foreground, the foreground's
    /// draws, the blended draws and the other particles, in that order (`mask`: a mask pass's, `cover`: with
    /// the particles).
    void DrawScene(const RenderFrame& frame, const MaskPass* mask = nullptr, bool cover = true);
    /// Binds where the scene is drawn: a framebuffer of its own (made or resized for the frame) when
    /// it is multisampled or scaled, else the current target.
    void BindSceneTarget(int width, int height);
    /// Whether the scene is drawn into a framebuffer of its own.
    bool Offscreen() const { return _samples > 0 || _sceneScale < 1.0f; }
    void ResolveSceneTarget();
    void DeleteSceneTarget();

    /// The scene's programs, each in a rigid form and a posed one (for deformed skinned meshes).
    std::unique_ptr<GlProgram> _lit;
    std::unique_ptr<GlProgram> _litPosed;
    std::unique_ptr<GlProgram> _depth;
    std::unique_ptr<GlProgram> _depthPosed;
    std::unique_ptr<GlProgram> _sky;
    std::unique_ptr<GlProgram> _ui;
    std::unique_ptr<GlProgram> _particles;
    std::unique_ptr<GlMeshCache> _meshes;
    std::unique_ptr<GlTextureCache> _textures;
    unsigned _instanceVbo = 0;
    /// The frame's poses (a uniform buffer) and where each begins.
    unsigned _poseBuffer = 0;
    std::size_t _poseAlignment = 256;
    std::vector<std::size_t> _poseOffsets;
    std::vector<float> _poseData;
    PoseLocations _litPose{}, _depthPose{};
    LookLocations _litLooks{}, _litPosedLooks{};
    std::vector<float> _instanceData;
    unsigned _particleVao = 0;
    unsigned _particleVbo = 0;
    std::vector<float> _particleVertices;
    unsigned _shadowMap = 0;
    unsigned _shadowFramebuffer = 0;
    /// The shadow map holds `_drawnCasters` seen through `_drawnLight` (none: cleared).
    bool _shadowMapValid = false;
    Matrix4 _drawnLight{1.0f};
    std::vector<DrawnCaster> _drawnCasters;
    DrawBatcher _shadowBatcher;
    std::vector<DrawItem> _shadowDraws; // the casters, copies of one shape merged
    std::vector<Matrix4> _shadowInstances;
    std::uint64_t _shadowPasses = 0;
    unsigned _skyVao = 0;
    int _samples = 0;
    unsigned _sceneFramebuffer = 0;
    unsigned _sceneColor = 0;
    unsigned _sceneDepth = 0;
    /// The resolved frame, single-sampled in the scene's own format (a multisampled blit changes no
    /// format nor size); only when multisampled.
    unsigned _resolvedFramebuffer = 0;
    unsigned _resolvedColor = 0;
    int _sceneWidth = 0;
    int _sceneHeight = 0;
    float _sceneScale = 1.0f;
    /// The view measurement's target (single-sampled, the frame's size) and the pass read back.
    unsigned _maskFramebuffer = 0;
    unsigned _maskColor = 0;
    unsigned _maskDepth = 0;
    int _maskWidth = 0;
    int _maskHeight = 0;
    std::vector<std::uint8_t> _maskPixels;
    unsigned _repeat = 0;
    unsigned _clamp = 0;
    int _width = 0;
    int _height = 0;
    std::uint64_t _frames = 0;
};

} // namespace engine
