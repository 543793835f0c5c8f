#pragma once
// The effects' small pictures: a soft puff, a spark, a star, a drop, a plus and a ring, white with
// soft alpha edges (each effect tints them), under Particles/.
#include <filesystem>

class ParticleTextures {
public:
    /// Writes Particles/<Name>.png under `resources`.
    static void Write(const std::filesystem::path& resources);
};
