#pragma once
// The game scene of level 1 in exact 1/60 s frames, with the trace captured, PLAY pressed and the rig
// held at the start of the road (so that no gate comes by unless a test brings one), and helpers to
// step to a moment and read the run's parts.
#include <string>
#include <vector>

#include "game/run/Shuffler.h"
#include "tests/support/GameFixture.h"

class Bed;
class Mutant;

namespace run_test {

class RunFixture : public testing_support::GameFixture {
public:
    RunFixture();
    ~RunFixture() override;

    static constexpr float frame = 1.0f / 60.0f;

    Shuffler& Run() const { return *Shuffler::Instance; }
    Mutant& Body() const { return *Run().PlayerMutant(); }
    /// Game seconds since PLAY, as the trace counts them.
    double Now() const;
    /// Steps single frames until `condition` holds (at most `seconds`); true when it did.
    template <class F> bool StepUntil(F condition, float seconds = 3.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) + 1; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    /// Game time of the first trace line "<event>", or "<event> <any details>", written at or after
    /// `from`; -1 when none.
    double TimeOf(const std::string& event, double from = 0.0) const;
    /// Every trace line, without the time.
    std::vector<std::string> Events() const;
    /// A tap pressed in the next frame (released in the one after). Returns the game time the frame
    /// starts from: the input is read first, so the frame's motions count from there.
    double TapNow();

    std::vector<std::string> trace;
};

} // namespace run_test
