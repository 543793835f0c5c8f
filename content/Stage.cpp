#include "content/Stage.h"

#include <memory>

#include "engine/core/Euler.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace content {

using namespace engine;

namespace {

std::shared_ptr<Material> Paint(const char* name, Color color) {
    auto m = std::make_shared<Material>(name);
    m->SetColor(color);
    return m;
}

} // namespace

Transform* Stage::Build() {
    GameObject* camera = GameObject::Create("Main Camera");
    // Just behind the start: the road's near end lies below the bottom of the picture.
    camera->transform().SetPosition({0.0f, 2.8f, -2.4f});
    camera->transform().LookAt({0.0f, 0.2f, 6.0f});
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 64.0f;
    // Both throwers fit a 9:16 phone's width, and so they fit a taller one's.
    cam->keepWidthBelowAspect = 9.0f / 16.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 300.0f;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    RenderSettings::SetShadowDistance(40.0f);

    // The ground of a level without a backdrop; a backdrop brings its own over it.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0.0f, -0.32f, 100.0f});
    ground->AddComponent<MeshRenderer>(MeshPrimitives::Plane({300.0f, 500.0f}),
                                       Paint("Ground", Color(0.55f, 0.68f, 0.45f, 1.0f)));
    return &camera->transform();
}

} // namespace content
