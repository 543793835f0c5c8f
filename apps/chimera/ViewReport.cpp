/*
 * Writes one text line per measured frame on how much of the two fighters the player sees. The
 * file is opened first; then NameSubjects tells the renderer before the frame which objects to
 * measure, and WriteFrame reads the results back after it. The two calls share a slot order: 0 is
 * the player's mutant, 1 the enemy.
 */
#include "apps/chimera/ViewReport.h"

#include <cerrno>
#include <cstring>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "game/final/Final.h"
#include "game/flow/GameManager.h"
#include "game/mutant/Mutant.h"
#include "game/run/Shuffler.h"
#include "game/runtime/GameTrace.h"

bool ViewReport::Open(const std::string& path, std::string& error) {
    _file.reset(std::fopen(path.c_str(), "wb"));
    if (!_file) error = path + ": cannot be written (" + std::strerror(errno) + ")";
    return _file != nullptr;
}

// Runs anew each frame, because either fighter can be missing; its slot is then set to null.
void ViewReport::NameSubjects(engine::RenderModule& render) {
    Shuffler* shuffler = Shuffler::Instance.Get();
    Mutant* mutant = shuffler ? shuffler->PlayerMutant() : nullptr;
    Final* final = Final::instance.Get();
    Mutant* enemy = final ? final->EnemyMutant() : nullptr;
    render.SetViewSubject(0, mutant ? &mutant->gameObject() : nullptr);
    render.SetViewSubject(1, enemy ? &enemy->gameObject() : nullptr);
}

namespace {
// Every branch writes the name and six columns, so a line keeps its column count whatever is in
// view.
void WriteSubject(std::FILE* f, const char* name, const engine::SubjectView& v, bool inScene) {
    if (!inScene) {
        std::fprintf(f, " %s - - - - - -", name);
        return;
    }
    std::fprintf(f, " %s %.3f %.3f", name, static_cast<double>(v.visible), static_cast<double>(v.onScreen));
    // A box needs positive width: x from 0.25 to 0.75 prints four numbers, while x0 equal to x1
    // prints four dashes after the two shares.
    if (v.present && v.box.z > v.box.x)
        std::fprintf(f, " %.3f %.3f %.3f %.3f", static_cast<double>(v.box.x), static_cast<double>(v.box.y),
                     static_cast<double>(v.box.z), static_cast<double>(v.box.w));
    else std::fputs(" - - - -", f);
}
} // namespace

void ViewReport::WriteFrame(long frame, engine::RenderModule& render) {
    if (!_file) return;
    engine::ViewMeasure measure;
    render.Backend().MeasureViews(render.LastFrame(), measure);
    Shuffler* shuffler = Shuffler::Instance.Get();
    Final* final = Final::instance.Get();
    std::FILE* f = _file.get();
    std::fprintf(f, "%ld %s %s %s", frame, GameTrace::Seconds(GameTrace::Now()).c_str(),
                 std::string(engine::EnumName(GameManager::gameStatus)).c_str(),
                 shuffler ? std::string(engine::EnumName(shuffler->mutantStatus)).c_str() : "-");
    // Presence is asked again after the frame, so a fighter gone by now reads as dashes whatever
    // was measured.
    WriteSubject(f, "mutant", measure.subjects[0], shuffler && shuffler->PlayerMutant());
    WriteSubject(f, "enemy", measure.subjects[1], final && final->EnemyMutant());
    std::fputc('\n', f);
}
