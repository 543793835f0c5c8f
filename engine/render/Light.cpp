/*
 * Picks the first light gathered from the current scene, or null when there is none.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Light* Light::Main() {
    const auto& lights = Engine::Current().scene->GatherOf<Light>();
    return lights.empty() ? nullptr : static_cast<Light*>(lights.front().component);
}

} // namespace engine
