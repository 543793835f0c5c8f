/*
 * Finds the renderer in Awake and tests its visibility again in each LateUpdate; without a
 * renderer or main camera, nothing is switched.
 */
#include "game/runtime/extensions/RendererHandle.h"

#include "engine/render/Camera.h"
#include "game/runtime/extensions/RendererExtensions.h"

namespace VornTemplate::Extensions {

void RendererHandle::Awake() { myRenderer = GetComponent<engine::Renderer>(); }

void RendererHandle::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    if (!myRenderer || !camera) return;
    myRenderer->SetEnabled(RendererExtensions::IsVisibleFrom(*myRenderer, *camera));
}

} // namespace VornTemplate::Extensions
