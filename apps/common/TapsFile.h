#pragma once
// The taps file of a played attempt: one tap a line, its game time in seconds since play started
// (StartGame), in order; blank lines and "#" comments are skipped. An optional first line
// "menu-frames N" says that the PLAY button was let go in frame N since the level loaded (after N
// exact 1/60 s frames of menu); without it a replay presses PLAY as soon as the menu shows.
// chimera --record writes it and chimera-sim play --taps replays it.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

class TapsFile {
public:
    struct Attempt {
        /// The frame PLAY's button was let go in (the menu's frames before it), when the file says.
        std::optional<long> menuFrames;
        /// Game seconds since PLAY, in order.
        std::vector<double> taps;
    };

    /// What `file` holds. Throws a DataError naming the file, "line N" and what is wrong (not a
    /// number, a negative time, a time before the one above it, a misplaced or bad "menu-frames")
    /// for the first bad line, or the file alone when it cannot be read.
    static Attempt Read(const std::filesystem::path& file);
    /// Writes a comment line holding `header`, the menu frames when known, then the taps (seconds,
    /// 3 decimals, one a line). Throws a DataError naming the file when it cannot be written.
    static void Write(const std::filesystem::path& file, const Attempt& attempt, std::string_view header);
};
