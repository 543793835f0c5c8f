// models: builds every shipped model and its data.
//   models RESOURCES_DIR
// Writes under RESOURCES_DIR/Models: the mutant with its clips, controller, idle pose and loose
// pieces; the throwers' bed, the gates and syringes, the heal pickup, the obstacles, the arena and
// the backdrops; and under RESOURCES_DIR/Particles the effects' pictures. The same program always
// writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/models/MutantModel.h"
#include "tools/models/ParticleTextures.h"
#include "tools/models/PropModels.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: models RESOURCES_DIR\n");
        return 2;
    }
    try {
        std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out / "Models");
        MutantModel::Write(out);
        PropModels::Write(out);
        ParticleTextures::Write(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "models: %s\n", e.what());
        return 1;
    }
    return 0;
}
