#pragma once
// Constants of the game's layout.

struct GameplayConstants {
    /// World units between the road's centre line and the left or right lane.
    static constexpr float pathXOffset = 0.8f;
};
