/*
 * Reads a sound table from JSON, driven by one list that gives each numeric field its name, its
 * member and its inclusive range. The same list decides which keys are known, so a new float field
 * needs only a row there; the waveform, not being a float, is handled apart.
 */
#include "engine/audio/SoundTable.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {

struct Field {
    const char* name;
    float SoundTable::*member;
    float lowest;
    float highest;
};

constexpr Field kFields[] = {
    {"volume", &SoundTable::volume, 0.0f, 1.0f},
    {"attack", &SoundTable::attack, 0.0f, 10.0f},
    {"decay", &SoundTable::decay, 0.0f, 10.0f},
    {"sustain", &SoundTable::sustain, 0.0f, 1.0f},
    {"hold", &SoundTable::hold, 0.0f, 10.0f},
    {"release", &SoundTable::release, 0.0f, 10.0f},
    {"frequency", &SoundTable::frequency, 20.0f, 20000.0f},
    {"slide", &SoundTable::slide, -1000.0f, 1000.0f},
    {"slideChange", &SoundTable::slideChange, -10000.0f, 10000.0f},
    {"vibratoDepth", &SoundTable::vibratoDepth, 0.0f, 12.0f},
    {"vibratoRate", &SoundTable::vibratoRate, 0.0f, 100.0f},
    {"lowPass", &SoundTable::lowPass, 0.0f, 20000.0f},
    {"highPass", &SoundTable::highPass, 0.0f, 20000.0f},
    {"duty", &SoundTable::duty, 0.01f, 0.99f},
    {"repeat", &SoundTable::repeat, 0.0f, 10.0f},
};

// Short form for messages: 0.01 prints as "0.01", where std::to_string would give "0.010000".
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

} // namespace

// Unknown keys are refused before the table is touched, but a range failure comes after earlier
// fields have been written.
void Read(const DataReader& reader, SoundTable& table) {
    for (const auto& [key, value] : reader.Json().items()) {
        bool known = key == "waveform";
        for (const Field& f : kFields) known = known || key == f.name;
        // A misspelt field would otherwise be a silent default.
        if (!known) reader.Fail(key, "is not a field of a sound table");
    }
    table.waveform = reader.Get<Waveform>("waveform", table.waveform);
    for (const Field& f : kFields) {
        // A field that is absent keeps the value the table came with, which must pass the range as
        // well.
        float v = reader.Get<float>(f.name, table.*f.member);
        if (!(v >= f.lowest && v <= f.highest))
            reader.Fail(f.name, "must be from " + Number(f.lowest) + " to " + Number(f.highest) + ", is " + Number(v));
        table.*f.member = v;
    }
}

} // namespace engine
