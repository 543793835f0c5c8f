#pragma once
// The main camera's CameraManager and its named places.
namespace engine {
class Transform;
}

namespace content {

/// Adds CameraManager to the main camera `camera`, with the default length and ease of its moves
/// and a node for each place: Start (where the camera stands at the load, with its lens, a sibling of
/// the camera so that local moves land on it) and Fight (overlooking the arena; returned so that the
/// arena can take it under its own node, and set its lens, when it is built).
engine::Transform* AddCameraManager(engine::Transform* camera);

} // namespace content
