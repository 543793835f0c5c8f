#pragma once
// What the body asks of the run: the mutant's status, whether the throw under way still blocks an
// injection, and the final throw into the arena. The Shuffler answers; this seam keeps the body below the
// run that carries it.
#include <cstdint>
#include <functional>

class ShuffleState {
public:
    enum class MutantStatus : std::int32_t { InAir = 0, LeftThrower = 1, RightThrower = 2, Injecting = 3, ToFinal = 4 };
    /// "InAir", "LeftThrower", "RightThrower", "Injecting" or "ToFinal".
    static const char* StatusName(MutantStatus status);

    /// The mutant's status now.
    virtual MutantStatus CurrentMutantStatus() const = 0;
    /// False while the last throw sequence plays and has not yet passed the share that lets a gate inject.
    virtual bool ShuffleTweenLetsInject() const = 0;
    /// Starts the final throw of the thrower nearer to the mutant's hips; `callbackAtThrowed` fires at
    /// its throw moment.
    virtual void FinalThrowFromClosestBed(std::function<void()> callbackAtThrowed) = 0;

    /// The loaded scene's run; null while none is loaded.
    static ShuffleState* Current() { return _current; }

protected:
    ShuffleState() = default;
    ~ShuffleState() = default;
    static void Publish(ShuffleState* state) { _current = state; }
    static void Withdraw(const ShuffleState* state) {
        if (_current == state) _current = nullptr;
    }

private:
    static inline ShuffleState* _current = nullptr;
};
