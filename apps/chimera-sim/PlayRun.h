#pragma once
// `chimera-sim play`: one attempt at a level, headless, with the real physics and game code in exact
// 1/60 s frames. PLAY is pressed once the menu shows; taps come from a taps file at their game times
// or from a tap policy; the run stops when the attempt succeeds or fails, or after a number of game
// seconds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

class PlayRun {
public:
    /// Who taps when there is no taps file.
    enum class Policy { None, Random, Skilled };

    struct Options {
        int level = 1;
        /// Empty: the policy taps.
        std::filesystem::path taps;
        Policy policy = Policy::None;
        std::uint32_t seed = 1;
        /// Empty: no trace.
        std::filesystem::path trace;
        /// Empty: the attempt's taps are not written; else a taps file that chimera --taps replays.
        std::filesystem::path tapsOut;
        std::filesystem::path resources;
        /// Game seconds after PLAY at which the run gives up.
        double maxSeconds = 180.0;
    };

    /// How an attempt ended.
    struct Outcome {
        enum class Result { Success, Fail, Timeout };
        Result result = Result::Timeout;
        /// Game seconds since PLAY.
        double time = 0.0;
        int taps = 0;
        /// Pieces cut off the player's mutant at the end.
        int cuts = 0;
        /// Game seconds from the start of the fight to the end; 0 when there was no fight.
        double fightTime = 0.0;
    };

    /// The policy a name ("none", "random", "skilled") stands for; nothing for another name.
    static std::optional<Policy> PolicyNamed(std::string_view name);

    /// Plays one attempt and writes its last line to `out`:
    ///   result <success|fail|timeout> level <N> time <s.sss> taps <n> arms <A> head <A> legs <A> cut <pieces|->
    ///   seed <S>
    /// Nothing, with one line on `errors`, when the run cannot start (a bad taps file, a level that
    /// does not load, a trace that cannot be written) or its taps cannot be written.
    static std::optional<Outcome> Play(const Options& options, std::ostream& out, std::ostream& errors);
};
