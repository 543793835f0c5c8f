#pragma once
// A good player: looks ahead along the road at what the level places, knows the mutant's side and
// how long a toss takes, and taps to take the gates it wants, dodge the obstacles, take pickups when
// a piece is missing, and taps fast in the fight. It reads only what a player could see: the placed
// objects and how they move, the mutant's body and where it is, and how fast the rig rolls.
#include <array>
#include <cstdint>
#include <vector>

#include "apps/chimera-sim/TapPolicy.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class BoxCollider;
class Collider;
class SphereCollider;
} // namespace engine
class Gate;

class SkilledPolicy : public TapPolicy {
public:
    int Taps(double frameTime) override;

    /// A flat shape across the road (world x and y): a rectangle with its centre and two half-axes.
    struct Shape {
        engine::Vector2 centre{0.0f};
        engine::Vector2 halfX{0.0f};
        engine::Vector2 halfY{0.0f};
        /// True when it overlaps the upright box from `low` to `high`.
        bool Touches(engine::Vector2 low, engine::Vector2 high) const;

        /// The shape's half of the separating-axis test, worked out once for the many boxes of a plan.
        struct Prepared {
            /// The box's two axes and the shape's two, of unit length, and how far the shape reaches
            /// along each; an axis too short to tell by is left out.
            std::array<engine::Vector2, 4> axis{};
            std::array<float, 4> reach{};
            std::array<bool, 4> used{};
            engine::Vector2 centre{0.0f};
            /// As Shape::Touches.
            bool Touches(engine::Vector2 low, engine::Vector2 high) const;
        };
        Prepared Prepare() const;
    };

private:
    // How far ahead the player plans, in frames: two seconds, ten metres at cruising speed.
    static constexpr int kHorizon = 120;

    // One trigger volume of the road, watched every frame: what a player learns of its rhythm.
    struct Watched {
        engine::Weak<engine::Collider> collider;
        // The collider as its kind, looked up once: read only while `collider` holds it.
        const engine::BoxCollider* box = nullptr;
        const engine::SphereCollider* sphere = nullptr;
        // When its shape was last worked out (Transform::MoveClock()) and from what dimensions.
        std::uint64_t shapeRead = 0;
        engine::Vector3 sizeRead{0.0f};
        engine::Vector3 centreRead{0.0f};
        /// 0 for something that keeps its shape (or spins in place); else its cycle, in frames.
        int period = 0;
        float z = 0.0f;
        float halfDepth = 0.0f;
        std::vector<Shape> seen;
        enum class Kind { Hazard, Pickup, Gate } kind = Kind::Hazard;
        /// For a gate's side: its gate, and whether it is the second side of a double gate.
        engine::Weak<Gate> gate;
        bool secondSide = false;
    };

    // Something that meets the mutant in a frame ahead: where in a toss it touches it, and its worth.
    struct Meeting {
        /// One bit a side and toss phase (see TossNow).
        std::uint64_t places;
        float value;
    };

    void Watch();
    void Observe();
    int FightTaps(double frameTime);
    bool TossNow(int side);
    /// Injecting at `gate` would hold the mutant on its side into a hazard close behind it.
    bool LocksIntoDanger(const Watched& gate) const;

    std::vector<Watched> _watched;
    // By frame ahead, kept from one plan to the next for its room.
    std::array<std::vector<Meeting>, kHorizon> _byFrame;
    bool _watching = false;
    int _frame = 0;
    double _lastTap = -1.0e9;
    // The mutant's box about its hips, measured at rest.
    engine::Vector2 _bodyLow{-0.35f, -0.6f};
    engine::Vector2 _bodyHigh{0.35f, 0.8f};
};
