#pragma once
// The props: the throwers' bed, the gates with their syringes, the heal pickup, the obstacles, the
// arena and the backdrops, each a glTF binary under Models/.
#include <filesystem>

class PropModels {
public:
    /// Writes every prop's model under `resources`/Models.
    static void Write(const std::filesystem::path& resources);
};
