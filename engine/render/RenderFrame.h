#pragma once
// What one frame draws, as the render module hands it to a backend: the camera, the light and its
// shadow volume, fog, the sky, the draw lists (opaque, transparent back to front, shadow casters),
// the poses of skinned meshes and the interface's quads on top.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Mesh;
class Material;

/// Texels a side of the light's shadow map: the backend draws it at this size and the light volume
/// is snapped to its texels so shadows hold still as the camera moves.
inline constexpr int kShadowMapSize = 1024;

/// One sub-mesh drawn with one material at one placement.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    Matrix4 model{1.0f};
    const Material* material = nullptr;
    bool receiveShadows = true;
    /// Distance from the camera along its view, for sorting.
    float depth = 0.0f;
    /// Above 1: one draw of that many copies, placed by RenderFrame::instances from firstInstance on
    /// (the first of them is `model`).
    std::uint32_t instanceCount = 1;
    std::uint32_t firstInstance = 0;
    /// A deformed skinned mesh: its pose in RenderFrame::poses, posed as it is drawn; -1: drawn as it is.
    std::int32_t pose = -1;
    /// Which measured subject this draw shows (0: none), for a view measurement.
    std::uint8_t viewMask = 0;
    /// See-through within x world units of the camera, solid beyond y (y 0: no fade): Renderer::fadeNearCamera.
    Vector2 nearFade{0.0f};
    /// Drawn this much nearer the camera in depth: Renderer::depthPull.
    float depthPull = 0.0f;
};

/// Skin matrices (bones and the renderer's own placement) a pose may have: the GL backend binds a pose
/// as 1,024 vectors (16 KiB, the least block size OpenGL ES 3 allows), its weights after its matrices.
inline constexpr std::uint32_t kMaxPoseMatrices = 240;
inline constexpr std::uint32_t kMaxPoseWeights = 256;

/// A skinned mesh's pose, deformed where it is drawn (on the GPU): ranges of the frame's skin matrices
/// and blend-shape weights.
struct SkinPose {
    /// Bone to world after its bind pose, one a bone; none when bones do not move the mesh, and the
    /// draw's model places it. Renderers of one skeleton (its bones and bind poses) share these.
    std::uint32_t firstMatrix = 0;
    std::uint32_t boneCount = 0;
    bool boned = false;
    /// The renderer's own placement, for the vertices no bone holds.
    std::uint32_t selfMatrix = 0;
    /// Who worked the bone matrices out (a renderer of the same skeleton may take them).
    const void* skeleton = nullptr;
    /// The blend shapes' weights, 0..1, by index.
    std::uint32_t firstWeight = 0;
    std::uint32_t weightCount = 0;
};

/// Everything one frame draws; sizes in pixels, directions of unit length.
struct RenderFrame {
    int width = 1;
    int height = 1;
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 cameraPosition{0.0f};
    /// A point kept in sight (xyz) and its radius (w; 0: none): what fades near the camera also fades
    /// where it lies in front of this point and within its radius of the line of sight to it.
    Vector4 sightFocus{0.0f};
    /// Drawn behind everything when there is no sky.
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    const Material* sky = nullptr;

    FogSettings fog;
    Color ambient{0.3f};

    bool hasLight = false;
    Vector3 lightDirection{0.0f, -1.0f, 0.0f}; // where the light travels, unit length
    Color lightColor{1.0f};
    float lightIntensity = 1.0f;
    bool shadows = false;
    float shadowStrength = 1.0f;
    Matrix4 lightViewProjection{1.0f};

    /// Opaque draws near to far; copies of one mesh with one look are merged into one instanced draw.
    std::vector<DrawItem> opaque;
    /// Opaque draws beneath the foreground subject (Renderer::BeneathForeground), drawn after `opaque`
    /// without writing depth.
    std::vector<DrawItem> beneath;
    /// Opaque draws of the foreground subject, drawn after the draws and billboards beneath it; empty
    /// while nothing is beneath it (the subject's draws are in `opaque` then).
    std::vector<DrawItem> foreground;
    std::vector<DrawItem> transparent;
    std::vector<DrawItem> shadowCasters;
    /// The placements of the instanced draws' copies.
    std::vector<Matrix4> instances;
    /// The poses of deformed skinned meshes, and the matrices and weights they name.
    std::vector<SkinPose> poses;
    std::vector<Matrix4> skinMatrices;
    std::vector<float> shapeWeights;
    /// Particles as camera-facing quads, back to front, drawn after the transparent list; the first
    /// `beneathForeground` of them (back to front among themselves) before the foreground list.
    std::vector<Billboard> billboards;
    std::size_t beneathForeground = 0;
    /// The interface, drawn last over the scene in screen pixels.
    std::vector<UIQuad> ui;

    void Clear() {
        ui.clear();
        billboards.clear();
        beneathForeground = 0;
        opaque.clear();
        foreground.clear();
        beneath.clear();
        transparent.clear();
        shadowCasters.clear();
        instances.clear();
        poses.clear();
        skinMatrices.clear();
        shapeWeights.clear();
        sky = nullptr;
        sightFocus = Vector4(0.0f);
        hasLight = false;
        shadows = false;
    }
};

} // namespace engine
