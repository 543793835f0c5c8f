#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Light* Light::Main() {
    Light* found = nullptr;
    Engine::Current().scene->ForEachActive([&](GameObject& go) {
        if (found) return;
        for (Light* l : go.GetComponents<Light>())
            if (l->Enabled()) {
                found = l;
                return;
            }
    });
    return found;
}

} // namespace engine
