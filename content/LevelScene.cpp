/*
 * Builds a level's scene from primitive meshes in flat colours. Build asks PlaceholderLayout for
 * the level's values, sets up camera, light, fog and sky, then passes the road length to BuildRoad
 * and each placed object to BuildObject. The road runs along +Z with its surface at y = 0, and
 * both helpers use the same lane width, so objects line up with the painted stripes.
 */
#include "content/LevelScene.h"

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace content {

using namespace engine;

namespace {
std::shared_ptr<Material> Lit(const std::string& name, Color color) {
    auto m = std::make_shared<Material>(name);
    m->SetColor(color);
    return m;
}

// The box is centred on the given point, so one that stands on the road needs y at half its
// height. With a null parent the local position serves as the world position, which pickups and
// obstacles rely on.
GameObject* Box(const std::string& name, Transform* parent, Vector3 localPosition, Vector3 size,
                const std::shared_ptr<Material>& material) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(localPosition);
    go->AddComponent<MeshRenderer>(MeshPrimitives::Box(size), material);
    return go;
}
} // namespace

GameObject* LevelScene::BuildRoad(float length) {
    GameObject* road = GameObject::Create("Road");
    auto surface = Lit("Road", Color(0.32f, 0.33f, 0.37f, 1.0f));
    auto kerb = Lit("Kerb", Color(0.93f, 0.93f, 0.90f, 1.0f));
    auto stripe = Lit("Stripe", Color(0.98f, 0.85f, 0.25f, 1.0f));
    // Three lanes of 2.2 plus a margin of 0.3 on either side make 7.2, so the edges lie at x =
    // -3.6 and 3.6.
    float width = kLaneWidth * 3.0f + 0.6f;
    GameObject* strip = GameObject::Create("Surface", &road->transform());
    // The strip covers z from -10 to length: for 100 the centre is 45 and the size 110. The extra
    // 10 carries the road back under the camera, which Build puts at z = -9.
    strip->transform().SetLocalPosition({0.0f, 0.0f, length * 0.5f - 5.0f});
    strip->AddComponent<MeshRenderer>(MeshPrimitives::Plane({width, length + 10.0f}), surface);
    Box("Kerb Left", &road->transform(), {-width * 0.5f - 0.2f, 0.1f, length * 0.5f - 5.0f}, {0.4f, 0.2f, length + 10.0f}, kerb);
    Box("Kerb Right", &road->transform(), {width * 0.5f + 0.2f, 0.1f, length * 0.5f - 5.0f}, {0.4f, 0.2f, length + 10.0f}, kerb);
    // Stripes lie at x = -1.1 and 1.1, halfway between lane centres, 2.5 long with gaps of 3.5.
    // Their tops stand 0.01 above the surface so that the two don't flicker.
    for (float z = 0.0f; z < length; z += 6.0f)
        for (float x : {-kLaneWidth * 0.5f, kLaneWidth * 0.5f})
            Box("Stripe", &road->transform(), {x, 0.005f, z}, {0.12f, 0.01f, 2.5f}, stripe);
    // The ground beyond the road, under the fog.
    GameObject* ground = GameObject::Create("Ground", &road->transform());
    ground->transform().SetLocalPosition({0.0f, -0.05f, length * 0.5f});
    ground->AddComponent<MeshRenderer>(MeshPrimitives::Plane({400.0f, length + 400.0f}), Lit("Ground", Color(0.42f, 0.62f, 0.36f, 1.0f)));
    return road;
}

GameObject* LevelScene::BuildObject(const PlacedObject& object) {
    float x = static_cast<float>(object.lane) * kLaneWidth;
    switch (object.kind) {
    case PlacedObject::Kind::Gate: {
        GameObject* gate = GameObject::Create("Gate");
        gate->transform().SetPosition({x, 0.0f, object.distance});
        auto frame = Lit("Gate Frame", Color(0.95f, 0.95f, 0.97f, 1.0f));
        // The posts' inner faces are 1.6 apart, exactly the panel's width, and the top bar starts
        // at 2.375, just below the posts' 2.4, which leaves no gap.
        Box("Post Left", &gate->transform(), {-0.9f, 1.2f, 0.0f}, {0.2f, 2.4f, 0.2f}, frame);
        Box("Post Right", &gate->transform(), {0.9f, 1.2f, 0.0f}, {0.2f, 2.4f, 0.2f}, frame);
        Box("Top", &gate->transform(), {0.0f, 2.5f, 0.0f}, {2.0f, 0.25f, 0.25f}, frame);
        // The serum panel: the gate's colour, see-through.
        GameObject* panel = GameObject::Create("Panel", &gate->transform());
        panel->transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
        // Multiplying keeps the object's colour and scales its alpha: an opaque colour ends at
        // 0.45.
        auto glass = Lit("Gate Panel", object.color * Color(1, 1, 1, 0.45f));
        panel->AddComponent<MeshRenderer>(MeshPrimitives::Quad({1.6f, 2.3f}), glass)->SetShadowCasting(false);
        // Culling is off because a quad has one face and would vanish when seen from behind.
        panel->GetComponent<MeshRenderer>()->GetMaterial().SetFloat("_Cull", 0.0f);
        GameObject* label = GameObject::Create("Label", &gate->transform());
        label->transform().SetLocalPosition({0.0f, 3.1f, 0.0f});
        auto* text = label->AddComponent<WorldText>();
        text->SetText("GATE");
        text->SetFontSize(6.0f);
        text->SetColor(object.color);
        return gate;
    }
    case PlacedObject::Kind::Pickup: {
        GameObject* pickup = Box("Heal Pickup", nullptr, {x, 0.6f, object.distance}, {0.6f, 0.6f, 0.6f}, Lit("Heal", object.color));
        pickup->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
        return pickup;
    }
    case PlacedObject::Kind::Obstacle:
    default: {
        GameObject* obstacle = Box("Obstacle", nullptr, {x, 0.75f, object.distance}, {1.6f, 1.5f, 0.5f}, Lit("Obstacle", object.color));
        return obstacle;
    }
    }
}

void LevelScene::Build(int level) {
    PlaceholderLayout layout = PlaceholderLayout::ForLevel(level);

    GameObject* camera = GameObject::Create("Main Camera");
    camera->transform().SetPosition({0.0f, 6.5f, -9.0f});
    camera->transform().SetEulerAngles({22.0f, 0.0f, 0.0f});
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->farClipPlane = 400.0f;
    cam->backgroundColor = layout.horizonColor;

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    RenderSettings::SetFog(layout.fog);
    RenderSettings::SetFogColor(layout.fogColor);
    RenderSettings::SetFogMode(FogMode::Linear);
    // Linear fog leaves things clear up to 30 units, is half strength at 95 and full at 160. With
    // fog on, the far plane at 400 therefore cuts only geometry that has already faded out.
    RenderSettings::SetFogStartDistance(30.0f);
    RenderSettings::SetFogEndDistance(160.0f);
    auto sky = std::make_shared<Material>("Sky", Material::Shader::Sky);
    sky->SetColor("_SkyColor", layout.skyColor);
    sky->SetColor("_HorizonColor", layout.horizonColor);
    // Below the horizon lies fogged ground beyond the far plane: the sky shows it in the fog's colour.
    sky->SetColor("_GroundColor", layout.fog ? layout.fogColor : layout.groundColor);
    RenderSettings::SetSkybox(sky);

    BuildRoad(layout.roadLength);
    for (const PlacedObject& object : layout.objects) BuildObject(object);
}

} // namespace content
