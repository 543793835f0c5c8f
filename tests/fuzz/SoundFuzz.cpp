// A sound table and a song: whatever the file holds, the bank refuses it with one problem line or
// synthesizes it within its bounds; nothing throws and nothing runs away.
#include <cstdint>
#include <cstring>

#include "engine/audio/SoundBank.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kLead[] = R"({"waveform": "square", "release": 0.1})";
    static const auto lead = fuzzing::FuzzScratch::Write(
        "Audio/Instruments/lead.json", reinterpret_cast<const std::uint8_t*>(kLead), std::strlen(kLead));
    (void)lead;
    // The same bytes as a sound's table and as a song, each read where the game reads it.
    fuzzing::FuzzScratch::Write("Audio/Sounds/x.json", data, size);
    fuzzing::FuzzScratch::Write("Audio/Songs/x.json", data, size);
    const engine::SoundBank bank = engine::SoundBank::Load(fuzzing::FuzzScratch::Root(), {"x"}, {"x"});
    if (bank.problems.size() + (bank.Sound("x") ? 1 : 0) + (bank.Song("x") ? 1 : 0) != 2) __builtin_trap();
    return 0;
}
