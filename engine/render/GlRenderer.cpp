/*
 * Turns a RenderFrame into OpenGL ES draws. Submit uploads the poses, refreshes the shadow map
 * when needed, draws sky, lists, billboards and interface, and resolves an offscreen scene into
 * the surface. DrawShadows and DrawList both end in DrawPlaced, which chooses between a single and
 * an instanced draw. MeasureViews sends the same lists through DrawScene with a MaskPass and reads
 * back subject numbers in place of colours. Pose offsets, uniform locations and scratch vectors
 * are shared between these steps, so UploadPoses must come before a posed draw. The GL context
 * must be current throughout.
 */
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/render/GlMeshCache.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Two pointers share an owner when neither is ordered before the other. This holds for expired
// pointers as well: a stored weak_ptr keeps its control block alive, so a new object cannot be
// given the same one, while a raw address could be reused.
bool SameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

// Programs and caches are built in the initialiser list, so a shader that fails to compile throws
// before the body makes any GL object. The body makes what is needed for the renderer's whole
// life; the instance and particle buffers and the scene and mask targets wait for their first use.
GlRenderer::GlRenderer(int samples)
    : _lit(std::make_unique<GlProgram>(GlShaders::litVertex, GlShaders::litFragment, "lit")),
      _litPosed(std::make_unique<GlProgram>(GlShaders::litPosedVertex, GlShaders::litFragment, "posed lit")),
      _depth(std::make_unique<GlProgram>(GlShaders::depthVertex, GlShaders::depthFragment, "shadow")),
      _depthPosed(std::make_unique<GlProgram>(GlShaders::depthPosedVertex, GlShaders::depthFragment, "posed shadow")),
      _sky(std::make_unique<GlProgram>(GlShaders::skyVertex, GlShaders::skyFragment, "sky")),
      _ui(std::make_unique<GlProgram>(GlShaders::uiVertex, GlShaders::uiFragment, "interface")),
      _particles(std::make_unique<GlProgram>(GlShaders::particleVertex, GlShaders::particleFragment, "particle")),
      _meshes(std::make_unique<GlMeshCache>()), _textures(std::make_unique<GlTextureCache>()) {
    // Pixel rows are tightly packed. With GL's default alignment of 4, a row of 3 bytes would be
    // taken to span 4, and each later row would be read further out of step.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    glGenTextures(1, &_shadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The map has a single level, so GL's default minifying filter, which reads mipmaps, would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup gives the result of comparing a reference depth with the stored one, passing when
    // it is less or equal, rather than the depth itself. These are the texture's own parameters: a
    // sampler object bound to the shadow map's unit would override them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    GLenum none = GL_NONE;
    // The pass writes depth alone, so this framebuffer has no colour to draw or read. The setting
    // belongs to the framebuffer and leaves the surface as it was.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("renderer: the shadow map cannot be made");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A vertex array with no attributes enabled, shared by the sky and the interface, whose draws
    // take no vertex data from buffers.
    glGenVertexArrays(1, &_skyVao);
    glGenBuffers(1, &_poseBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, _poseBuffer);
    glBufferData(GL_UNIFORM_BUFFER, kPoseBlockBytes, nullptr, GL_STREAM_DRAW);
    GLint alignment = 256;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // UploadPoses divides its offsets by sizeof(float), which the floor of 16 helps to keep exact.
    _poseAlignment = static_cast<std::size_t>(std::max(alignment, 16));
    _litPose = PoseLocationsOf(*_litPosed);
    _depthPose = PoseLocationsOf(*_depthPosed);
    // A location is valid for one linked program, so the two lit forms need a table each although
    // the uniform names are the same.
    _litLooks = LookLocationsOf(*_lit);
    _litPosedLooks = LookLocationsOf(*_litPosed);
    // Pictures tile unless their material says "_Clamp" (sprites and texts: no bleeding at the edges).
    glGenSamplers(1, &_repeat);
    glGenSamplers(1, &_clamp);
    for (GLuint sampler : {_repeat, _clamp}) {
        GLint wrap = sampler == _repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // This filter reads mipmaps, so a picture drawn through either sampler needs its full
        // chain of levels, or GL treats it as incomplete.
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    }
    glFrontFace(GL_CW); // the engine's left-handed convention: clockwise faces the viewer
    if (samples > 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // Asking for 8 where the driver allows 4 gives 4. A limit below 2 gives 0, which the
        // target code takes as no multisampling.
        _samples = std::min(samples, static_cast<int>(most));
        if (_samples < 2) _samples = 0;
    }
}

// The context must still be current here and while the programs and caches are destroyed, which
// happens after this body as the members go.
GlRenderer::~GlRenderer() {
    DeleteSceneTarget();
    DeleteMaskTarget();
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    glDeleteBuffers(1, &_poseBuffer);
    glDeleteTextures(1, &_shadowMap);
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteVertexArrays(1, &_skyVao);
    if (_particleVao) {
        glDeleteVertexArrays(1, &_particleVao);
        glDeleteBuffers(1, &_particleVbo);
    }
    glDeleteSamplers(1, &_repeat);
    glDeleteSamplers(1, &_clamp);
}

std::string GlRenderer::DriverDescription() {
    auto text = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString gives null when it cannot answer, as without a current context, and a
        // std::string must not be made from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

// Compares the frame with what DrawShadows last recorded, entry by entry, so the same casters in
// another order count as a change. One posed caster is enough to have the map redrawn. A needless
// false costs one pass, while a wrong true would leave stale shadows on screen.
bool GlRenderer::ShadowsUnchanged(const RenderFrame& frame) const {
    if (!_shadowMapValid || frame.lightViewProjection != _drawnLight ||
        frame.shadowCasters.size() != _drawnCasters.size())
        return false;
    for (size_t i = 0; i < _drawnCasters.size(); ++i) {
        const DrawItem& item = frame.shadowCasters[i];
        const DrawnCaster& drawn = _drawnCasters[i];
        if (item.pose >= 0) return false; // a pose is new each frame

        // The identity catches a new mesh made where a freed one lay, with the same version.
        if (item.subMesh != drawn.subMesh || item.mesh->Version() != drawn.version || item.model != drawn.model ||
            !SameOwner(item.mesh->Token(), drawn.mesh))
            return false;
    }
    return true;
}

// Draws the casters' depths as the light sees them. The record for ShadowsUnchanged is taken from
// the frame's own list, not from the merged copy below, because the next frame's list is compared
// with it before any merging.
void GlRenderer::DrawShadows(const RenderFrame& frame) {
    _drawnLight = frame.lightViewProjection;
    _drawnCasters.resize(frame.shadowCasters.size());
    for (size_t i = 0; i < frame.shadowCasters.size(); ++i) {
        const DrawItem& item = frame.shadowCasters[i];
        _drawnCasters[i] = {item.mesh->Token(), item.mesh->Version(), item.subMesh, item.model};
    }
    _shadowMapValid = true;
    ++_shadowPasses;
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys the depth mask, so with writes left off by an earlier draw the old map would
    // stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE); // thin props (quads, blades) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on surfaces steep to it, so that
    // rounding does not make a lit surface shadow itself.
    glPolygonOffset(1.5f, 3.0f);
    // The unposed program comes last so that it is the one in use after the loop, as `current`
    // below assumes. In the other order the first unposed casters would be drawn with the posed
    // program.
    for (GlProgram* p : {_depthPosed.get(), _depth.get()}) {
        glUseProgram(p->Id());
        glUniformMatrix4fv((*p)["u_lightViewProjection"], 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
    }
    const GlProgram* current = _depth.get();
    // Depth has no look: all copies of one shape cast in one instanced draw.
    _shadowDraws.assign(frame.shadowCasters.begin(), frame.shadowCasters.end());
    _shadowInstances.clear();
    // Works on a copy, as the frame is const. The merged items count their firstInstance within
    // `_shadowInstances`, so DrawPlaced is given that vector here and not the frame's instances.
    _shadowBatcher.Merge(_shadowDraws, _shadowInstances, DrawBatcher::Alike::Shape);
    for (const DrawItem& item : _shadowDraws) {
        if (item.mesh->SubMeshes()[static_cast<size_t>(item.subMesh)].indexCount == 0) continue;
        const GlProgram* p = item.pose >= 0 ? _depthPosed.get() : _depth.get();
        if (p != current) glUseProgram((current = p)->Id());
        // These locations are the posed program's, yet they serve both cases: DrawPlaced reads
        // them just for an item with a pose, and then that program is in use.
        DrawPlaced(_depthPose, frame, item, _shadowInstances);
    }
    // The offset is global state; left on, it would shift the scene's depths too.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Ties a posed program to the places DrawPlaced fills: uniform binding point 0 for the pose's
// block and texture unit 3 for the mesh's shapes. The program keeps both settings, so doing it
// once is enough. glUniform1i writes to the program in use, hence the glUseProgram around it.
GlRenderer::PoseLocations GlRenderer::PoseLocationsOf(GlProgram& program) {
    GLuint block = glGetUniformBlockIndex(program.Id(), "PoseBlock");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program.Id(), block, 0);
    glUseProgram(program.Id());
    glUniform1i(program["u_shapes"], 3);
    glUseProgram(0);
    return {program["u_boned"], program["u_boneCount"], program["u_firstWeight"], program["u_shapeCount"],
            program["u_vertexCount"]};
}

// Fetched ahead so that DrawList does no lookup by name for each item. The braces fill
// LookLocations by position, so this order must follow the order of its fields.
GlRenderer::LookLocations GlRenderer::LookLocationsOf(GlProgram& program) {
    return {program["u_color"],    program["u_cutoff"],        program["u_lit"],
            program["u_shadows"],  program["u_distanceField"], program["u_mask"],
            program["u_nearFade"], program["u_fade"],          program["u_depthPull"]};
}

// Fills the target before the scene, with depth neither tested nor written, so that whatever is
// drawn later covers it. frame.sky must not be null; Submit checks that before calling.
void GlRenderer::DrawSky(const RenderFrame& frame) {
    const Material& sky = *frame.sky;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_sky->Id());
    GlProgram& p = *_sky;
    // Takes a point on the screen back to world space, undoing the projection and the view
    // together.
    Matrix4 inverse = glm::inverse(frame.projection * frame.view);
    glUniformMatrix4fv(p["u_inverseViewProjection"], 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(p["u_cameraPosition"], 1, glm::value_ptr(frame.cameraPosition));
    auto colour = [&](const char* uniform, const char* property, Color fallback) {
        Color c = sky.HasProperty(property) ? sky.GetColor(property) : fallback;
        glUniform4fv(p[uniform], 1, glm::value_ptr(c));
    };
    colour("u_skyColor", "_SkyColor", Color(0.25f, 0.5f, 0.9f, 1.0f));
    colour("u_horizonColor", "_HorizonColor", Color(0.8f, 0.88f, 0.95f, 1.0f));
    colour("u_groundColor", "_GroundColor", Color(0.35f, 0.33f, 0.3f, 1.0f));
    glUniform4fv(p["u_tint"], 1, glm::value_ptr(sky.GetColor()));
    auto panorama = sky.GetTexture("_BaseMap");
    // The flag tells the shader whether there is a panorama; a texture is bound to the unit either
    // way.
    glUniform1i(p["u_panorama"], panorama ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _textures->TextureOf(panorama));
    glBindSampler(0, _repeat);
    glUniform1i(p["u_baseMap"], 0);
    glBindVertexArray(_skyVao);
    // No buffer feeds these three vertices, so the vertex shader has to place them itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws the items in the order given: first the values the whole frame shares, once per program,
// then those of each item. With a mask the view comes from the pass, blending stays off and each
// item sends its viewMask. A false `writeDepth` overrules the materials; a true one still leaves
// depth unwritten for a material that declines it.
void GlRenderer::DrawList(const RenderFrame& frame, const std::vector<DrawItem>& items, bool blended,
                          const MaskPass* mask, bool writeDepth) {
    // The frame's uniforms in both forms of the program; the posed one only for a list with a pose.
    const bool posed = std::any_of(items.begin(), items.end(), [](const DrawItem& d) { return d.pose >= 0; });
    // As in DrawShadows, the unposed program goes last and stays in use, which `current` relies
    // on.
    for (GlProgram* program : {_litPosed.get(), _lit.get()}) {
        if (program == _litPosed.get() && !posed) continue;
        GlProgram& p = *program;
        glUseProgram(p.Id());
        Matrix4 viewProjection = mask ? mask->viewProjection : frame.projection * frame.view;
        glUniformMatrix4fv(p["u_viewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
        // A program keeps its uniforms between calls, so an ordinary pass has to switch off the
        // mask that an earlier MeasureViews left on.
        glUniform3f(p["u_mask"], 0.0f, 0.0f, mask ? 1.0f : 0.0f);
        glUniformMatrix4fv(p["u_lightViewProjection"], 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
        glUniform3fv(p["u_cameraPosition"], 1, glm::value_ptr(frame.cameraPosition));
        glUniform4fv(p["u_sightFocus"], 1, glm::value_ptr(frame.sightFocus));
        glUniform3fv(p["u_ambient"], 1, glm::value_ptr(Vector3(frame.ambient)));
        glUniform3fv(p["u_lightDirection"], 1, glm::value_ptr(frame.lightDirection));
        // Without a light, black is sent. Skipping the uniform would leave the light of an earlier
        // frame in force.
        Vector3 light = frame.hasLight ? Vector3(frame.lightColor) * frame.lightIntensity : Vector3(0.0f);
        glUniform3fv(p["u_lightColor"], 1, glm::value_ptr(light));
        glUniform1f(p["u_shadowStrength"], frame.shadowStrength);
        int fogMode = !frame.fog.enabled                       ? 0
                      : frame.fog.mode == FogMode::Linear      ? 1
                      : frame.fog.mode == FogMode::Exponential ? 2
                                                               : 3;
        glUniform1i(p["u_fogMode"], fogMode);
        glUniform3fv(p["u_fogColor"], 1, glm::value_ptr(Vector3(frame.fog.color)));
        glUniform3f(p["u_fogParams"], frame.fog.startDistance, frame.fog.endDistance, frame.fog.density);
        // Sampler uniforms hold unit numbers, which must agree with the binds below: 0 for the
        // base picture, 1 for the shadow map, 2 for the fade's picture. Unit 3 is left to the
        // shapes.
        glUniform1i(p["u_shadowMap"], 1);
        glUniform1i(p["u_baseMap"], 0);
        glUniform1i(p["u_fadeMap"], 2);
    }
    const GlProgram* current = _lit.get();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    // WebGL2 warns of a sampler with no picture, faded or not.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, _textures->White());
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so an item lying exactly on an earlier one is drawn over it.
    glDepthFunc(GL_LEQUAL);
    // In a mask pass even the blended list is written whole, because mixing two subject numbers
    // would give a number that belongs to neither.
    if (blended && !mask) {
        glEnable(GL_BLEND);
        // Alpha has its own source factor of one so that an opaque target stays opaque: 0.5 over 1
        // gives 0.5 + 0.5 = 1, where the colour's factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    for (const DrawItem& item : items) {
        if (item.mesh->SubMeshes()[static_cast<size_t>(item.subMesh)].indexCount == 0) continue;
        // An `only` of 0 or more keeps just the items of that number; MeasureViews passes -1 to
        // draw them all.
        if (mask && mask->only >= 0 && item.viewMask != mask->only) continue;
        const GlProgram* p = item.pose >= 0 ? _litPosed.get() : _lit.get();
        if (p != current) glUseProgram((current = p)->Id());
        const LookLocations& at = item.pose >= 0 ? _litPosedLooks : _litLooks;
        // A blended surface hides what lies behind it where it is at least half opaque.
        if (mask) glUniform3f(at.mask, static_cast<float>(item.viewMask) / 255.0f, blended ? 0.5f : 0.0f, 1.0f);
        const Material& m = *item.material;
        // The float is read as a choice of three: below 0.5 both sides are drawn, below 1.5 front
        // faces are culled, and from there up back faces are. A material without the property gets
        // 2, the last case.
        float cull = m.HasProperty("_Cull") ? m.GetFloat("_Cull") : 2.0f;
        if (cull < 0.5f) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull < 1.5f ? GL_FRONT : GL_BACK);
        }
        glDepthMask(writeDepth && m.WritesDepth() ? GL_TRUE : GL_FALSE);
        glUniform4fv(at.color, 1, glm::value_ptr(m.GetColor()));
        glUniform1f(at.cutoff, m.GetFloat("_Cutoff"));
        glUniform2fv(at.nearFade, 1, glm::value_ptr(item.nearFade));
        glUniform1f(at.depthPull, item.depthPull);
        glUniform1i(at.lit, m.GetShader() == Material::Shader::Lit ? 1 : 0);
        glUniform1i(at.distanceField, m.GetFloat("_DistanceField") >= 0.5f ? 1 : 0);
        glUniform1i(at.shadows, frame.shadows && item.receiveShadows ? 1 : 0);
        // A cross-fade between two pictures blends them here, so that no picture is remade per step.
        const float fade = m.GetFloat("_FadeMapWeight");
        glUniform1f(at.fade, fade);
        // The shader reads the fade's picture only at a weight above 0, so only such a draw binds it:
        // whatever an earlier fade left on its unit is never sampled.
        const GLuint sampler = m.GetFloat("_Clamp") >= 0.5f ? _clamp : _repeat;
        if (fade > 0.0f) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, _textures->TextureOf(m.GetTexture("_FadeMap")));
            glBindSampler(2, sampler);
            // The bind below goes to whichever unit is active, so without this the base picture
            // would land on the fade's unit.
            glActiveTexture(GL_TEXTURE0);
        }
        glBindTexture(GL_TEXTURE_2D, _textures->TextureOf(m.GetTexture("_BaseMap")));
        glBindSampler(0, sampler);
        DrawPlaced(_litPose, frame, item, frame.instances);
    }
    // Later clears of depth need writes on again, whatever the last material chose.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawPlaced(const PoseLocations& at, const RenderFrame& frame, const DrawItem& item,
                            const std::vector<Matrix4>& instances) {
    const SubMesh& sub = item.mesh->SubMeshes()[static_cast<size_t>(item.subMesh)];
    const GlMeshCache::GpuMesh& gpu = _meshes->Upload(*item.mesh);
    glBindVertexArray(gpu.vao);
    if (item.pose >= 0) {
        // The posed program: this pose's block, its counts and the mesh's shapes.
        const SkinPose& pose = frame.poses[static_cast<size_t>(item.pose)];
        // The offset has to be a multiple of the driver's alignment and the whole range has to lie
        // inside the buffer. UploadPoses arranges both.
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, _poseBuffer,
                          static_cast<GLintptr>(_poseOffsets[static_cast<size_t>(item.pose)]), kPoseBlockBytes);
        // The same formula as in UploadPoses, and the two must stay equal, since it tells the
        // shader where the weights begin. Within the cap, 20 bones make 21 matrices, so the bone
        // count goes as 20 and the first weight is float 336. A pose without bones has no matrices
        // and its weights begin at 0.
        const std::uint32_t matrices = pose.boned ? std::min(pose.boneCount + 1, kMaxPoseMatrices) : 0;
        glUniform1i(at.boned, pose.boned ? 1 : 0);
        glUniform1i(at.boneCount, static_cast<GLint>(matrices > 0 ? matrices - 1 : 0));
        glUniform1i(at.firstWeight, static_cast<GLint>(matrices * 16));
        // The least of the pose's weights, the block's room for them and the mesh's shapes, so
        // that no weight is used without a shape, nor a shape without a weight.
        glUniform1i(at.shapeCount,
                    std::min(static_cast<GLint>(std::min(pose.weightCount, kMaxPoseWeights)), gpu.shapeCount));
        glUniform1i(at.vertexCount, gpu.vertexCount);
        // A mesh without shapes still binds a picture there: WebGL2 warns of a sampler with none.
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, gpu.shapes ? gpu.shapes : _textures->White());
        glActiveTexture(GL_TEXTURE0);
    }
    // With an index buffer bound this argument is a byte offset, not an address: an indexStart of
    // 300 begins at byte 1200.
    const void* first = reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.indexStart) * sizeof(std::uint32_t));
    if (item.instanceCount < 2) {
        SetPlacement(item.model);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, first);
        return;
    }
    UploadInstances(instances, item);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT, first,
                            static_cast<GLsizei>(item.instanceCount));
    // Enabled arrays are remembered by the mesh's vertex array. Left on, a later single draw of
    // this mesh would read the instance buffer in place of the values from SetPlacement.
    for (GLuint a = kPlacementAttribute; a < kPlacementAttribute + kPlacementColumns; ++a)
        glDisableVertexAttribArray(a);
}

// Packs the frame's poses into one buffer and notes where each begins in `_poseOffsets`, which
// DrawPlaced indexes by item.pose. It must therefore run before the first posed draw of the frame,
// shadows included.
void GlRenderer::UploadPoses(const RenderFrame& frame) {
    // Each pose a block of its own at an offset the driver can bind: its matrices, then its weights.
    _poseOffsets.clear();
    _poseData.clear();
    for (const SkinPose& pose : frame.poses) {
        // Rounds the bytes so far up to the next multiple of the alignment. With 100 floats in
        // hand, 400 bytes, and an alignment of 256, the block starts at byte 512, and the resize
        // below adds 28 zeros to reach it.
        const std::size_t at =
            (_poseData.size() * sizeof(float) + _poseAlignment - 1) / _poseAlignment * _poseAlignment;
        _poseOffsets.push_back(at);
        _poseData.resize(at / sizeof(float), 0.0f);
        const std::uint32_t matrices = pose.boned ? std::min(pose.boneCount + 1, kMaxPoseMatrices) : 0;
        // The bones, then the renderer's own placement.
        for (std::uint32_t m = 0; m < matrices; ++m) {
            // With 3 bones there are 4 matrices: m from 0 to 2 takes the skin matrices from
            // firstMatrix on, and m = 3 takes selfMatrix. When the cap cuts the count, the last
            // slot is still selfMatrix and the surplus bones are dropped.
            const float* f =
                glm::value_ptr(frame.skinMatrices[m + 1 < matrices ? pose.firstMatrix + m : pose.selfMatrix]);
            _poseData.insert(_poseData.end(), f, f + 16);
        }
        const auto weights = frame.shapeWeights.begin() + pose.firstWeight;
        // The weights follow the matrices without a gap, at float matrices * 16 of the block,
        // where u_firstWeight points.
        _poseData.insert(_poseData.end(), weights, weights + std::min(pose.weightCount, kMaxPoseWeights));
    }
    // Whole blocks from every offset, the last one's too.
    const std::size_t last = _poseOffsets.empty() ? 0 : _poseOffsets.back();
    _poseData.resize((last + kPoseBlockBytes) / sizeof(float), 0.0f);
    glBindBuffer(GL_UNIFORM_BUFFER, _poseBuffer);
    // Specified afresh: the driver gives new storage rather than wait for the last frame's draws.
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(_poseData.size() * sizeof(float)), _poseData.data(),
                 GL_STREAM_DRAW);
}

// Sets the placement for a draw of one copy. These values belong to the context and not to the
// vertex array, so they are sent again for each such draw. The normal matrix is the inverse
// transpose, which keeps normals at right angles to the surface under uneven scale: stretching x
// by 2 halves a normal's x.
void GlRenderer::SetPlacement(const Matrix4& model) {
    // With its arrays off, each column of the placement reads this one value for every vertex.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4fv(kPlacementAttribute + c, glm::value_ptr(model[static_cast<int>(c)]));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttrib3fv(kPlacementAttribute + 4 + c, glm::value_ptr(normalMatrix[static_cast<int>(c)]));
}

// Writes the item's copies to the instance buffer and points the placement attributes at it. The
// mesh's vertex array must already be bound, since it records those pointers, and `instances` must
// reach at least to firstInstance + instanceCount.
void GlRenderer::UploadInstances(const std::vector<Matrix4>& instances, const DrawItem& item) {
    // Per copy: the model matrix's four columns, then the normal matrix's three.
    constexpr GLsizei floats = 16 + 9;
    _instanceData.clear();
    for (std::uint32_t i = 0; i < item.instanceCount; ++i) {
        const Matrix4& model = instances[item.firstInstance + i];
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const float* m = glm::value_ptr(model);
        const float* n = glm::value_ptr(normalMatrix);
        _instanceData.insert(_instanceData.end(), m, m + 16);
        _instanceData.insert(_instanceData.end(), n, n + 9);
    }
    if (!_instanceVbo) glGenBuffers(1, &_instanceVbo);
    // glVertexAttribPointer takes the buffer bound at that moment, so this bind has to come before
    // the loop below.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)), _instanceData.data(),
                 GL_STREAM_DRAW);
    for (GLuint c = 0; c < kPlacementColumns; ++c) {
        GLuint a = kPlacementAttribute + c;
        GLint size = c < 4 ? 4 : 3;
        // Column 5, the second of the normal matrix, begins at float 16 + 3 = 19, which is byte 76
        // of a 100-byte record.
        std::uintptr_t offset = (c < 4 ? c * 4 : 16 + (c - 4) * 3) * sizeof(float);
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, size, GL_FLOAT, GL_FALSE, floats * sizeof(float), reinterpret_cast<void*>(offset));
        // Moves on once per copy; without it the attribute would advance with each vertex.
        glVertexAttribDivisor(a, 1);
    }
}

// Draws the quads in list order without depth, so a later one covers an earlier one. Positions are
// measured against the frame's size, whatever size the scene was drawn at. In a mask pass a quad
// sends subject number 0, so the interface hides the subjects behind it.
void GlRenderer::DrawInterface(const RenderFrame& frame, bool mask) {
    GlProgram& p = *_ui;
    glUseProgram(p.Id());
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUniform3f(p["u_mask"], 0.0f, 0.5f, mask ? 1.0f : 0.0f);
    if (mask) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    // A source factor of one expects colours already multiplied by their alpha, unlike the
    // blending of the scene's lists and billboards.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(p["u_screen"], static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(p["u_image"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _clamp);
    // Looked up once before the loop, which spares a hash for each uniform of each quad.
    const GLint rect = p["u_rect"], uv = p["u_uv"], kind = p["u_kind"], color = p["u_color"], radius = p["u_radius"],
                spread = p["u_spread"], outlineColor = p["u_outlineColor"], outlineWidth = p["u_outlineWidth"],
                underlayColor = p["u_underlayColor"], underlayOffset = p["u_underlayOffset"],
                underlaySoftness = p["u_underlaySoftness"];
    glBindVertexArray(_skyVao);
    for (const UIQuad& q : frame.ui) {
        if (q.rect.size.x <= 0.0f || q.rect.size.y <= 0.0f) continue;
        glUniform4f(rect, q.rect.min.x, q.rect.min.y, q.rect.size.x, q.rect.size.y);
        glUniform4fv(uv, 1, glm::value_ptr(q.uv));
        glUniform4fv(color, 1, glm::value_ptr(q.color));
        int k = q.kind == UIQuad::Kind::Solid ? 0 : q.kind == UIQuad::Kind::Picture ? 1 : 2;
        glUniform1i(kind, k);
        glUniform1f(radius, q.cornerRadius);
        if (k != 0) glBindTexture(GL_TEXTURE_2D, _textures->TextureOf(q.image));
        if (k == 2) {
            // Text without a material gets the default one. The material's lengths are fractions
            // of the font size, so an outline of 0.1 at size 40 goes to the shader as 4.
            TextMaterial plain;
            const TextMaterial& m = q.material ? *q.material : plain;
            glUniform1f(spread, std::max(q.sdfSpread, 0.5f));
            glUniform4fv(outlineColor, 1, glm::value_ptr(m.outlineColor));
            glUniform1f(outlineWidth, m.outlineWidth * q.fontSize);
            glUniform4fv(underlayColor, 1, glm::value_ptr(m.underlayColor));
            glUniform2fv(underlayOffset, 1, glm::value_ptr(m.underlayOffset * q.fontSize));
            glUniform1f(underlaySoftness, m.underlaySoftness * q.fontSize);
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws the billboards from `first` up to but not including `end`, and nothing when the range is
// empty. Depth is tested but not written: solid things hide a billboard, while billboards do not
// cut holes in one another, and their list order decides what lies on top.
void GlRenderer::DrawBillboards(const RenderFrame& frame, std::size_t first, std::size_t end, bool mask) {
    if (first >= end) return;
    // Made on first use. The vertex array remembers the layout and the buffer, so later calls just
    // bind both and refill the buffer.
    if (!_particleVao) {
        glGenVertexArrays(1, &_particleVao);
        glGenBuffers(1, &_particleVbo);
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        // A vertex is 11 floats, 44 bytes: position at byte 0, picture coordinates at 12, colour
        // at 20 and the corner at 36. The insert that fills `_particleVertices` must keep this
        // order.
        const GLsizei stride = 11 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
    }
    // The camera's right and up in world space: the first two rows of the view's rotation.
    const Vector3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
    const Vector3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);
    GlProgram& p = *_particles;
    glUseProgram(p.Id());
    glUniformMatrix4fv(p["u_viewProjection"], 1, GL_FALSE, glm::value_ptr(frame.projection * frame.view));
    glUniform1i(p["u_image"], 0);
    glUniform3f(p["u_mask"], 0.0f, 0.5f, mask ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (mask) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindSampler(0, _clamp);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    // Runs of the same picture draw together, in back-to-front order.
    const auto& items = frame.billboards;
    // Sprites A, A, B, A make three draws: joining the last A to the first two would put it
    // beneath B. The inner loop takes at least the item at `begin`, so the outer one is sure to
    // advance.
    for (size_t begin = first; begin < end;) {
        const Sprite* sprite = items[begin].sprite;
        size_t run = begin;
        _particleVertices.clear();
        for (; run < end && items[run].sprite == sprite; ++run) {
            const Billboard& b = items[run];
            float a = glm::radians(b.rotation), c = std::cos(a), sn = std::sin(a);
            // Half the size, because the corners run from -1 to 1. The rotation is in degrees and
            // turns both axes within the camera's plane: at 90, r points along up and u along
            // minus right.
            Vector3 r = (right * c + up * sn) * (b.size * 0.5f);
            Vector3 u = (up * c - right * sn) * (b.size * 0.5f);
            Vector4 uv(0, 0, 1, 1);
            if (sprite && sprite->image) {
                float w = static_cast<float>(sprite->image->Width()), h = static_cast<float>(sprite->image->Height());
                // The sprite's rect is in pixels: an x of 16 and a width of 32 in a picture 64
                // wide give u from 0.25 to 0.75.
                uv = Vector4(sprite->rect.x / w, sprite->rect.y / h, (sprite->rect.x + sprite->rect.z) / w,
                             (sprite->rect.y + sprite->rect.w) / h);
            }
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& k : corners) {
                Vector3 pos = b.position + r * k[0] + u * k[1];
                // The lower corners take the larger v, since a picture's rows run down from its
                // top.
                float su = k[0] < 0 ? uv.x : uv.z, sv = k[1] < 0 ? uv.w : uv.y;
                _particleVertices.insert(_particleVertices.end(), {pos.x, pos.y, pos.z, su, sv, b.color.r, b.color.g,
                                                                   b.color.b, b.color.a, k[0], k[1]});
            }
        }
        // Without a picture the shader is told to draw a dot, and the white picture keeps the unit
        // filled.
        glUniform1i(p["u_dot"], sprite && sprite->image ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D,
                      sprite && sprite->image ? _textures->TextureOf(sprite->image) : _textures->White());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(float)),
                     _particleVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((run - begin) * 6));
        begin = run;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws one frame. The poses go up first because the shadow pass and the scene both read them, and
// the shadow map comes before the scene, which samples it. Both are done before BindSceneTarget,
// as the shadow steps leave their own framebuffer bound.
void GlRenderer::Submit(const RenderFrame& frame) {
    _width = frame.width;
    _height = frame.height;
    if (!frame.poses.empty()) UploadPoses(frame);
    if (frame.shadows && !frame.shadowCasters.empty()) {
        if (!ShadowsUnchanged(frame)) DrawShadows(frame);
    } else if (_shadowMapValid || _frames == 0) {
        // No casters: an empty map, so nothing is shadowed.
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        _shadowMapValid = false;
        _drawnCasters.clear();
    }
    BindSceneTarget(frame.width, frame.height);
    // Asked after BindSceneTarget, which may give up on an offscreen target and reset the scale
    // and samples. `scaled` below is read after it for the same reason.
    if (Offscreen()) glViewport(0, 0, _sceneWidth, _sceneHeight);
    else glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.sky) DrawSky(frame);
    DrawScene(frame);
    // A scaled scene gets the interface after it is stretched over the frame, at the frame's size.
    const bool scaled = _sceneScale < 1.0f;
    // At full scale the interface goes into the scene's target and is resolved along with it.
    if (!scaled && !frame.ui.empty()) DrawInterface(frame);
    ResolveSceneTarget();
    if (scaled && !frame.ui.empty()) {
        // The resolve left the surface bound, but the viewport is still that of the smaller scene.
        glViewport(0, 0, frame.width, frame.height);
        DrawInterface(frame);
    }
    glBindVertexArray(0);
    // A sampler left on unit 0 would go on overriding the parameters of any texture bound there
    // later.
    glBindSampler(0, 0);
    // The caches look for unused entries once in 120 frames, about every two seconds at 60 a
    // second.
    if (++_frames % 120 == 0) {
        _meshes->ReleaseUnused();
        _textures->ReleaseUnused();
    }
}

// Takes effect at the next Submit, where BindSceneTarget remakes the target if its size has
// changed. A scale of 0.1 becomes 0.25, and 2 becomes 1.
void GlRenderer::SetSceneScale(float scale) { _sceneScale = std::clamp(scale, 0.25f, 1.0f); }

// Makes a framebuffer with colour and depth and leaves it bound. A `samples` of 0 gives plain
// storage through the same call. The three names are filled in even when the result is false, so
// deleting them stays with the caller.
bool GlRenderer::MakeTarget(int width, int height, int samples, unsigned& framebuffer, unsigned& color,
                            unsigned& depth) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Leaves bound whatever the scene is to be drawn into: the surface, the present target if its size
// still fits, or a new one.
void GlRenderer::BindSceneTarget(int width, int height) {
    if (!Offscreen()) {
        DeleteSceneTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // A frame 1280 wide at a scale of 0.5 gives 640. The floor of one pixel matters because a
    // framebuffer with an empty attachment is not complete.
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * _sceneScale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * _sceneScale)));
    if (_sceneFramebuffer && width == _sceneWidth && height == _sceneHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
        return;
    }
    DeleteSceneTarget();
    _sceneWidth = width;
    _sceneHeight = height;
    bool complete = true;
    // A multisampled picture cannot be stretched while it is resolved, so it needs a target of one
    // sample per pixel and the same size in between.
    if (_samples > 0) {
        glGenRenderbuffers(1, &_resolvedColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolvedColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &_resolvedFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolvedFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolvedColor);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // MakeTarget stands to the left of && so that it runs even when the resolve target failed, and
    // it comes last so that its framebuffer is the one left bound.
    complete = MakeTarget(width, height, _samples, _sceneFramebuffer, _sceneColor, _sceneDepth) && complete;
    if (!complete) {
        // Drawn straight into the frame from now on, without multisampling or scale, rather than not at all.
        DeleteSceneTarget();
        _samples = 0;
        _sceneScale = 1.0f;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// GL ignores the name 0, so the resolve pair may be absent. The names are zeroed because a nonzero
// `_sceneFramebuffer` is what tells the other methods that a target exists.
void GlRenderer::DeleteSceneTarget() {
    if (!_sceneFramebuffer) return;
    glDeleteFramebuffers(1, &_sceneFramebuffer);
    glDeleteFramebuffers(1, &_resolvedFramebuffer);
    glDeleteRenderbuffers(1, &_sceneColor);
    glDeleteRenderbuffers(1, &_sceneDepth);
    glDeleteRenderbuffers(1, &_resolvedColor);
    _sceneFramebuffer = _resolvedFramebuffer = _sceneColor = _sceneDepth = _resolvedColor = 0;
}

void GlRenderer::ResolveSceneTarget() {
    if (!_sceneFramebuffer) return;
    // Samples into one pixel each in the same format and size, then into the surface, whose format
    // may differ, stretched over the frame when the scene is scaled.
    unsigned last = _sceneFramebuffer;
    if (_samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolvedFramebuffer);
        glBlitFramebuffer(0, 0, _sceneWidth, _sceneHeight, 0, 0, _sceneWidth, _sceneHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        last = _resolvedFramebuffer;
    }
    // At a scale of 0.5 a scene of 640 by 360 is smoothed up to 1280 by 720; at equal sizes the
    // pixels are copied as they are.
    const bool stretched = _sceneWidth != _width || _sceneHeight != _height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, last);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _sceneWidth, _sceneHeight, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Sets the order of the scene's layers for both the picture and the mask. The `beneath` list
// writes no depth, so it cannot hide the foreground drawn after it. Of 10 billboards with
// beneathForeground at 4, those from 0 to 3 come before the foreground and the rest after the
// transparent list. Without `cover` both ranges are empty.
void GlRenderer::DrawScene(const RenderFrame& frame, const MaskPass* mask, bool cover) {
    const std::size_t beneath = cover ? frame.beneathForeground : 0, all = cover ? frame.billboards.size() : 0;
    DrawList(frame, frame.opaque, false, mask);
    if (!frame.beneath.empty()) DrawList(frame, frame.beneath, false, mask, false);
    DrawBillboards(frame, 0, beneath, mask != nullptr);
    if (!frame.foreground.empty()) DrawList(frame, frame.foreground, false, mask);
    DrawList(frame, frame.transparent, true, mask);
    DrawBillboards(frame, beneath, all, mask != nullptr);
}

// Measures how much of each subject is seen, by drawing subject numbers and counting pixels. A
// frame with no subject returns true with an empty measure; false means the mask target could not
// be made. Posed items use the blocks of the last UploadPoses, so the frame has to be submitted
// first.
bool GlRenderer::MeasureViews(const RenderFrame& frame, ViewMeasure& out) {
    const int w = frame.width, h = frame.height;
    out = ViewMeasure{};
    bool any = false;
    for (const auto* list : {&frame.opaque, &frame.beneath, &frame.foreground, &frame.transparent})
        for (const DrawItem& d : *list) any = any || d.viewMask != 0;
    if (!any) return true;
    BindMaskTarget(w, h);
    if (!_maskFramebuffer) return false;
    glViewport(0, 0, w, h);
    const Matrix4 viewProjection = frame.projection * frame.view;
    // The first pass draws everything, so that other items and the interface hide the subjects.
    // Its tallies are taken at once, for each further pass overwrites `_maskPixels`.
    DrawMaskPass(frame, {viewProjection, -1}, true);
    std::array<MaskTally, kViewSubjects> inFrame;
    for (int s = 0; s < kViewSubjects; ++s)
        inFrame[static_cast<size_t>(s)] = TallyMask(_maskPixels, w, h, static_cast<std::uint8_t>(s + 1), 0, 0, w, h);
    // Through a view three times as wide and high, the screen is the picture's middle third.
    const Matrix4 wide = glm::scale(Matrix4(1.0f), Vector3(1.0f / 3.0f, 1.0f / 3.0f, 1.0f)) * viewProjection;
    for (int s = 0; s < kViewSubjects; ++s) {
        const auto value = static_cast<std::uint8_t>(s + 1);
        bool drawn = false;
        for (const auto* list : {&frame.opaque, &frame.beneath, &frame.foreground, &frame.transparent})
            for (const DrawItem& d : *list) drawn = drawn || d.viewMask == value;
        if (!drawn) continue;
        // Drawn alone, the subject shows what it would cover with nothing in front of it.
        DrawMaskPass(frame, {viewProjection, value}, false);
        const MaskTally alone = TallyMask(_maskPixels, w, h, value, 0, 0, w, h);
        DrawMaskPass(frame, {wide, value}, false);
        const long widePixels = TallyMask(_maskPixels, w, h, value, 0, 0, w, h).pixels;
        // In a picture 1200 wide the middle third runs from 400 to 800. These pixels of the wide
        // view lie on the real screen; the rest of widePixels fall outside it.
        const long inside = TallyMask(_maskPixels, w, h, value, w / 3, h / 3, w - w / 3, h - h / 3).pixels;
        out.subjects[static_cast<size_t>(s)] =
            SubjectViewOf(inFrame[static_cast<size_t>(s)], alone, widePixels, inside, w, h);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    return true;
}

// Draws one mask and reads it back into `_maskPixels`. The mask target must be bound and the
// viewport set. Clearing to 0 marks background as no subject, since subjects are numbered from 1.
void GlRenderer::DrawMaskPass(const RenderFrame& frame, const MaskPass& pass, bool withCover) {
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(frame, &pass, withCover);
    if (withCover && !frame.ui.empty()) DrawInterface(frame, true);
    _maskPixels.resize(static_cast<size_t>(_maskWidth) * static_cast<size_t>(_maskHeight) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _maskWidth, _maskHeight, GL_RGBA, GL_UNSIGNED_BYTE, _maskPixels.data());
}

// Keeps the target while the size stays the same. On failure `_maskFramebuffer` is left at 0,
// which MeasureViews checks, and the surface is bound again.
void GlRenderer::BindMaskTarget(int width, int height) {
    if (_maskFramebuffer && width == _maskWidth && height == _maskHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, _maskFramebuffer);
        return;
    }
    DeleteMaskTarget();
    _maskWidth = width;
    _maskHeight = height;
    if (!MakeTarget(width, height, 0, _maskFramebuffer, _maskColor, _maskDepth)) {
        DeleteMaskTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlRenderer::DeleteMaskTarget() {
    if (!_maskFramebuffer && !_maskColor) return;
    glDeleteFramebuffers(1, &_maskFramebuffer);
    glDeleteRenderbuffers(1, &_maskColor);
    glDeleteRenderbuffers(1, &_maskDepth);
    _maskFramebuffer = _maskColor = _maskDepth = 0;
}

// Copies the surface as the last Submit left it, at that frame's size, or returns null when no
// size has been set. The read waits for the GPU to finish drawing.
std::shared_ptr<Image> GlRenderer::ReadPixels() {
    if (_width <= 0 || _height <= 0) return nullptr;
    std::vector<std::uint8_t> rows(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows go up from the bottom; pictures go down from the top.
    std::vector<std::uint8_t> flipped(rows.size());
    size_t stride = static_cast<size_t>(_width) * 4;
    // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < _height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(_height - 1 - y) * stride));
    // Every fourth byte is alpha; the picture is made opaque whatever blending left in the
    // surface.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return std::make_shared<Image>(_width, _height, std::move(flipped), "frame");
}

} // namespace engine
