// The drawing buffer's cap: the device's ratio up to 2, and about 2.5 megapixels in all.
#include <gtest/gtest.h>

#include "engine/platform/DrawingBuffer.h"

using engine::DrawingBuffer;

TEST(DrawingBufferTest, FollowsTheRatioUpToTwoAndTheTotalUpToItsCap) {
    struct Case {
        double cssWidth, cssHeight, ratio;
        int width, height;
        bool capped;
    } cases[] = {
        {390, 844, 1.0, 390, 844, false},     // a plain screen: pixel for pixel
        {390, 844, 2.0, 780, 1688, false},    // 2x: the full ratio
        {390, 844, 3.0, 780, 1688, true},     // 3x: held at 2 device pixels a CSS pixel
        {412, 915, 2.625, 824, 1830, true},   // a fractional ratio above 2
        {1200, 1600, 2.0, 1369, 1826, true},  // a tablet at 2x: 7.7 MP held to 2.5 MP, its shape kept
        {1080, 1920, 1.0, 1080, 1920, false}, // 2.07 MP at 1x: under the cap
        {300, 500, 1.5, 450, 750, false},     // a ratio between 1 and 2 is kept as it is
        {0, 0, 0.0, 1, 1, false},             // a canvas not laid out yet: one pixel, no division by zero
    };
    for (const Case& c : cases) {
        DrawingBuffer b = DrawingBuffer::For(c.cssWidth, c.cssHeight, c.ratio);
        SCOPED_TRACE(testing::Message() << c.cssWidth << "x" << c.cssHeight << " at " << c.ratio);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        EXPECT_EQ(b.capped, c.capped);
        EXPECT_LE(double(b.width) * b.height, DrawingBuffer::kMaxPixels * 1.001);
    }
}
