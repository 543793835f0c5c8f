/*
 * Static access to the current engine's physics settings. Each call goes through Module(), which
 * adds the physics module if the engine has none yet.
 */
#include "engine/physics/Physics.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsModule& Module() { return PhysicsModule::Of(Engine::Current()); }

int LayerNamed(std::string_view name) {
    int layer = Layers::NameToLayer(name);
    // Rejecting the negative result here gives an error with the name in it, not just a bad
    // number.
    if (layer < 0) throw std::invalid_argument("no layer named \"" + std::string(name) + "\"");
    return layer;
}
} // namespace

Vector3 Physics::Gravity() { return Module().settings.gravity; }

void Physics::SetGravity(Vector3 gravity) {
    PhysicsModule& m = Module();
    m.settings.gravity = gravity;
    // The running Bullet world holds its own gravity, so storing the setting alone would not reach
    // it.
    m.World().SetGravity(gravity);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !Module().settings.LayersCollide(a, b); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are 0..31");
    auto& matrix = Module().settings.layerMatrix;
    // Both rows must change to keep the matrix symmetric: ignoring layers 3 and 5 clears bit 5 of
    // row 3 and bit 3 of row 5.
    auto set = [&](int x, int y) {
        auto& row = matrix[static_cast<std::size_t>(x)];
        row = ignore ? row & ~(1u << y) : row | (1u << y);
    };
    set(a, b);
    set(b, a);
}

void Physics::IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore) {
    IgnoreLayerCollision(LayerNamed(a), LayerNamed(b), ignore);
}

} // namespace engine
