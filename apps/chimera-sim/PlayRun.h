#pragma once
// `chimera-sim play`: one attempt at a level, headless, with the real physics and game code in exact
// 1/60 s frames. PLAY is pressed once the menu shows; taps come from a taps file at their game times;
// the run stops when the attempt succeeds or fails, or after a number of game seconds.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

class PlayRun {
public:
    struct Options {
        int level = 1;
        /// Empty: no taps.
        std::filesystem::path taps;
        std::uint32_t seed = 1;
        /// Empty: no trace.
        std::filesystem::path trace;
        std::filesystem::path resources;
        /// Game seconds after PLAY at which the run gives up.
        double maxSeconds = 180.0;
    };

    /// Plays one attempt and writes its last line to `out`:
    ///   result <success|fail|timeout> level <N> time <s.sss> taps <n> arms <A> head <A> legs <A> cut <pieces|->
    /// False, with one line on `errors`, when the run cannot start (a bad taps file, a level that
    /// does not load, a trace that cannot be written).
    static bool Play(const Options& options, std::ostream& out, std::ostream& errors);
};
