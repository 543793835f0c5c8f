#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr int kShadowMapSize = 2048;

const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadow;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_shadow = u_lightViewProjection * world;
    gl_Position = u_viewProjection * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
uniform vec4 u_color;
uniform sampler2D u_baseMap;
uniform float u_cutoff;
uniform int u_lit;
uniform int u_distanceField;
uniform vec3 u_ambient;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform int u_shadows;
uniform float u_shadowStrength;
uniform sampler2DShadow u_shadowMap;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;
uniform vec3 u_cameraPosition;
out vec4 fragColor;

float Lit(vec3 n) {
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -u_lightDirection), 0.0, 1.0);
    float bias = 0.0008 + 0.002 * slope;
    vec2 texel = 1.0 / vec2(textureSize(u_shadowMap, 0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel, p.z - bias));
    return sum / 9.0;
}

void main() {
    vec4 base;
    if (u_distanceField == 1) {
        // The picture's alpha is a distance to a glyph's edge (0.5 on it): a sharp edge at any size.
        float d = texture(u_baseMap, v_uv).a;
        float w = max(fwidth(d) * 0.75, 1e-4);
        base = vec4(u_color.rgb, u_color.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        base = u_color * texture(u_baseMap, v_uv);
    }
    if (base.a < u_cutoff) discard;
    vec3 rgb = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        float direct = max(dot(n, -u_lightDirection), 0.0);
        if (u_shadows == 1 && direct > 0.0) direct *= mix(1.0, Lit(n), u_shadowStrength);
        rgb = base.rgb * (u_ambient + u_lightColor * direct);
    }
    if (u_fogMode != 0) {
        float d = distance(v_world, u_cameraPosition);
        float keep;
        if (u_fogMode == 1) keep = (u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 1e-4);
        else if (u_fogMode == 2) keep = exp(-u_fogParams.z * d);
        else keep = exp(-(u_fogParams.z * d) * (u_fogParams.z * d));
        rgb = mix(u_fogColor, rgb, clamp(keep, 0.0, 1.0));
    }
    fragColor = vec4(rgb, base.a);
}
)";

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProjection;
void main() { gl_Position = u_lightViewProjection * u_model * vec4(a_position, 1.0); }
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* kSkyVertex = R"(#version 300 es
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec4 u_skyColor;
uniform vec4 u_horizonColor;
uniform vec4 u_groundColor;
uniform vec4 u_tint;
uniform int u_panorama;
uniform sampler2D u_baseMap;
out vec4 fragColor;
void main() {
    vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPosition);
    vec3 rgb;
    if (u_panorama == 1) {
        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / 3.1415927);
        rgb = texture(u_baseMap, uv).rgb;
    } else if (dir.y >= 0.0) {
        rgb = mix(u_horizonColor.rgb, u_skyColor.rgb, pow(dir.y, 0.6));
    } else {
        rgb = mix(u_horizonColor.rgb, u_groundColor.rgb, pow(-dir.y, 0.4));
    }
    fragColor = vec4(rgb * u_tint.rgb, 1.0);
}
)";

const char* kUiVertex = R"(#version 300 es
uniform vec4 u_rect;   // x, y, width, height in screen pixels
uniform vec4 u_uv;     // u0, v0 (top), u1, v1 (bottom)
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;      // pixels from the rectangle's bottom-left
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    v_local = corner * u_rect.zw;
    v_uv = vec2(mix(u_uv.x, u_uv.z, corner.x), mix(u_uv.w, u_uv.y, corner.y));
    gl_Position = vec4((u_rect.xy + v_local) / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec2 v_local;
uniform int u_kind;    // 0 solid, 1 picture, 2 glyph
uniform vec4 u_rect;
uniform vec4 u_color;
uniform float u_radius;
uniform sampler2D u_image;
uniform vec4 u_uv;
uniform float u_spread;        // the distance field's reach, screen pixels
uniform vec4 u_outlineColor;
uniform float u_outlineWidth;  // screen pixels
uniform vec4 u_underlayColor;
uniform vec2 u_underlayOffset; // screen pixels, y up
uniform float u_underlaySoftness;
out vec4 fragColor;

// Signed distance in pixels from the glyph's edge, positive inside.
float Edge(vec2 uv) { return (texture(u_image, uv).a - 0.5) * 2.0 * u_spread; }

void main() {
    vec4 c;
    if (u_kind == 0) {
        vec2 half_ = u_rect.zw * 0.5;
        float r = min(u_radius, min(half_.x, half_.y));
        vec2 q = abs(v_local - half_) - (half_ - r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c = vec4(u_color.rgb, u_color.a * clamp(0.5 - d, 0.0, 1.0));
    } else if (u_kind == 1) {
        c = texture(u_image, v_uv) * u_color;
    } else {
        float d = Edge(v_uv);
        float face = clamp(d + 0.5, 0.0, 1.0);
        float outline = clamp(d + u_outlineWidth + 0.5, 0.0, 1.0);
        // The face over its outline: two layers, composited.
        float fa = face * u_color.a, oa = outline * u_outlineColor.a * (1.0 - fa);
        vec4 ink = vec4(fa + oa > 0.0 ? (u_color.rgb * fa + u_outlineColor.rgb * oa) / (fa + oa) : u_color.rgb, fa + oa);
        // The underlay is the glyph's shape shifted and blurred, behind the ink.
        vec2 uvPerPixel = (u_uv.zw - u_uv.xy) / u_rect.zw;
        float du = Edge(v_uv - vec2(u_underlayOffset.x, -u_underlayOffset.y) * uvPerPixel);
        float under = clamp(du / max(u_underlaySoftness, 1.0) + 0.5, 0.0, 1.0) * u_underlayColor.a;
        float a = ink.a + under * (1.0 - ink.a);
        vec3 rgb = a > 0.0 ? (ink.rgb * ink.a + u_underlayColor.rgb * under * (1.0 - ink.a)) / a : ink.rgb;
        c = vec4(rgb, a);
    }
    fragColor = vec4(c.rgb * c.a, c.a); // premultiplied
}
)";

// Particles: world-space quads built on the CPU facing the camera; a soft round dot without a
// picture, the picture tinted otherwise.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_corner;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_corner;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_corner = a_corner;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_corner;
uniform int u_dot;
uniform sampler2D u_image;
out vec4 fragColor;
void main() {
    vec4 c = v_color;
    if (u_dot == 1) c.a *= smoothstep(1.0, 0.55, length(v_corner));
    else c *= texture(u_image, v_uv);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

GLuint Compile(GLenum type, const char* source, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("renderer: the ") + what + " shader does not compile: " + log);
    }
    return s;
}

} // namespace

struct GlRenderer::Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    Program(const char* vertex, const char* fragment, const char* what) {
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            throw std::runtime_error(std::string("renderer: the ") + what + " shaders do not link: " + log);
        }
    }
    ~Program() { glDeleteProgram(id); }
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        return locations[name] = glGetUniformLocation(id, name);
    }
};

struct GlRenderer::GpuMesh {
    std::weak_ptr<void> token;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
};

struct GlRenderer::GpuTexture {
    std::weak_ptr<const Image> image;
    GLuint id = 0;
};

GlRenderer::GlRenderer()
    : _lit(std::make_unique<Program>(kLitVertex, kLitFragment, "lit")),
      _depth(std::make_unique<Program>(kDepthVertex, kDepthFragment, "shadow")),
      _sky(std::make_unique<Program>(kSkyVertex, kSkyFragment, "sky")),
      _ui(std::make_unique<Program>(kUiVertex, kUiFragment, "interface")),
      _particles(std::make_unique<Program>(kParticleVertex, kParticleFragment, "particle")) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &_shadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("renderer: the shadow map cannot be made");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenVertexArrays(1, &_skyVao);
    // Pictures tile unless their material says "_Clamp" (sprites and texts: no bleeding at the edges).
    glGenSamplers(1, &_repeat);
    glGenSamplers(1, &_clamp);
    for (GLuint sampler : {_repeat, _clamp}) {
        GLint wrap = sampler == _repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    }
    glFrontFace(GL_CW); // the engine's left-handed convention: clockwise faces the viewer
}

GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [image, gpu] : _textures) glDeleteTextures(1, &gpu.id);
    for (auto& [image, gpu] : _uiTextures) glDeleteTextures(1, &gpu.id);
    glDeleteTextures(1, &_white);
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
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[&mesh];
    bool fresh = gpu.vao == 0;
    // A mesh freed and another made at the same address: the token tells them apart.
    bool stale =
        !fresh && (gpu.token.expired() || gpu.token.owner_before(mesh.Token()) || mesh.Token().owner_before(gpu.token));
    if (fresh || stale) {
        if (fresh) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        gpu.token = mesh.Token();
        gpu.version = 0;
    }
    if (gpu.version == mesh.Version()) return gpu;
    gpu.version = mesh.Version();

    const auto& p = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& uv = mesh.UV();
    std::vector<float> data;
    data.reserve(p.size() * 8);
    for (size_t i = 0; i < p.size(); ++i) {
        data.insert(data.end(), {p[i].x, p[i].y, p[i].z});
        Vector3 normal = i < n.size() ? n[i] : Vector3(0, 1, 0);
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0.0f);
        data.insert(data.end(), {normal.x, normal.y, normal.z, t.x, t.y});
    }
    GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
                 mesh.Triangles().data(), usage);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return gpu;
}

unsigned GlRenderer::TextureOf(const std::shared_ptr<const Image>& image) {
    if (!image || image->Width() <= 0 || image->Height() <= 0) return _white;
    GpuTexture& gpu = _textures[image.get()];
    if (gpu.id != 0 && gpu.image.lock() == image) return gpu.id;
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    gpu.image = image;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows go up from the top of the picture, so texture coordinate v = 0 is its top edge (as in glTF).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return gpu.id;
}

void GlRenderer::DrawShadows(const RenderFrame& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE); // thin props (quads, blades) cast from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(_depth->id);
    glUniformMatrix4fv((*_depth)["u_lightViewProjection"], 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
    const GLint model = (*_depth)["u_model"];
    for (const DrawItem& item : frame.shadowCasters) {
        const SubMesh& sub = item.mesh->SubMeshes()[static_cast<size_t>(item.subMesh)];
        if (sub.indexCount == 0) continue;
        GpuMesh& gpu = Upload(*item.mesh);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.indexStart) * sizeof(std::uint32_t)));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawSky(const RenderFrame& frame) {
    const Material& sky = *frame.sky;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_sky->id);
    Program& p = *_sky;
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
    glUniform1i(p["u_panorama"], panorama ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(panorama));
    glBindSampler(0, _repeat);
    glUniform1i(p["u_baseMap"], 0);
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::DrawList(const RenderFrame& frame, const std::vector<DrawItem>& items, bool blended) {
    Program& p = *_lit;
    glUseProgram(p.id);
    Matrix4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(p["u_viewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(p["u_lightViewProjection"], 1, GL_FALSE, glm::value_ptr(frame.lightViewProjection));
    glUniform3fv(p["u_cameraPosition"], 1, glm::value_ptr(frame.cameraPosition));
    glUniform3fv(p["u_ambient"], 1, glm::value_ptr(Vector3(frame.ambient)));
    glUniform3fv(p["u_lightDirection"], 1, glm::value_ptr(frame.lightDirection));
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
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glUniform1i(p["u_shadowMap"], 1);
    glUniform1i(p["u_baseMap"], 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Looked up once a list, not once a draw.
    const GLint model = p["u_model"], normals = p["u_normalMatrix"], color = p["u_color"], cutoff = p["u_cutoff"],
                lit = p["u_lit"], shadows = p["u_shadows"], distanceField = p["u_distanceField"];
    for (const DrawItem& item : items) {
        const SubMesh& sub = item.mesh->SubMeshes()[static_cast<size_t>(item.subMesh)];
        if (sub.indexCount == 0) continue;
        const Material& m = *item.material;
        GpuMesh& gpu = Upload(*item.mesh);
        float cull = m.HasProperty("_Cull") ? m.GetFloat("_Cull") : 2.0f;
        if (cull < 0.5f) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(cull < 1.5f ? GL_FRONT : GL_BACK);
        }
        glDepthMask(m.WritesDepth() ? GL_TRUE : GL_FALSE);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.model));
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(normals, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(color, 1, glm::value_ptr(m.GetColor()));
        glUniform1f(cutoff, m.GetFloat("_Cutoff"));
        glUniform1i(lit, m.GetShader() == Material::Shader::Lit ? 1 : 0);
        glUniform1i(distanceField, m.GetFloat("_DistanceField") >= 0.5f ? 1 : 0);
        glUniform1i(shadows, frame.shadows && item.receiveShadows ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(m.GetTexture("_BaseMap")));
        glBindSampler(0, m.GetFloat("_Clamp") >= 0.5f ? _clamp : _repeat);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.indexStart) * sizeof(std::uint32_t)));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

unsigned GlRenderer::InterfaceTextureOf(const Image* image) {
    if (!image || image->Width() <= 0 || image->Height() <= 0) return _white;
    // The interface hands plain pointers: a picture is known again by its size, source and a sample
    // of its pixels, so a new picture at a freed one's address is uploaded afresh.
    const auto& px = image->Pixels();
    std::uint32_t sample = 2166136261u;
    for (size_t i = 0; i < 64 && !px.empty(); ++i)
        sample = (sample ^ px[(i * 7919u * 4u + 3u) % px.size()]) * 16777619u;
    UiTexture& t = _uiTextures[image];
    if (t.id != 0 && t.width == image->Width() && t.height == image->Height() && t.source == image->Source() &&
        t.sample == sample) {
        t.lastFrame = _frames;
        return t.id;
    }
    if (t.id == 0) glGenTextures(1, &t.id);
    t.width = image->Width();
    t.height = image->Height();
    t.source = image->Source();
    t.sample = sample;
    t.lastFrame = _frames;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return t.id;
}

void GlRenderer::DrawInterface(const RenderFrame& frame) {
    Program& p = *_ui;
    glUseProgram(p.id);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(p["u_screen"], static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(p["u_image"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, _clamp);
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
        if (k != 0) glBindTexture(GL_TEXTURE_2D, InterfaceTextureOf(q.image));
        if (k == 2) {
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

void GlRenderer::DrawBillboards(const RenderFrame& frame) {
    if (!_particleVao) {
        glGenVertexArrays(1, &_particleVao);
        glGenBuffers(1, &_particleVbo);
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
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
    Program& p = *_particles;
    glUseProgram(p.id);
    glUniformMatrix4fv(p["u_viewProjection"], 1, GL_FALSE, glm::value_ptr(frame.projection * frame.view));
    glUniform1i(p["u_image"], 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindSampler(0, _clamp);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    // Runs of the same picture draw together, in back-to-front order.
    const auto& items = frame.billboards;
    for (size_t begin = 0; begin < items.size();) {
        const Sprite* sprite = items[begin].sprite;
        size_t end = begin;
        _particleVertices.clear();
        for (; end < items.size() && items[end].sprite == sprite; ++end) {
            const Billboard& b = items[end];
            float a = glm::radians(b.rotation), c = std::cos(a), sn = std::sin(a);
            Vector3 r = (right * c + up * sn) * (b.size * 0.5f);
            Vector3 u = (up * c - right * sn) * (b.size * 0.5f);
            Vector4 uv(0, 0, 1, 1);
            if (sprite && sprite->image) {
                float w = static_cast<float>(sprite->image->Width()), h = static_cast<float>(sprite->image->Height());
                uv = Vector4(sprite->rect.x / w, sprite->rect.y / h, (sprite->rect.x + sprite->rect.z) / w,
                             (sprite->rect.y + sprite->rect.w) / h);
            }
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& k : corners) {
                Vector3 pos = b.position + r * k[0] + u * k[1];
                float su = k[0] < 0 ? uv.x : uv.z, sv = k[1] < 0 ? uv.w : uv.y;
                _particleVertices.insert(_particleVertices.end(), {pos.x, pos.y, pos.z, su, sv, b.color.r, b.color.g,
                                                                   b.color.b, b.color.a, k[0], k[1]});
            }
        }
        glUniform1i(p["u_dot"], sprite && sprite->image ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D, sprite && sprite->image ? TextureOf(sprite->image) : _white);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(float)),
                     _particleVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>((end - begin) * 6));
        begin = end;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::ReleaseUnused() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.token.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _uiTextures.begin(); it != _uiTextures.end();) {
        if (_frames - it->second.lastFrame > 120) {
            glDeleteTextures(1, &it->second.id);
            it = _uiTextures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.image.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Submit(const RenderFrame& frame) {
    _width = frame.width;
    _height = frame.height;
    if (frame.shadows && !frame.shadowCasters.empty()) DrawShadows(frame);
    else {
        // No casters: an empty map, so nothing is shadowed.
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.sky) DrawSky(frame);
    DrawList(frame, frame.opaque, false);
    DrawList(frame, frame.transparent, true);
    if (!frame.billboards.empty()) DrawBillboards(frame);
    if (!frame.ui.empty()) DrawInterface(frame);
    glBindVertexArray(0);
    glBindSampler(0, 0);
    if (++_frames % 120 == 0) ReleaseUnused();
}

std::shared_ptr<Image> GlRenderer::ReadPixels() {
    if (_width <= 0 || _height <= 0) return nullptr;
    std::vector<std::uint8_t> rows(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows go up from the bottom; pictures go down from the top.
    std::vector<std::uint8_t> flipped(rows.size());
    size_t stride = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(_height - 1 - y) * stride));
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return std::make_shared<Image>(_width, _height, std::move(flipped), "frame");
}

} // namespace engine
