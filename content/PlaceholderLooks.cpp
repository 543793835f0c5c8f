#include "content/PlaceholderLooks.h"

#include <memory>

#include "content/BackdropStandIn.h"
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

// Each call makes a new material, so a shape calls it once per colour and passes the result to all
// its boxes.
std::shared_ptr<Material> Paint(const char* name, Color color) {
    auto m = std::make_shared<Material>(name);
    m->SetColor(color);
    return m;
}

// Position and angles are local to the parent. The size goes into the mesh, so the node's scale is
// left alone.
MeshRenderer* Box(const char* name, Transform* parent, Vector3 at, Vector3 size, const std::shared_ptr<Material>& paint,
                  Vector3 euler = Vector3(0.0f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalEulerAngles(euler);
    return go->AddComponent<MeshRenderer>(MeshPrimitives::Box(size), paint);
}

const Color kSteel{0.72f, 0.74f, 0.78f, 1.0f};
const Color kDanger{0.86f, 0.12f, 0.14f, 1.0f};
const Color kFrame{0.96f, 0.96f, 0.98f, 1.0f};

} // namespace

Transform* PlaceholderLooks::Stage() {
    GameObject* camera = GameObject::Create("Main Camera");
    // Just behind the start: the road's near end lies below the bottom of the picture.
    camera->transform().SetPosition({0.0f, 2.8f, -2.4f});
    // Needs the position set first, since the aim is taken from it: 2.6 down over 8.4 forward, a
    // pitch of about 17 degrees.
    camera->transform().LookAt({0.0f, 0.2f, 6.0f});
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 300.0f;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    RenderSettings::SetFogMode(FogMode::Linear);
    // Linear fog is half strength at 43.5 units and full at 75, well before the camera's far plane
    // at 300 cuts anything off.
    RenderSettings::SetFogStartDistance(12.0f);
    RenderSettings::SetFogEndDistance(75.0f);
    RenderSettings::SetShadowDistance(40.0f);

    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0.0f, -0.3f, 100.0f});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>(MeshPrimitives::Plane({300.0f, 500.0f}),
                                                              Paint("Ground", Color(0.55f, 0.68f, 0.45f, 1.0f)));
    ground->AddComponent<BackdropStandIn>()->ground = groundRenderer;
    return &camera->transform();
}

// The width runs between the post centres: centre -0.8 and width 1.6 put the posts at x -1.6 and
// 0.
void PlaceholderLooks::GateFrame(Transform* root, float centreX, float width) {
    auto frame = Paint("Gate Frame", kFrame);
    float h = width * 0.5f;
    Box("Post", root, {centreX - h, 1.0f, 0.0f}, {0.1f, 2.0f, 0.1f}, frame);
    Box("Post", root, {centreX + h, 1.0f, 0.0f}, {0.1f, 2.0f, 0.1f}, frame);
    // The extra 0.1 is half a post's thickness at each end, so the bar ends flush with the posts'
    // outer faces.
    Box("Bar", root, {centreX, 2.0f, 0.0f}, {width + 0.1f, 0.12f, 0.12f}, frame);
    // Slightly behind the picture and caption, so they draw over it.
    GameObject* panel = GameObject::Create("Panel", root);
    panel->transform().SetLocalPosition({centreX, 1.0f, 0.04f});
    // Narrower by one post thickness, the pane just fills the gap between the posts' inner faces.
    auto* glass = panel->AddComponent<MeshRenderer>(MeshPrimitives::Quad({width - 0.1f, 1.9f}),
                                                    Paint("Gate Panel", Color(0.55f, 0.85f, 1.0f, 0.35f)));
    glass->SetShadowCasting(false);
    glass->GetMaterial().SetFloat("_Cull", 0.0f);
}

// The root is the pivot: the fan's blades cross at it, while the axe and flail hang below it at
// negative y and swing when it turns.
void PlaceholderLooks::Obstacle(Transform* root, ObstacleChoice kind) {
    auto steel = Paint("Steel", kSteel), danger = Paint("Danger", kDanger);
    switch (kind) {
    case ObstacleChoice::Saw:
        // A disc seen edge-on from the road: two crossed squares turn it into a star of teeth.
        Box("Saw Disc", root, {0, 0, 0}, {0.8f, 0.8f, 0.06f}, steel, {0, 90, 0});
        Box("Saw Teeth", root, {0, 0, 0}, {0.8f, 0.8f, 0.06f}, danger, {45, 90, 0});
        Box("Saw Stand", root, {0, -0.5f, 0}, {0.12f, 0.8f, 0.12f}, steel);
        break;
    case ObstacleChoice::Fan:
        Box("Fan Blade", root, {0, 0, 0}, {1.4f, 0.14f, 0.05f}, danger, {0, 0, 20});
        // A quarter turn from the first blade (20 + 90), which makes a four-armed cross.
        Box("Fan Blade", root, {0, 0, 0}, {1.4f, 0.14f, 0.05f}, danger, {0, 0, 110});
        Box("Fan Hub", root, {0, 0, 0.05f}, {0.2f, 0.2f, 0.12f}, steel);
        break;
    case ObstacleChoice::Axe:
        Box("Axe Handle", root, {0, -1.0f, 0}, {0.08f, 2.0f, 0.08f}, steel);
        Box("Axe Head", root, {0.15f, -1.9f, 0}, {0.4f, 0.35f, 0.06f}, danger);
        break;
    case ObstacleChoice::Flail:
        Box("Flail Chain", root, {0, -1.0f, 0}, {0.05f, 2.0f, 0.05f}, steel);
        Box("Flail Ball", root, {0, -2.1f, 0}, {0.4f, 0.4f, 0.4f}, danger, {45, 45, 0});
        break;
    // Adds nothing here, because the blades need two separate nodes; Blades builds them.
    case ObstacleChoice::Blade:
    default:
        break;
    }
}

// The one-sided blade stands on its node, from y 0 to 0.9; the two-sided one is centred and
// reaches 0.9 to either side.
void PlaceholderLooks::Blades(Transform* oneSided, Transform* twoSided) {
    auto danger = Paint("Danger", kDanger);
    Box("Blade", oneSided, {0, 0.45f, 0}, {0.08f, 0.9f, 0.5f}, danger);
    Box("Blade", twoSided, {0, 0, 0}, {1.8f, 0.08f, 0.5f}, danger);
}

void PlaceholderLooks::HealPickup(Transform* root) {
    auto green = Paint("Heal", Color(0.2f, 0.88f, 0.35f, 1.0f));
    // Both bars share one centre, depth and material, so their overlap doesn't show.
    Box("Cross", root, {0, 0, 0}, {0.36f, 0.12f, 0.12f}, green);
    Box("Cross", root, {0, 0, 0}, {0.12f, 0.36f, 0.12f}, green);
}

} // namespace content
