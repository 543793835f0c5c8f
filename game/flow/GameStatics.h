#pragma once
// The game's process-wide state in one place: the flow's attempt (status, level data, road), the
// scene's instances, the camera places, the debug keys, the event bus, the trace's clock and the
// analytics client. One run of the game sets it up as it goes; a process that runs many (the test
// programs) restores it between them, so that no run starts with another's leftovers.

class GameStatics {
public:
    /// Restores every value above to what the process starts with.
    static void Reset();
};
