/*
 * Converts a rotation to Euler angles and takes one full turn off each angle above 180, leaving
 * the others unchanged.
 */
#include "game/runtime/extensions/QuaternionExtensions.h"

#include "engine/core/Euler.h"

namespace VornTemplate::Extensions {

engine::Vector3 QuaternionExtensions::ClampEuler(engine::Quaternion rot, bool /*setEuler*/) {
    engine::Vector3 e = engine::QuaternionToEuler(rot);
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180.0f) e[i] -= 360.0f;
    return e;
}

} // namespace VornTemplate::Extensions
