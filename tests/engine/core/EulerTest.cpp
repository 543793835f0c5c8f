// The Euler convention: degrees, z then x then y; read back each angle lies in [0, 360).
#include <gtest/gtest.h>

#include "engine/core/Euler.h"

using namespace engine;

namespace {

float AngleBetween(Quaternion a, Quaternion b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::fmin(1.0f, d)));
}

TEST(EulerTest, RoundTripsRotations) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {-20, 190, 270}, {89, 10, 5}, {45, 359, 181}, {-89.5f, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = EulerToQuaternion(e);
        Vector3 back = QuaternionToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(AngleBetween(EulerToQuaternion(back), q), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(EulerTest, AppliesZThenXThenY) {
    // z first: +x turns to +y; x next: +y turns to +z; y last: +z turns to +x.
    Vector3 v = EulerToQuaternion({90, 90, 90}) * Vector3(1, 0, 0);
    EXPECT_NEAR(glm::distance(v, Vector3(1, 0, 0)), 0.0f, 1e-5f);
    Vector3 w = EulerToQuaternion({0, 0, 90}) * Vector3(1, 0, 0);
    EXPECT_NEAR(glm::distance(w, Vector3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST(EulerTest, ReadsSingleAxisAnglesBackIntoRange) {
    struct Case {
        float in, out;
    } cases[] = {{190, 190}, {180, 180}, {270, 270}, {359, 359}, {-90, 270}, {360, 0}, {-1, 359}};
    for (auto c : cases) {
        EXPECT_NEAR(QuaternionToEuler(EulerToQuaternion({0, c.in, 0})).y, c.out, 1e-3f) << c.in;
        EXPECT_NEAR(QuaternionToEuler(EulerToQuaternion({0, 0, c.in})).z, c.out, 1e-3f) << c.in;
    }
}

TEST(EulerTest, WrapAngle) {
    EXPECT_FLOAT_EQ(WrapAngle360(370), 10);
    EXPECT_FLOAT_EQ(WrapAngle360(-10), 350);
    EXPECT_FLOAT_EQ(WrapAngle360(720), 0);
    EXPECT_FLOAT_EQ(WrapAngle360(-1e-7f), 0);
}

} // namespace
