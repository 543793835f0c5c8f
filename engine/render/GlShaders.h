#pragma once
// Private to the OpenGL ES backend: the GLSL ES 3.00 sources of its programs (so WebGL2 runs them too).
namespace engine::GlShaders {

/// The scene's meshes: lit or unlit, textured or a distance-field glyph, shadowed, fogged; the posed
/// form deforms a skinned mesh by its pose as it draws it.
extern const char* const litVertex;
extern const char* const litPosedVertex;
extern const char* const litFragment;
/// The shadow map's depth pass, rigid and posed.
extern const char* const depthVertex;
extern const char* const depthPosedVertex;
extern const char* const depthFragment;
/// The sky: a gradient or a panorama behind everything.
extern const char* const skyVertex;
extern const char* const skyFragment;
/// The interface: solid rounded rectangles, pictures and distance-field glyphs with outline and underlay.
extern const char* const uiVertex;
extern const char* const uiFragment;
/// Particles: camera-facing quads, a soft dot or a tinted picture.
extern const char* const particleVertex;
extern const char* const particleFragment;

} // namespace engine::GlShaders
