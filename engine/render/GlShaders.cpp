/*
 * Holds the GLSL ES 3.00 sources the renderer compiles, for the scene's surfaces, the shadow map,
 * the sky, the interface and the particles. The lit and depth vertex shaders are each glued from a
 * head with the inputs, one of two bodies of Pose, and a main that calls it, so the rigid and
 * posed forms share everything but the posing. The depth shaders fill the map that the lit
 * fragment shader compares against, both through u_lightViewProjection. The lit, interface and
 * particle fragment shaders also share a measuring mode: with u_mask.z above 0.5 they drop
 * fragments whose alpha is below u_mask.y and write u_mask.x to red instead of a colour.
 */
#include "engine/render/GlShaders.h"

#include <string>

namespace engine::GlShaders {

namespace {

// The posing of the scene programs' posed forms: a deformed skinned mesh's blend shapes and bones,
// applied to each vertex as it is drawn. The rigid forms, which draw nearly everything, leave it out.
const char* const rigid = R"(
void Pose(inout vec3 position, inout vec3 normal) {}
)";
// The 1,024 vectors are 16,384 bytes, the renderer's kPoseBlockBytes, so the two must change
// together. One more matrix follows the bones' at index u_boneCount, and vertices without weights
// use it; with 2 bones it fills vectors 8 to 11. A weight at float 50 is u_pose[12][2]. With 100
// vertices, vertex 7 of shape 1 finds its position delta at texel 207 and its normal delta at 307.
// A joint index past the bones falls back to bone 0. Dividing by the total gives a weighted mean,
// so weights need not sum to 1; the normal's length is left for the fragment shader to fix.
const char* const pose = R"(
layout(location = 10) in vec4 a_joints;
layout(location = 11) in vec4 a_weights;
// The drawn pose, bound from the frame's poses: its skin matrices as four columns each, then its
// blend-shape weights, four a vector.
layout(std140) uniform PoseBlock { vec4 u_pose[1024]; };
// The drawn mesh's blend shapes: the position deltas of every vertex, then its normal deltas, a shape after another.
uniform highp sampler2D u_shapes;
uniform int u_boned;
uniform int u_boneCount;
uniform int u_firstWeight; // in floats
uniform int u_shapeCount;
uniform int u_vertexCount;

vec4 Texel(highp sampler2D s, int i) {
    int w = textureSize(s, 0).x;
    return texelFetch(s, ivec2(i % w, i / w), 0);
}
mat4 SkinMatrix(int m) { return mat4(u_pose[m * 4], u_pose[m * 4 + 1], u_pose[m * 4 + 2], u_pose[m * 4 + 3]); }
float ShapeWeight(int s) {
    int i = u_firstWeight + s;
    return u_pose[i / 4][i % 4];
}
// Blend shapes first, then bones: each influence's (affine) skin matrix, blended by weight; a vertex
// no bone holds keeps the renderer's own placement.
void Pose(inout vec3 position, inout vec3 normal) {
    for (int s = 0; s < u_shapeCount; ++s) {
        float w = ShapeWeight(s);
        if (w == 0.0) continue;
        int at = 2 * s * u_vertexCount + gl_VertexID;
        position += Texel(u_shapes, at).xyz * w;
        normal += Texel(u_shapes, at + u_vertexCount).xyz * w;
    }
    if (u_boned == 0) return;
    mat4 skin = mat4(0.0);
    float total = 0.0;
    for (int k = 0; k < 4; ++k) {
        float w = a_weights[k];
        if (w <= 0.0) continue;
        int index = int(a_joints[k]);
        skin += w * SkinMatrix(index < u_boneCount ? index : 0);
        total += w;
    }
    if (total <= 0.0) {
        skin = SkinMatrix(u_boneCount);
        total = 1.0;
    }
    position = (skin * vec4(position, 1.0)).xyz / total;
    normal = mat3(skin) * normal;
}
)";

} // namespace

// The text starts right after the opening parenthesis because #version has to be on the shader's
// first line. A mat4 takes four attribute locations and a mat3 three, so the placement fills 3 to
// 9, matching kPlacementAttribute and kPlacementColumns, and the posed form's joints and weights
// start at 10. Moving one of these means moving the others.
const std::string litVertexHead = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// The placement: per copy for an instanced draw, else one value for the whole draw.
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec3 u_cameraPosition;
uniform float u_depthPull;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadow;
)";
// Pose works in the mesh's own space, so it has to run before a_model. The depth pull replaces
// only the depth: pulled.z / pulled.w is the nearer point's depth, and multiplying by the
// unchanged w cancels the later perspective division. With a pull of 0.2, a vertex 10 away takes
// the depth of a point 9.8 away; one 0.1 away moves only 0.05, since half the distance is the
// limit and the point can't pass the camera. v_world and v_shadow keep the true position, so fog
// and shadows don't shift.
const std::string litVertexMain = R"(
void main() {
    vec3 position = a_position, normal = a_normal;
    Pose(position, normal);
    vec4 world = a_model * vec4(position, 1.0);
    v_world = world.xyz;
    v_normal = a_normalMatrix * normal;
    v_uv = a_uv;
    v_shadow = u_lightViewProjection * world;
    gl_Position = u_viewProjection * world;
    if (u_depthPull > 0.0) {
        // The depth of the point that much nearer the camera on its ray, at the same place on the screen.
        vec3 toCamera = u_cameraPosition - world.xyz;
        float d = length(toCamera);
        vec4 pulled = u_viewProjection * vec4(world.xyz + toCamera * (min(u_depthPull, 0.5 * d) / d), 1.0);
        gl_Position.z = pulled.z / pulled.w * gl_Position.w;
    }
}
)";
// Strings in one file are initialised from top to bottom, so the pieces have to stay above the
// lines that join them. Pose also has to come between head and main, as GLSL needs a function
// declared before its call.
const std::string litVertexSource = litVertexHead + rigid + litVertexMain;
const std::string litPosedVertexSource = litVertexHead + pose + litVertexMain;
// The pointers look into the strings above, which therefore must stay alive and unchanged. They
// are set during start-up, so another file's static initialiser must not rely on them.
const char* const litVertex = litVertexSource.c_str();
const char* const litPosedVertex = litPosedVertexSource.c_str();

// The order matters: cutoff and near fade discard before the mask branch, so dithered gaps don't
// count as cover. With u_nearFade (1, 3), a fragment 2 away has keep 0.5 and passes in 8 of 16
// cells. The sight cone applies only while near fade is on; a radius of 1 at distance 10 clears
// tangents below 0.075 and leaves those above 0.125. Points outside the shadow map count as lit,
// and shadow dims only direct light, never ambient. u_shadowMap needs a texture unit apart from
// the sampler2D ones even with shadows off, since GL rejects draws that mix sampler types on one
// unit.
const char* const litFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
uniform vec4 u_color;
uniform sampler2D u_baseMap;
uniform sampler2D u_fadeMap; // a picture the base one fades into, by u_fade (0: none)
uniform float u_fade;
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
uniform vec3 u_mask; // a view measurement's pass: the value written, the least alpha that covers, on
uniform vec2 u_nearFade; // see-through within x of the camera, solid beyond y (y 0: no fade)
uniform vec4 u_sightFocus; // a point kept in sight and its radius (w 0: none)
out vec4 fragColor;

float Lit(vec3 n) {
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -u_lightDirection), 0.0, 1.0);
    float bias = 0.0008 + 0.002 * slope;
    // Four lookups 3/8 of a texel off the centre, each a hardware-filtered 2 x 2 comparison: a smooth
    // edge over under three texels, for less than half the lookups of a 3 x 3 grid.
    vec2 half_ = 0.375 / vec2(textureSize(u_shadowMap, 0));
    float z = p.z - bias;
    float sum = texture(u_shadowMap, vec3(p.xy + vec2(-half_.x, -half_.y), z)) +
                texture(u_shadowMap, vec3(p.xy + vec2(half_.x, -half_.y), z)) +
                texture(u_shadowMap, vec3(p.xy + vec2(-half_.x, half_.y), z)) +
                texture(u_shadowMap, vec3(p.xy + vec2(half_.x, half_.y), z));
    return sum * 0.25;
}

void main() {
    vec4 base;
    if (u_distanceField == 1) {
        // The picture's alpha is a distance to a glyph's edge (0.5 on it): a sharp edge at any size.
        float d = texture(u_baseMap, v_uv).a;
        float w = max(fwidth(d) * 0.75, 1e-4);
        base = vec4(u_color.rgb, u_color.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        vec4 picture = texture(u_baseMap, v_uv);
        if (u_fade > 0.0) picture = mix(picture, texture(u_fadeMap, v_uv), u_fade);
        base = u_color * picture;
    }
    if (base.a < u_cutoff) discard;
    if (u_nearFade.y > 0.0) {
        // Near the camera the surface thins out in a 4x4 ordered dither: it stays opaque (no sorting,
        // no extra draw) and what lies behind shows through its gaps.
        float keep = clamp((distance(v_world, u_cameraPosition) - u_nearFade.x) / max(u_nearFade.y - u_nearFade.x, 1e-4),
                           0.0, 1.0);
        if (u_sightFocus.w > 0.0) {
            // Nearer than the point kept in sight and within the cone from the camera to its radius.
            vec3 toFocus = u_sightFocus.xyz - u_cameraPosition;
            float focusDistance = max(length(toFocus), 1e-3);
            vec3 ray = toFocus / focusDistance;
            vec3 rel = v_world - u_cameraPosition;
            float along = dot(rel, ray);
            if (along > 0.0 && along < focusDistance) {
                float angle = length(rel - ray * along) / along, cone = u_sightFocus.w / focusDistance;
                keep = min(keep, smoothstep(cone * 0.75, cone * 1.25, angle));
            }
        }
        const float bayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
        ivec2 cell = ivec2(gl_FragCoord.xy) % 4;
        if (keep < (bayer[cell.y * 4 + cell.x] + 0.5) / 16.0) discard;
    }
    if (u_mask.z > 0.5) {
        // A view measurement: the draw's subject as its value wherever it covers what lies behind.
        if (base.a < u_mask.y) discard;
        fragColor = vec4(u_mask.x, 0.0, 0.0, 1.0);
        return;
    }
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

// Posed as the colour pass poses it, so a skinned mesh's shadow is its drawn shape's.
const std::string depthVertexHead = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
// The placement: per copy for an instanced draw, else one value for the whole draw.
layout(location = 3) in mat4 a_model;
uniform mat4 u_lightViewProjection;
)";
// The posed normal goes unused here, but Pose takes both arguments as inout. Position has to go
// through the same pose, model and light matrices as v_shadow in the lit shader, or surfaces would
// be compared with depths that aren't their own.
const std::string depthVertexMain = R"(
void main() {
    vec3 position = a_position, normal = a_normal;
    Pose(position, normal);
    gl_Position = u_lightViewProjection * a_model * vec4(position, 1.0);
}
)";
// Joined the same way as the lit sources, with the same two Pose bodies, so a change to the posing
// reaches the shadow as well as the surface.
const std::string depthVertexSource = depthVertexHead + rigid + depthVertexMain;
const std::string depthPosedVertexSource = depthVertexHead + pose + depthVertexMain;
const char* const depthVertex = depthVertexSource.c_str();
const char* const depthPosedVertex = depthPosedVertexSource.c_str();

// The body is empty because the rasteriser writes the depth itself. No picture is sampled and
// nothing is discarded, so a surface with a cut-out picture casts the shadow of its whole mesh.
const char* const depthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Needs no vertex buffer: vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole screen without a diagonal seam. Its depth is 0, not the far plane, so
// keeping the sky behind the scene is up to the draw order and depth state.
const char* const skyVertex = R"(#version 300 es
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel is unprojected to the far plane, and the camera's position is subtracted to get the
// view ray, so the matrix and u_cameraPosition must belong to the same camera. In a panorama, +z
// lands at u 0.5, +x at 0.75, straight up at v 0 and the horizon at 0.5; the clamp keeps acos
// defined when rounding pushes dir.y past 1. Without one, both gradients meet in the horizon
// colour at dir.y 0, and exponents below 1 make them leave it quickly: at dir.y 0.1 the sky is
// already a quarter of the way.
const char* const skyFragment = R"(#version 300 es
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

// Vertices 0 to 3 give the corners bottom-left, bottom-right, top-left and top-right, the order of
// a triangle strip. Screen y runs up, so the bottom corners take v1. On a screen 800 wide, a
// rectangle at x 100 with width 200 spans -0.75 to -0.25 in clip space.
const char* const uiVertex = R"(#version 300 es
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

// The corner radius is capped at half the shorter side, so a 40 by 20 rectangle asked for 15 gets
// 10. Edges are smoothed over one pixel, with half coverage on the edge itself. For a glyph with
// spread 4, a stored alpha of 0.75 means 2 pixels inside. The tests for zero alpha keep the layer
// mixing from dividing by zero where nothing is drawn. The mask compares alpha before the final
// multiplication, and the output is premultiplied, so blending must add the source colour as it
// is, not scale it by alpha again.
const char* const uiFragment = R"(#version 300 es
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
uniform vec3 u_mask;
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
        // The face over its outline: two layers, composited. The text's alpha fades all of it, so a
        // text faded out leaves neither its outline nor its underlay behind.
        float fa = face * u_color.a, oa = outline * u_outlineColor.a * u_color.a * (1.0 - fa);
        vec4 ink = vec4(fa + oa > 0.0 ? (u_color.rgb * fa + u_outlineColor.rgb * oa) / (fa + oa) : u_color.rgb, fa + oa);
        // The underlay is the glyph's shape shifted and blurred, behind the ink.
        vec2 uvPerPixel = (u_uv.zw - u_uv.xy) / u_rect.zw;
        float du = Edge(v_uv - vec2(u_underlayOffset.x, -u_underlayOffset.y) * uvPerPixel);
        float under = clamp(du / max(u_underlaySoftness, 1.0) + 0.5, 0.0, 1.0) * u_underlayColor.a * u_color.a;
        float a = ink.a + under * (1.0 - ink.a);
        vec3 rgb = a > 0.0 ? (ink.rgb * ink.a + u_underlayColor.rgb * under * (1.0 - ink.a)) / a : ink.rgb;
        c = vec4(rgb, a);
    }
    if (u_mask.z > 0.5) {
        // A view measurement: the draw's subject as its value wherever it covers what lies behind.
        if (c.a < u_mask.y) discard;
        fragColor = vec4(u_mask.x, 0.0, 0.0, 1.0);
        return;
    }
    fragColor = vec4(c.rgb * c.a, c.a); // premultiplied
}
)";

// Particles: world-space quads built on the CPU facing the camera; a soft round dot without a
// picture, the picture tinted otherwise.
const char* const particleVertex = R"(#version 300 es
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

// Nearly invisible fragments go before the mask test, so they don't count as cover even at a
// threshold of 0. Unlike the interface's, the colour written here is not premultiplied, so the two
// can't share a blend function and look the same.
const char* const particleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_corner;
uniform int u_dot;
uniform sampler2D u_image;
uniform vec3 u_mask;
out vec4 fragColor;
void main() {
    vec4 c = v_color;
    if (u_dot == 1) c.a *= smoothstep(1.0, 0.55, length(v_corner));
    else c *= texture(u_image, v_uv);
    if (c.a <= 0.002) discard;
    if (u_mask.z > 0.5) {
        // A view measurement: the draw's subject as its value wherever it covers what lies behind.
        if (c.a < u_mask.y) discard;
        fragColor = vec4(u_mask.x, 0.0, 0.0, 1.0);
        return;
    }
    fragColor = c;
}
)";

} // namespace engine::GlShaders
