#pragma once
// `chimera --view-report FILE`: what the player sees of the two fighters, one line a frame:
//   <frame> <game seconds since PLAY> <game status> <mutant status>
//     mutant <visible> <on-screen> <x0> <y0> <x1> <y1> enemy <visible> <on-screen> <x0> <y0> <x1> <y1>
// `visible` is the share of the fighter's on-screen pixels, drawn alone, that still show in the
// whole frame (the interface included; a blended surface covers where it is at least half opaque);
// `on-screen` the share of its projected pixels inside the screen; the box its drawn extent in 0..1
// of the screen, y down. A fighter not in the scene reads "-" in all six; one wholly off the screen
// has no box ("-" in its four).
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
class RenderModule;
}

class ViewReport {
public:
    /// Opens `path` for writing; false with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    /// Before a frame: names the fighters the frame measures (the player's mutant, the enemy).
    void NameSubjects(engine::RenderModule& render);
    /// After the frame is drawn: measures it and writes its line.
    void WriteFrame(long frame, engine::RenderModule& render);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> _file;
};
