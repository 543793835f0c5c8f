#include "engine/render/RenderModule.h"

#include "engine/particles/ParticlesModule.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MeshHolder.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
/// The drawn kind of a renderer, beside the holders' kinds.
constexpr int kRendererKind = 100;
constexpr int kHolderKind = 101;
/// How far behind the shadowed slice casters are still caught, world units.
constexpr float kShadowCasterReach = 80.0f;

/// The light's view-projection around the camera's view volume up to `distance`, snapped to whole
/// shadow-map texels so shadows do not shimmer as the camera moves.
Matrix4 ShadowVolume(const Camera& camera, Vector3 lightDirection, float distance) {
    float nearD = camera.nearClipPlane, farD = std::min(camera.farClipPlane, distance);
    float t = std::tan(glm::radians(camera.DrawnFieldOfView()) * 0.5f);
    Matrix4 toWorld = glm::inverse(camera.WorldToCameraMatrix());
    Vector3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[k++] = Vector3(toWorld * Vector4(sx * d * t * camera.Aspect(), sy * d * t, d, 1.0f));
    Vector3 centre(0.0f);
    for (const Vector3& c : corners) centre += c / 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);
    Vector3 up = std::abs(lightDirection.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 lightView = glm::lookAtLH(Vector3(0.0f), lightDirection, up);
    Vector3 c = Vector3(lightView * Vector4(centre, 1.0f));
    float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    Matrix4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                         c.z - radius - kShadowCasterReach, c.z + radius);
    return projection * lightView;
}

/// Sorts `items` by `key`, equal keys in their order: a stable sort on buffers kept between
/// frames, so a steady frame allocates nothing (std::stable_sort takes a fresh buffer every call).
template <class Item, class Key>
void SortStably(std::vector<Item>& items, std::vector<Item>& scratch,
                std::vector<std::pair<float, std::uint32_t>>& keys, Key key) {
    keys.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        float k = key(items[i]);
        keys.emplace_back(std::isnan(k) ? 0.0f : k, static_cast<std::uint32_t>(i)); // NaN would break the order
    }
    std::sort(keys.begin(), keys.end());
    scratch.clear();
    for (const auto& k : keys) scratch.push_back(items[k.second]);
    items.swap(scratch);
}
/// The subject `t` belongs to: 1 + the index of the first root it lies at or under; 0 for none.
std::uint8_t SubjectOf(const Transform& t, const std::array<Weak<GameObject>, kViewSubjects>& roots) {
    for (const Transform* at = &t; at; at = at->Parent())
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].Get() == &at->gameObject()) return static_cast<std::uint8_t>(i + 1);
    return 0;
}
} // namespace

void RenderModule::SetViewSubject(int index, GameObject* root) {
    _viewSubjects.at(static_cast<std::size_t>(index)) = root;
    _measuring = false;
    for (const auto& s : _viewSubjects) _measuring = _measuring || s.Get() != nullptr;
}

void RenderModule::SetForeground(GameObject* root) { _foreground = root; }

void RenderModule::SetSightFocus(GameObject* focus, float radius) {
    _sightFocus = focus;
    _sightRadius = radius;
}

RenderModule::RenderModule(std::unique_ptr<RenderBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullRenderer>()) {
    // Room for the busiest frame's draws (a level keeps within 150) and their copies' placements, so
    // that a steady frame never grows the lists when a pose splits copies that shared a draw or the
    // road ahead brings more copies into view.
    for (auto* list : {&_frame.opaque, &_frame.transparent, &_frame.shadowCasters}) list->reserve(256);
    _frame.foreground.reserve(64);
    _frame.beneath.reserve(64);
    _frame.instances.reserve(1024);
}

RenderModule::~RenderModule() = default;

RenderModule* RenderModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<RenderModule>() : nullptr;
}

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderer>();
}

const RenderFrame& RenderModule::Prepare() {
    Engine& engine = Engine::Current();
    _frame.Clear();
    _culled = 0;
    _frame.width = std::max(1, Screen::Width());
    _frame.height = std::max(1, Screen::Height());
    _frame.fog = settings.fog;
    _frame.ambient = settings.ambientLight;
    try {
        UIDrawList::Build(_frame.ui);
    } catch (const std::exception& e) {
        // An interface that cannot be laid out (its font missing) is left out; the scene still draws.
        _frame.ui.clear();
        if (_interfaceError != e.what()) Log::Write(std::string("interface not drawn: ") + e.what());
        _interfaceError = e.what();
    }
    Camera* camera = Camera::Main();
    if (!camera) return _frame;

    _frame.view = camera->WorldToCameraMatrix();
    _frame.projection = camera->ProjectionMatrix();
    _frame.cameraPosition = camera->transform().Position();
    if (GameObject* focus = _sightFocus.Get()) _frame.sightFocus = Vector4(focus->transform().Position(), _sightRadius);
    if (ParticlesModule* particles = engine.GetModule<ParticlesModule>()) {
        particles->CollectBillboards(_frame.billboards);
        const Vector3 eye = _frame.cameraPosition;
        SortStably(_frame.billboards, _billboardScratch, _sortKeys,
                   [&](const Billboard& b) { return -glm::distance(b.position, eye); });
        // With no subject to draw them beneath, they keep their place among the others.
        if (_foreground.Get()) PutBeneathFirst();
    }
    _frame.clearColor = camera->backgroundColor;
    if (settings.skybox && settings.skybox->GetShader() == Material::Shader::Sky) _frame.sky = settings.skybox.get();
    const auto planes = ViewVolume::PlanesOf(_frame.projection * _frame.view);
    const GameObject* foreground =
        _frame.beneathForeground > 0 || Renderer::BeneathCount() > 0 ? _foreground.Get() : nullptr;

    std::array<Plane, 6> lightPlanes{};
    if (Light* light = Light::Main()) {
        _frame.hasLight = true;
        _frame.lightDirection = Normalized(light->transform().Forward());
        if (_frame.lightDirection == Vector3(0.0f)) _frame.lightDirection = Vector3(0, -1, 0);
        _frame.lightColor = light->color;
        _frame.lightIntensity = light->intensity;
        _frame.shadows = light->shadows && settings.shadowDistance > 0.0f && light->shadowStrength > 0.0f;
        _frame.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
        if (_frame.shadows) {
            _frame.lightViewProjection = ShadowVolume(*camera, _frame.lightDirection, settings.shadowDistance);
            lightPlanes = ViewVolume::PlanesOf(_frame.lightViewProjection);
        }
    }

    // Renderers and holders in hierarchy order, sorted into their kinds once per change of the scene.
    const auto& drawn = engine.scene->Gather([](Component& c) {
        return dynamic_cast<Renderer*>(&c) ? kRendererKind : dynamic_cast<MeshHolder*>(&c) ? kHolderKind : -1;
    });
    for (const Scene::Gathered& g : drawn) {
        if (!g.component->IsAwake()) continue;
        if (g.kind != kRendererKind) {
            _holders.Collect(*static_cast<MeshHolder*>(g.component), _frame, planes,
                             _frame.shadows ? &lightPlanes : nullptr, _culled);
            continue;
        }
        auto* renderer = static_cast<Renderer*>(g.component);
        renderer->viewMask = _measuring ? SubjectOf(renderer->transform(), _viewSubjects) : 0;
        Bounds bounds = renderer->GetBounds();
        // A measured subject is drawn off the screen too, so that its share on the screen can be told.
        bool visible = renderer->viewMask != 0 || ViewVolume::TestPlanesAABB(planes, bounds);
        bool casts = _frame.shadows && renderer->ShadowCasting() && ViewVolume::TestPlanesAABB(lightPlanes, bounds);
        if (!visible && !casts) {
            ++_culled;
            continue;
        }
        std::vector<DrawItem>* list = nullptr;
        if (foreground && renderer->BeneathForeground()) list = &_frame.beneath;
        else if (foreground && renderer->transform().IsChildOf(&foreground->transform())) list = &_frame.foreground;
        if (list) {
            // Its opaque draws take their turn beneath the foreground, or after what is beneath it.
            const std::size_t first = _frame.opaque.size();
            renderer->CollectDraws(_frame, visible, casts);
            list->insert(list->end(), _frame.opaque.begin() + static_cast<std::ptrdiff_t>(first), _frame.opaque.end());
            _frame.opaque.resize(first);
            continue;
        }
        renderer->CollectDraws(_frame, visible, casts);
    }
    if (engine.time.frameCount % 120 == 0) _holders.Prune();
    // Opaque near to far (less overdraw); blended far to near, so each shows what lies behind it.
    SortStably(_frame.opaque, _drawScratch, _sortKeys, [](const DrawItem& d) { return d.depth; });
    _batcher.Merge(_frame.opaque, _frame.instances);
    SortStably(_frame.transparent, _drawScratch, _sortKeys, [](const DrawItem& d) { return -d.depth; });
    return _frame;
}

void RenderModule::PutBeneathFirst() {
    // A stable partition into the kept buffer (std::stable_partition may allocate).
    auto& items = _frame.billboards;
    _billboardScratch.clear();
    for (const Billboard& b : items)
        if (b.beneathForeground) _billboardScratch.push_back(b);
    _frame.beneathForeground = _billboardScratch.size();
    if (_frame.beneathForeground == 0) return;
    for (const Billboard& b : items)
        if (!b.beneathForeground) _billboardScratch.push_back(b);
    items.swap(_billboardScratch);
}

void RenderModule::Render() {
    if (_paused) return;
    Prepare();
    _backend->Submit(_frame);
}

} // namespace engine
