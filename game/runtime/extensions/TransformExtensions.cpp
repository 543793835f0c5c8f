/*
 * Copies parent, placement and scale from one transform to another, each part picked by a flag.
 */
#include "game/runtime/extensions/TransformExtensions.h"

#include "engine/core/Transform.h"

namespace VornTemplate::Extensions {

void TransformExtensions::CopyTransform(engine::Transform& t, const engine::Transform& toTransform, bool local,
                                        bool useToScale, bool setParent) {
    // The parent changes first because the local values written below are relative to it; doing it
    // later would leave them measured against the old parent.
    if (setParent) t.SetParent(toTransform.Parent(), true);
    if (local) {
        t.SetLocalPosition(toTransform.LocalPosition());
        t.SetLocalRotation(toTransform.LocalRotation());
    } else {
        t.SetRotation(toTransform.Rotation());
        t.SetPosition(toTransform.Position());
    }
    if (useToScale) t.SetLocalScale(toTransform.LocalScale());
}

} // namespace VornTemplate::Extensions
