#pragma once
// The OpenGL ES 3.0 renderer (GLSL ES 3.00, so the same code runs on WebGL2). It needs a current
// context: the platform creates one and hands this renderer to the render module. Meshes and
// pictures are uploaded the first time they are drawn and again when they change; their GPU copies
// are released once the mesh or picture is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Mesh;

class GlRenderer : public RenderBackend {
public:
    /// Compiles the shaders in the current context; std::runtime_error with the driver's log on failure.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Submit(const RenderFrame& frame) override;
    std::shared_ptr<Image> ReadPixels() override;

    /// The driver's name and version, for the log.
    static std::string DriverDescription();

private:
    struct Program;
    struct GpuMesh;
    struct GpuTexture;

    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureOf(const std::shared_ptr<const Image>& image);
    void DrawShadows(const RenderFrame& frame);
    void DrawSky(const RenderFrame& frame);
    void DrawList(const RenderFrame& frame, const std::vector<DrawItem>& items, bool blended);
    void DrawInterface(const RenderFrame& frame);
    void DrawBillboards(const RenderFrame& frame);
    unsigned InterfaceTextureOf(const Image* image);
    void ReleaseUnused();

    std::unique_ptr<Program> _lit;
    std::unique_ptr<Program> _depth;
    std::unique_ptr<Program> _sky;
    std::unique_ptr<Program> _ui;
    std::unique_ptr<Program> _particles;
    unsigned _particleVao = 0;
    unsigned _particleVbo = 0;
    std::vector<float> _particleVertices;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Image*, GpuTexture> _textures;
    struct UiTexture {
        unsigned id = 0;
        int width = 0, height = 0;
        std::string source;
        std::uint32_t sample = 0;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<const Image*, UiTexture> _uiTextures;
    unsigned _white = 0;
    unsigned _shadowMap = 0;
    unsigned _shadowFramebuffer = 0;
    unsigned _skyVao = 0;
    unsigned _repeat = 0;
    unsigned _clamp = 0;
    int _width = 0;
    int _height = 0;
    std::uint64_t _frames = 0;
};

} // namespace engine
