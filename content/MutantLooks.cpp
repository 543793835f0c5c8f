/*
 * Loads the mutant's model, refuses a file that lacks a part the rest of the program looks up, and
 * turns it into scene objects. Build checks and instantiates, and BuildRagdoll adds the physics
 * rig to that result. ShowAnimal and ApplyIdlePose then work on an instantiated mutant, finding
 * groups, caps and bones by node name, so renaming a node breaks them. PieceTemplate stands apart:
 * it reads a second model and returns a template that makes one loose piece per call.
 */
#include "content/MutantLooks.h"

#include <string>

#include "content/Ragdoll.h"
#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

namespace content {

using namespace engine;

namespace {

// Depth first, each node before its children in child order. ApplyIdlePose pairs bones with pose
// entries by this order, so changing the walk would put rotations on the wrong bones.
void Collect(Transform* t, std::vector<Transform*>& out) {
    if (t->gameObject().Name().find("mixamorig") != std::string::npos) out.push_back(t);
    for (Transform* c : t->Children()) Collect(c, out);
}

// Hides through the materials and leaves the object active; only alpha changes, so the colour's
// tint survives a hide and a later show.
void Show(Renderer* r, bool shown) {
    for (const auto& m : r->Materials()) {
        Color c = m->GetColor();
        c.a = shown ? 1.0f : 0.0f;
        m->SetColor(c);
        m->SetFloat("_ZWrite", shown ? 1.0f : 0.0f);
    }
    r->SetShadowCasting(shown);
}

} // namespace

namespace {

// Everything the body model, the ragdoll and the fight look up in the mutant's file; an artist's
// replacement without one of them is refused, naming the file and the name.
void Check(const Model& model) {
    // Throws, so the lines after a refusal can index with the node they just looked up.
    auto refuse = [&](const std::string& name, const std::string& what) {
        throw DataError(model.file, name, "the mutant needs " + what);
    };
    for (const char* bone : Ragdoll::BoneNames)
        if (model.FindNode(bone) < 0) refuse(bone, "this bone");
    for (const char* clip : {"Idle", "Uppercut", "Stun", "Head Hit"})
        if (model.FindAnimation(clip) < 0) refuse(clip, "this clip");
    for (const char* animal : MutantLooks::AnimalNames) {
        std::string a = animal;
        if (model.FindNode(a) < 0) refuse(a, "this animal's group of pieces");
        for (const char* piece : MutantLooks::PieceNames) {
            std::string p = piece;
            // Heads and the crab's legs need no up part: "Crab LeftLeg" is skipped, while "Crab
            // LeftArm Up" must exist.
            if (p == "Head" || (a == "Crab" && p.find("Leg") != std::string::npos)) continue;
            int node = model.FindNode(a + " " + p + " Up");
            if (node < 0) refuse(a + " " + p + " Up", "this piece's up part");
            int mesh = model.nodes[static_cast<size_t>(node)].mesh;
            // The part blend shape sits at index 0, or 1 for the crab's arms.
            int index = a == "Crab" ? 1 : 0;
            // The mesh test comes first because a node without a mesh holds a negative index. The
            // crab's arms need at least two blend shapes, the other pieces at least one.
            if (mesh < 0 || model.meshes[static_cast<size_t>(mesh)].mesh->BlendShapeCount() <= index)
                refuse(a + " " + p + " Up", "its part blend shape at index " + std::to_string(index));
        }
    }
}

} // namespace

// The check runs before anything is instantiated, so a refused model leaves no half-built mutant
// under the parent.
GameObject* MutantLooks::Build(Transform* parent) {
    auto model = Model::Load("Models/Mutant");
    Check(*model);
    return model->Instantiate(parent, "Mutant");
}

GameObject* MutantLooks::BuildRagdoll(Transform* parent) {
    GameObject* mutant = Build(parent);
    Ragdoll::Rig(&mutant->transform());
    return mutant;
}

ObjectTemplate MutantLooks::PieceTemplate(int animal, int piece) {
    // An animal or piece number out of range throws here, before the model is read.
    std::string name =
        std::string(AnimalNames.at(static_cast<size_t>(animal))) + " " + PieceNames.at(static_cast<size_t>(piece));
    std::string templateName = name + " PartPf";
    // Read with the mutant, not at its first cut: a cut then reads no file, and a missing piece is
    // told when the level loads.
    auto model = Model::Load("Models/Mutant Pieces");
    int node = model->FindNode(name + " Piece");
    if (node < 0 || model->nodes[static_cast<size_t>(node)].mesh < 0)
        throw DataError(model->file, name + " Piece", "the loose piece's mesh is missing");
    return ObjectTemplate(templateName, [name, model, node](Transform* parent) {
        const Model::MeshEntry& entry =
            model->meshes[static_cast<size_t>(model->nodes[static_cast<size_t>(node)].mesh)];
        GameObject* go = GameObject::Create(name + " Piece", parent);
        auto* r = go->AddComponent<MeshRenderer>(entry.mesh);
        r->SetSharedMaterial(model->materials.at(0));
        const Bounds& b = entry.mesh->GetBounds();
        // Extents are half sizes, hence the doubling. Each axis is at least 0.02, so a flat piece
        // still gets a box with volume: extents of (0.1, 0.005, 0.2) give (0.2, 0.02, 0.4).
        go->AddComponent<BoxCollider>(glm::max(b.extents * 2.0f, Vector3(0.02f)), b.center);
        auto* body = go->AddComponent<RigidBody>(0.5f);
        body->SetAngularDrag(0.5f);
        return go;
    });
}

// Every group is visited, so the previous animal need not be known; a number outside 0..4 hides
// all five. A missing group throws, a missing stump cap is skipped.
void MutantLooks::ShowAnimal(GameObject* mutant, int animal) {
    for (int a = 0; a < AnimalCount; ++a) {
        Transform* group = mutant->transform().Find(AnimalNames[static_cast<size_t>(a)]);
        if (!group)
            throw DataError("Models/Mutant", AnimalNames[static_cast<size_t>(a)], "the animal's group is missing");
        for (Renderer* r : group->gameObject().GetComponentsInChildren<Renderer>(true)) Show(r, a == animal);
    }
    for (const char* piece : PieceNames)
        if (Transform* cap = mutant->transform().FindDeep(std::string(piece) + " Stump"))
            cap->gameObject().SetActive(false);
}

void MutantLooks::ApplyIdlePose(GameObject* mutant) {
    const std::string path = "Models/Mutant Idle Pose";
    nlohmann::json pose = Resources::LoadJson(path);
    std::vector<Transform*> bones = Bones(mutant);
    const auto& positions = pose.at("_recoveryPositions");
    const auto& rotations = pose.at("_recoveryRotations");
    // Checked before any bone moves, so a short file leaves the pose untouched. Surplus entries
    // are ignored.
    if (positions.size() < bones.size() || rotations.size() < bones.size())
        throw DataError(Resources::FileOf(path, ".json").string(), "_recoveryPositions",
                        "holds fewer entries than the mutant has bones");
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i]->SetLocalPosition(
            {positions[i][0].get<float>(), positions[i][1].get<float>(), positions[i][2].get<float>()});
        bones[i]->SetLocalEulerAngles(
            {rotations[i][0].get<float>(), rotations[i][1].get<float>(), rotations[i][2].get<float>()});
    }
}

std::vector<Transform*> MutantLooks::Bones(GameObject* mutant) {
    std::vector<Transform*> out;
    Collect(&mutant->transform(), out);
    return out;
}

} // namespace content
