#pragma once
#include "engine/core/Math.h"

namespace VornTemplate::Extensions {

class QuaternionExtensions {
public:
    /// The Euler angles of `rot` in degrees, each folded into (-180, 180] (270 gives -90, 180 stays).
    /// `setEuler` changes nothing in the result.
    static engine::Vector3 ClampEuler(engine::Quaternion rot, bool setEuler = false);
};

} // namespace VornTemplate::Extensions
