#include "content/Gallery.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/EffectLooks.h"
#include "content/MutantLooks.h"
#include "content/MutantTemplates.h"
#include "content/TransformationStill.h"
#include "engine/core/Core.h"
#include "engine/core/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/WorldText.h"

namespace content {

using namespace engine;

namespace {

constexpr float kCell = 2.0f;
constexpr float kRow = kCell + 0.35f; // a cell and its label

struct Exhibit {
    std::string label;
    GameObject* object;
    bool effect = false;
    bool mutant = false;
    /// The cells from this one on that share its row (a transformation's four moments).
    int keepTogether = 1;
};

constexpr float kMutantHeight = 1.25f; // the tallest head's top, horn included, with a little room

// The world box around everything the object draws.
Bounds BoundsOf(GameObject* object) {
    Bounds all;
    bool any = false;
    for (Renderer* r : object->GetComponentsInChildren<Renderer>()) {
        // Cut hides a piece by setting its colour's alpha to 0, so such renderers are left out;
        // otherwise a missing limb would still shift the exhibit in its cell.
        if (r->SharedMaterial() && !r->Materials().empty() && r->Materials().front()->GetColor().a <= 0.0f) continue;
        Bounds b = r->GetBounds();
        if (!any) all = b, any = true;
        else all.Encapsulate(b);
    }
    return all;
}

// Scales and moves the exhibit so it stands on its cell's floor and fits the cell; `height` > 0
// gives every exhibit of that height the same scale, so the mutants compare.
void Place(GameObject* object, Vector3 cellFloor, float height = 0.0f) {
    // Measured before anything changes: the scale and the offset below both refer to the object's
    // present size and position.
    Bounds b = BoundsOf(object);
    Vector3 size = b.extents * 2.0f;
    // Depth counts for only 0.6 of its length, and 0.001 keeps the division below valid when
    // nothing is drawn. A mutant passes 1.25 instead, so its scale is 1.6 / 1.25 = 1.28 whatever
    // its pose.
    float biggest = height > 0.0f ? height : std::max({size.x, size.y, size.z * 0.6f, 0.001f});
    float scale = (kCell * 0.8f) / biggest;
    Transform& t = object->transform();
    t.SetLocalScale(t.LocalScale() * scale);
    // Offset from the pivot to the middle of the box's underside, after scaling. With the pivot at
    // height 0, box centre 0.5, half height 1 and scale 1.28 it is -0.64, so the pivot ends 0.64
    // above the cell floor.
    Vector3 bottom = (b.center - Vector3(0.0f, b.extents.y, 0.0f) - t.Position()) * scale;
    t.SetPosition(cellFloor - bottom);
}

// Poses the mutant's bones as `clip` holds them at `seconds` (keys blended linearly), so a clip's
// telling moment can be judged without an animator.
void PoseAt(GameObject* mutant, const Model& model, const std::string& clipName, float seconds) {
    // An unknown clip leaves the mutant in the pose it already has.
    int index = model.FindAnimation(clipName);
    if (index < 0) return;
    for (const Model::Channel& c : model.animations[static_cast<size_t>(index)].channels) {
        Transform* bone = mutant->transform().FindDeep(model.nodes[static_cast<size_t>(c.node)].name);
        if (!bone || c.times.empty()) continue;
        // Finds the last key at or before `seconds`. For keys at 0, 0.2 and 0.4 and a time of 0.3,
        // k ends at 1 and f below is 0.5.
        size_t k = 0;
        while (k + 1 < c.times.size() && c.times[k + 1] <= seconds) ++k;
        size_t next = std::min(k + 1, c.times.size() - 1);
        // Past the last key `next` equals k, and f is set to 0 without dividing by a zero
        // interval. The clamp holds the first key for times before it.
        float f = next == k ? 0.0f : std::clamp((seconds - c.times[k]) / (c.times[next] - c.times[k]), 0.0f, 1.0f);
        // Only rotation and translation are applied; a channel of another kind keeps the bone's
        // earlier value.
        if (c.path == Model::Channel::Path::Rotation) {
            auto key = [&](size_t i) {
                // The values hold x, y, z, w, while the constructor takes w first.
                return Quaternion(c.values[i * 4 + 3], c.values[i * 4], c.values[i * 4 + 1], c.values[i * 4 + 2]);
            };
            bone->SetLocalRotation(glm::normalize(glm::slerp(key(k), key(next), f)));
        } else if (c.path == Model::Channel::Path::Translation) {
            auto key = [&](size_t i) { return Vector3(c.values[i * 3], c.values[i * 3 + 1], c.values[i * 3 + 2]); };
            bone->SetLocalPosition(glm::mix(key(k), key(next), f));
        }
    }
}

// Shows a piece as cut: its down part hidden, its up part shrunk to the stump, the stump cap shown.
void Cut(GameObject* mutant, const std::string& animal, const std::string& piece) {
    // Made transparent rather than switched off; BoundsOf relies on this alpha to ignore the
    // piece.
    if (Transform* down = mutant->transform().FindDeep(animal + " " + piece + " Down"))
        for (const auto& m : down->gameObject().GetComponent<Renderer>()->Materials()) m->SetColor(Color(1, 1, 1, 0));
    if (Transform* up = mutant->transform().FindDeep(animal + " " + piece + " Up")) {
        auto* r = up->gameObject().GetComponent<SkinnedMeshRenderer>();
        r->SetBlendShapeWeight(r->SharedMesh()->GetBlendShapeIndex("Stump"), 100.0f);
    }
    // The cap is looked up by piece alone, without the animal's name that the Up and Down parts
    // carry.
    if (Transform* cap = mutant->transform().FindDeep(piece + " Stump")) cap->gameObject().SetActive(true);
}

// The cells of `exhibits` laid out `columns` across (an empty exhibit ends its row): each one's
// column and row, and the number of rows.
struct Grid {
    std::vector<std::pair<int, int>> cells;
    int rows = 0;
};
Grid LayOut(const std::vector<Exhibit>& exhibits, int columns) {
    Grid grid;
    int column = 0, row = 0;
    for (const Exhibit& e : exhibits) {
        if (!e.object) {
            if (column > 0) column = 0, ++row;
            grid.cells.push_back({-1, -1});
            continue;
        }
        if (column + std::min(e.keepTogether, columns) > columns) column = 0, ++row;
        grid.cells.push_back({column++, row});
    }
    grid.rows = row + (column > 0 ? 1 : 0);
    return grid;
}

// Steps the particle systems of an effect by `frames` frames of 1/60 s, from their start.
void Bloom(GameObject* effect, int frames) {
    for (ParticleSystem* p : effect->GetComponentsInChildren<ParticleSystem>()) {
        p->Play(false);
        for (int step = 0; step < frames; ++step) p->Simulate(1.0f / 60.0f);
    }
}

// The frame of an effect's fullest bloom: the middle of the frames in which the most of its particles
// are out, as a throwaway copy plays it (its particles grow as they fly, and fade towards their end).
int BloomFrame(const char* name) {
    GameObject* probe = Instantiate(EffectLooks::Template(name), Vector3(0.0f), IdentityRotation());
    std::vector<ParticleSystem*> systems = probe->GetComponentsInChildren<ParticleSystem>();
    for (ParticleSystem* p : systems) p->Play(false);
    int most = 0, first = 1, last = 1;
    for (int frame = 1; frame <= 180; ++frame) {
        int count = 0;
        for (ParticleSystem* p : systems) {
            p->Simulate(1.0f / 60.0f);
            count += p->ParticleCount();
        }
        if (count > most) most = count, first = last = frame;
        else if (count == most && last == frame - 1) last = frame;
    }
    probe->SetActive(false);
    Destroy(probe);
    return (first + last) / 2;
}

} // namespace

void Gallery::Build() {
    std::vector<Exhibit> exhibits;
    for (int a = 0; a < MutantLooks::AnimalCount; ++a) {
        GameObject* mutant = MutantLooks::Build(nullptr);
        MutantLooks::ShowAnimal(mutant, a);
        MutantLooks::ApplyIdlePose(mutant);
        exhibits.push_back({MutantLooks::AnimalNames[static_cast<size_t>(a)], mutant, false, true});
    }
    // The fight's moves at their moments of impact, and two pieces cut to show the stumps.
    auto mutantModel = Model::Load("Models/Mutant");
    const std::pair<const char*, float> moments[] = {
        {"Arms Left Punch", 0.27f}, {"Head Butt", 0.36f}, {"Legs Right Kick", 0.3f},
        {"Uppercut", 0.45f},        {"Stun", 0.3f},       {"Head Hit", 0.1f}};
    int shown = 0;
    for (const auto& [clip, at] : moments) {
        GameObject* mutant = MutantLooks::Build(nullptr);
        int animal = shown++ % (MutantLooks::AnimalCount - 1);
        MutantLooks::ShowAnimal(mutant, animal);
        MutantLooks::ApplyIdlePose(mutant);
        PoseAt(mutant, *mutantModel, clip, at);
        exhibits.push_back({clip, mutant, false, true});
    }
    for (const char* animal : {"Eagle", "Shark", "Human"}) {
        GameObject* mutant = MutantLooks::Build(nullptr);
        int index = 0;
        while (std::string(MutantLooks::AnimalNames[static_cast<size_t>(index)]) != animal) ++index;
        MutantLooks::ShowAnimal(mutant, index);
        MutantLooks::ApplyIdlePose(mutant);
        Cut(mutant, animal, "LeftArm");
        Cut(mutant, animal, "RightLeg");
        exhibits.push_back({std::string(animal) + " cut", mutant, false, true});
    }
    // One transformation of the arms from Human into each animal, a row each, at 0, 1/3, 2/3 and
    // the whole of the transformation's blend.
    exhibits.push_back({"", nullptr}); // the next row
    for (int a = 0; a < MutantLooks::AnimalCount - 1; ++a) {
        const char* fractions[] = {"0", "1/3", "2/3", "1"};
        for (int f = 0; f < 4; ++f) {
            GameObject* mutant = Instantiate(MutantTemplate(), Vector3(0.0f), IdentityRotation());
            MutantLooks::ShowAnimal(mutant, static_cast<int>(MutantAnimals::Human));
            MutantLooks::ApplyIdlePose(mutant);
            auto* still = mutant->AddComponent<TransformationStill>();
            still->animal = static_cast<MutantAnimals>(a);
            still->fraction = static_cast<float>(f) / 3.0f;
            exhibits.push_back({std::string(MutantLooks::AnimalNames[static_cast<size_t>(a)]) + " arms " + fractions[f],
                                mutant, false, true, f == 0 ? 4 : 1});
        }
    }
    exhibits.push_back({"", nullptr}); // the next row
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Models"))
        if (entry.path().extension() == ".glb" && entry.path().stem() != "Mutant") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto model = Model::Load("Models/" + file.stem().string());
        GameObject* object = model->Instantiate();
        // A file of many loose parts (the cut pieces) shows them side by side.
        const auto& parts = object->transform().Children();
        if (parts.size() > 6) {
            int across = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(parts.size()))));
            for (size_t p = 0; p < parts.size(); ++p)
                parts[p]->SetLocalPosition({static_cast<float>(static_cast<int>(p) % across) * 0.45f,
                                            static_cast<float>(static_cast<int>(p) / across) * 0.45f, 0.0f});
        }
        // The syringe as a gate shows it: its serum tinted with the animal's colour.
        if (file.stem() == "Syringe")
            if (Transform* serum = object->transform().FindDeep("Syringe Serum"))
                serum->gameObject().GetComponent<Renderer>()->GetMaterial().SetColor(Color(0.25f, 0.6f, 1.0f, 1.0f));
        exhibits.push_back({file.stem().string(), object});
    }

    // The effects on a row of their own.
    exhibits.push_back({"", nullptr});
    for (const char* name : EffectLooks::Names) {
        GameObject* effect = Instantiate(EffectLooks::Template(name), Vector3(0.0f), IdentityRotation());
        exhibits.push_back({name, effect, true});
    }

    GameObject* camera = GameObject::Create("Main Camera");
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 30.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200.0f;
    cam->backgroundColor = Color(0.72f, 0.84f, 0.95f, 1.0f);
    const float aspect = cam->Aspect();
    // As many columns as make the exhibits largest on this sheet: a wide sheet takes more across.
    auto fitOf = [&](int columns, int rows) {
        return std::max(static_cast<float>(rows) * kRow * 0.55f, static_cast<float>(columns) * kCell * 0.55f / aspect);
    };
    int columns = 4;
    for (int c = 5; c <= 12; ++c)
        if (fitOf(c, LayOut(exhibits, c).rows) < fitOf(columns, LayOut(exhibits, columns).rows)) columns = c;
    const Grid grid = LayOut(exhibits, columns);
    const int rows = grid.rows;

    for (size_t i = 0; i < exhibits.size(); ++i) {
        if (!exhibits[i].object) continue;
        auto [column, row] = grid.cells[i];
        // The camera looks down -z, so +x is on the picture's left.
        Vector3 floor((static_cast<float>(columns - 1) * 0.5f - static_cast<float>(column)) * kCell,
                      static_cast<float>(rows - 1 - row) * kRow, 0.0f);
        // A quarter turn of a quarter shows each model's depth as well as its front.
        if (exhibits[i].effect) {
            exhibits[i].object->transform().SetPosition(floor + Vector3(0.0f, 0.45f, 0.0f));
            exhibits[i].object->transform().SetRotation(glm::angleAxis(glm::radians(-90.0f), Vector3(1, 0, 0)));
            Bloom(exhibits[i].object, BloomFrame(exhibits[i].label.c_str()));
        } else {
            exhibits[i].object->transform().SetRotation(glm::angleAxis(glm::radians(-25.0f), Vector3(0, 1, 0)));
            Place(exhibits[i].object, floor, exhibits[i].mutant ? kMutantHeight : 0.0f);
        }
        GameObject* label = GameObject::Create(exhibits[i].label + " Label");
        label->transform().SetPosition(floor + Vector3(0.0f, -0.2f, kCell * 0.41f));
        label->transform().SetEulerAngles({0.0f, 180.0f, 0.0f}); // read from the camera's side
        auto* text = label->AddComponent<WorldText>();
        text->SetText(exhibits[i].label);
        text->SetFontSize(2.6f);
        text->SetColor(Color(0.1f, 0.1f, 0.15f, 1.0f));
        GameObject* shelf = GameObject::Create("Shelf");
        shelf->transform().SetPosition(floor + Vector3(0.0f, -0.04f, 0.0f));
        shelf
            ->AddComponent<MeshRenderer>(MeshPrimitives::Box({kCell * 0.95f, 0.08f, kCell * 0.8f}),
                                         std::make_shared<Material>("Shelf"))
            ->GetMaterial()
            .SetColor(Color(0.93f, 0.9f, 0.84f, 1.0f));
    }

    const float height = static_cast<float>(rows) * kRow;
    const float fit = fitOf(columns, rows);
    float distance = fit / std::tan(glm::radians(cam->fieldOfView * 0.5f));
    Vector3 centre(0.0f, height * 0.5f - 0.5f, 0.0f);
    camera->transform().SetPosition(centre + Vector3(0.0f, distance * 0.18f, distance));
    camera->transform().LookAt(centre);

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({40.0f, 150.0f, 0.0f});
    sun->AddComponent<Light>();
    RenderSettings::SetFog(false);
    RenderSettings::SetAmbientLight(Color(0.45f, 0.48f, 0.55f, 1.0f));
    RenderSettings::SetShadowDistance(distance * 2.0f);
}

int Gallery::Register() {
    return SceneManager::Register(galleryName, [] { Build(); });
}

} // namespace content
