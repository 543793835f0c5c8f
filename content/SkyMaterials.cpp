#include "content/SkyMaterials.h"

#include "engine/core/Log.h"

namespace content {

namespace {
struct Sky {
    const char* name;
    engine::Color zenith, horizon, ground;
};
// Below the horizon the sky shows where the ground ends: in the colour the ground fades to there,
// the fog of the levels that use the sky (the clear day's levels have no fog, and a green ground).
const Sky kSkies[] = {
    {"Skies/ClearDay", {0.24f, 0.52f, 0.93f, 1}, {0.80f, 0.89f, 0.98f, 1}, {0.55f, 0.68f, 0.45f, 1}},
    {"Skies/DesertNoon", {0.30f, 0.55f, 0.88f, 1}, {0.98f, 0.86f, 0.66f, 1}, {0.93f, 0.78f, 0.55f, 1}},
    {"Skies/CityDusk", {0.22f, 0.20f, 0.45f, 1}, {0.96f, 0.62f, 0.46f, 1}, {0.55f, 0.58f, 0.72f, 1}},
};
} // namespace

std::shared_ptr<engine::Material> SkyMaterials::Load(const std::string& name) {
    const Sky* sky = &kSkies[0];
    bool found = false;
    for (const Sky& s : kSkies)
        if (name == s.name) sky = &s, found = true;
    if (!found) engine::Log::Write("sky material \"" + name + "\" is missing; showing " + sky->name);
    auto m = std::make_shared<engine::Material>(sky->name, engine::Material::Shader::Sky);
    m->SetColor("_SkyColor", sky->zenith);
    m->SetColor("_HorizonColor", sky->horizon);
    m->SetColor("_GroundColor", sky->ground);
    return m;
}

std::vector<std::string> SkyMaterials::Names() {
    std::vector<std::string> names;
    for (const Sky& s : kSkies) names.emplace_back(s.name);
    return names;
}

} // namespace content
