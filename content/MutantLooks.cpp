#include "content/MutantLooks.h"

#include <string>

#include "engine/core/DataError.h"
#include "engine/core/Euler.h"
#include "engine/core/Resources.h"
#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

namespace content {

using namespace engine;

namespace {

void Collect(Transform* t, std::vector<Transform*>& out) {
    if (t->gameObject().Name().find("mixamorig") != std::string::npos) out.push_back(t);
    for (Transform* c : t->Children()) Collect(c, out);
}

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

GameObject* MutantLooks::Build(Transform* parent) {
    return Model::Load("Models/Mutant")->Instantiate(parent, "Mutant");
}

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
