#pragma once
// The sky materials the level data names ("Skies/DesertNoon", "Skies/CityDusk", "Skies/ClearDay"),
// as gradients of zenith, horizon and ground colours.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace content {

class SkyMaterials {
public:
    /// A fresh sky material of that name; an unknown name logs a line and gives the clear day.
    static std::shared_ptr<engine::Material> Load(const std::string& name);
    /// The name of every sky there is.
    static std::vector<std::string> Names();
};

} // namespace content
