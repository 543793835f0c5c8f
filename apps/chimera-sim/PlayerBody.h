#pragma once
// What the end of a run reports of the player's mutant: the animal of each part and the pieces cut
// off. Read through this one seam so that the run's last line follows the body as it grows.
#include <string>
#include <vector>

struct PlayerBody {
    std::string arms = "Human";
    std::string head = "Human";
    std::string legs = "Human";
    /// The pieces cut off at the end ("Head", "LeftArm" ...), in the body's order.
    std::vector<std::string> cut;

    /// The player's mutant of the loaded scene; a plain body while the scene has none.
    static PlayerBody Read();
};
