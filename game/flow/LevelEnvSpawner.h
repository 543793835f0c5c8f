#pragma once
// Dresses the scene for the level at its start step: shows the backdrop the level data names (every
// backdrop already stands in the scene), tints it with the level's environment colour, switches the
// distance fog on or off and sets the fog colour and the sky. Nothing is created.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/levels/LevelInfo.h"

namespace engine {
class GameObject;
class Material;
} // namespace engine

class LevelEnvSpawner : public engine::Component {
public:
    /// One backdrop of the scene and the kind it stands for.
    struct EnvironmentInfo {
        BackgroundEnv backgroundEnv = BackgroundEnv::None;
        /// The backdrop: an object with renderers below it.
        engine::GameObject* myObj = nullptr;
    };

    /// One row per backdrop; the first row of a kind is the one shown. A row without its object is a
    /// set-up error.
    std::vector<EnvironmentInfo> environmentInfos;
    /// The sky materials the level data may name, found by their material's name.
    std::vector<std::shared_ptr<engine::Material>> skyboxMaterials;

    void Start() override;

private:
    void ShowBackdrop(const LevelInfo& level);
    void SetSky(const LevelInfo& level);
};
