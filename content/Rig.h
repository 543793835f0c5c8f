#pragma once
// The thrower rig the path follower carries along the road: the two beds over the lanes with their
// landing points, the player's mutant resting on the left one, the main camera behind them, the
// landing smoke, and the Shuffler that plays them.
namespace engine {
class BezierPath;
class PathFollower;
class Transform;
} // namespace engine

class Mutant;
class Shuffler;

namespace content {

/// What the scene wires to, as BuildRig made it.
struct Rig {
    Shuffler* shuffler = nullptr;
    /// The player's mutant, resting on the left bed.
    Mutant* player = nullptr;
};

/// Builds the rig on `path`'s start, with `camera` (the main camera's node) moved onto it, behind and
/// above the beds. Its path follower stays off until play starts: enable it then.
Rig BuildRig(engine::Transform* camera, engine::BezierPath* path);

} // namespace content
