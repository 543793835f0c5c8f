#pragma once
// engine/render: what the scene looks like. Meshes and skinned meshes (bones, root bone, bounds,
// blend shapes, baking a pose), materials as per-renderer instances with named properties, mesh
// renderers, world sprites and world texts, the main camera and its view volume, one directional
// light with a shadow map, fog, the sky, glTF models; the render module that culls and sorts each
// frame, and two backends: OpenGL ES 3.0 (desktop, offscreen, WebGL2) and a null one for tests.
// The interface's canvases (engine/ui lays them out as quads) are drawn over the scene.
// It does not create windows or contexts (engine/platform does), animate (engine/anim), or lay out
// the interface (engine/ui).
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewVolume.h"
#include "engine/render/WorldText.h"
