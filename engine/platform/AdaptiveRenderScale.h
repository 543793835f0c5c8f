#pragma once
// The share of the drawing buffer the scene is drawn at, stepped down while frames come later than
// their budget for a second on end and back up once they have come on time for a few seconds, so
// that a phone's GPU that cannot fill its screen keeps the game's pace rather than its detail. Fed
// the time between frames, as the player sees it.
namespace engine {

class AdaptiveRenderScale {
public:
    static constexpr float kMin = 0.5f;
    static constexpr float kStep = 0.125f;
    /// A frame is late past 1.25 display frames at 60 Hz: a missed frame, not the jitter of one.
    static constexpr double kDefaultBudgetSeconds = 1.25 / 60.0;
    /// How long frames are late before a step down, and on time before a step up.
    static constexpr double kSlowSeconds = 1.0;
    static constexpr double kQuickSeconds = 3.0;
    /// A gap of more budgets than this is a stall (a hidden page, a first draw compiling its
    /// shaders), not a pace, and is not counted.
    static constexpr double kStallBudgets = 12.0;

    explicit AdaptiveRenderScale(double budgetSeconds = kDefaultBudgetSeconds) : _budget(budgetSeconds) {}

    /// Counts one frame that came `secondsSinceLast` after the one before; true when the scale changed.
    bool Frame(double secondsSinceLast);
    float Scale() const { return _scale; }
    /// A frame's budget in seconds (a test of a slow machine sets its own); counting starts again.
    void SetBudget(double seconds);

private:
    double _budget;
    float _scale = 1.0f;
    double _late = 0.0;   // seconds of late frames on end
    double _onTime = 0.0; // seconds of frames on time on end
};

} // namespace engine
