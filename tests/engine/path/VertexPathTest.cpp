// The vertex path refuses a segment it cannot walk (no finite length, or one far beyond any road)
// before anything is converted or allocated, and samples a long one at its spacing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/path/VertexPath.h"

using engine::Vector3;
using engine::VertexPath;

namespace {

std::vector<Vector3> Straight(float length) {
    return {{0, 0, 0}, {length / 3, 0, 0}, {length * 2 / 3, 0, 0}, {length, 0, 0}};
}

TEST(VertexPath, RefusesASegmentItCannotWalk) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float length;
    };
    for (Case c : {Case{"a road of 1e9 units", 1e9f}, Case{"beyond a float's range of ints", 1.23e29f},
                   Case{"no number", nan}, Case{"infinite", inf}}) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(VertexPath(Straight(c.length), 0.1f), std::invalid_argument);
    }
}

TEST(VertexPath, TheLongestRoadIsSampledAtItsSpacing) {
    VertexPath path(Straight(1000.0f), 0.1f);
    EXPECT_NEAR(path.Length(), 1000.0f, 0.5f);
    EXPECT_NEAR(path.VertexCount(), 10001, 2);
    EXPECT_NEAR(path.PointAtTime(0.5f).x, 500.0f, 0.5f);
}

} // namespace
