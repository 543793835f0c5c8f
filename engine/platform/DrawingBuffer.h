#pragma once
// The drawing buffer a phone's browser can fill at 60 frames a second: the canvas at the device's
// pixel ratio, but at most 2 device pixels a CSS pixel and about 2.5 megapixels in all (a current
// phone's 3x screen asks for 3 million and more, and a mid-range GPU cannot fill that each frame).
// Multisampling is for buffers the cap left alone; a capped one is already finer than the eye.
namespace engine {

struct DrawingBuffer {
    static constexpr double kMaxPixelRatio = 2.0;
    static constexpr double kMaxPixels = 2.5e6;

    int width = 1;
    int height = 1;
    /// Whether the cap made it smaller than the canvas at the device's ratio.
    bool capped = false;

    /// The buffer for a canvas of `cssWidth` x `cssHeight` CSS pixels at `devicePixelRatio`.
    static DrawingBuffer For(double cssWidth, double cssHeight, double devicePixelRatio);
};

} // namespace engine
