// The trace's line form and its silence without a sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/GameTrace.h"

namespace {

TEST(GameTraceTest, LinesAreTimeEventDetailsAndNothingIsWrittenWithoutASink) {
    std::vector<std::string> lines;
    GameTrace::Write("status", "Play"); // no sink: nothing, and no harm
    GameTrace::Install([&](std::string_view line) { lines.emplace_back(line); });
    GameTrace::WriteAt(1.5, "status", "Play");
    GameTrace::WriteAt(12.3456, "tap");
    GameTrace::WriteAt(-0.0001, "gate", "Arms:Eagle injected");
    GameTrace::Uninstall();
    GameTrace::WriteAt(2.0, "tap");
    EXPECT_FALSE(GameTrace::Installed());
    EXPECT_EQ(lines, (std::vector<std::string>{"1.500 status Play", "12.346 tap", "0.000 gate Arms:Eagle injected"}));
}

} // namespace
