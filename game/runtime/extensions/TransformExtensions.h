#pragma once
namespace engine {
class Transform;
}

namespace VornTemplate::Extensions {

class TransformExtensions {
public:
    /// Copies placement from `toTransform` to `t`: first, when `setParent`, `t` takes its parent
    /// keeping its world placement; then its local position and rotation (`local`) or its world
    /// rotation and position; then, when `useToScale`, its local scale.
    static void CopyTransform(engine::Transform& t, const engine::Transform& toTransform, bool local, bool useToScale,
                              bool setParent);
};

} // namespace VornTemplate::Extensions
