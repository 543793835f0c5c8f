#pragma once
// `chimera --record FILE`: the taps of the first attempt played, in the taps file's form, so that
// chimera-sim play --taps FILE replays it. A tap is a press in a frame that began in play, at that
// frame's game time since PLAY (the press on the PLAY button itself is not one). The frames the menu
// ran before PLAY's button was pressed are kept too: the road's hazards move from the moment the
// level loads.
#include <cstdint>
#include <string>
#include <vector>

class TapRecorder {
public:
    /// Records into `file`, whose header names the level and the game's random `seed` (a replay
    /// plays with the same one); an empty name records nothing.
    TapRecorder(std::string file, std::uint32_t seed);

    /// Before each frame: notes whether the frame begins in play.
    void BeforeFrame();
    /// After each frame, with whether the pointer went down in it; once the attempt has ended the
    /// file is written.
    void AfterFrame(bool pressed);
    /// Writes what was recorded if it is not written yet; false (with a line on standard error)
    /// when the file cannot be written.
    bool Write();

    const std::vector<double>& Taps() const { return _taps; }

private:
    std::string _file;
    std::uint32_t _seed;
    long _menuFrames = 0;
    int _level = 0; // the attempt's, read as it starts (a win moves the store on to the next)
    std::vector<double> _taps;
    bool _started = false;
    bool _pressedInFrame = false;
    bool _inPlay = false;
    bool _written = false;
};
