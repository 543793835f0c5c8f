#pragma once
// Who taps in a played attempt: a taps file, a random player or a skilled one. The run asks once a
// frame, before the frame runs; a policy sees only what a player would (the scene as it stands).
class TapPolicy {
public:
    virtual ~TapPolicy() = default;
    /// The number of taps (usually 0 or 1) to press in the frame that runs up to `frameTime`, in
    /// game seconds since PLAY. Called once a frame, with rising times.
    virtual int Taps(double frameTime) = 0;
};
