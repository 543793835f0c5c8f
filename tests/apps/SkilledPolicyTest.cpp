// The skilled player: the overlap test it judges every meeting by, and whole attempts of two shipped
// levels that it wins from a fixed seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "apps/chimera-sim/SkilledPolicy.h"

namespace {

namespace fs = std::filesystem;
using Shape = SkilledPolicy::Shape;
using engine::Vector2;

TEST(SkilledPolicyTest, AShapeTouchesAnUprightBoxOnlyWhereTheyOverlap) {
    // A box from (0, 0) to (1, 2), the mutant's; shapes around it, some turned by 45 degrees.
    const float d = 0.70710678f; // cos 45
    const struct {
        const char* what;
        Shape shape;
        bool touches;
    } cases[] = {
        {"a square over its middle", {{0.5f, 1.0f}, {0.2f, 0.0f}, {0.0f, 0.2f}}, true},
        {"a square clear to its right", {{1.5f, 1.0f}, {0.4f, 0.0f}, {0.0f, 0.4f}}, false},
        {"a square just reaching its right side", {{1.3f, 1.0f}, {0.4f, 0.0f}, {0.0f, 0.4f}}, true},
        {"a bar lying across above it", {{0.5f, 2.3f}, {2.0f, 0.0f}, {0.0f, 0.1f}}, false},
        {"a bar standing beside it", {{-0.3f, 1.0f}, {0.1f, 0.0f}, {0.0f, 2.0f}}, false},
        // Turned, its corner reaches towards the box's corner but stops short: only the turned axes
        // tell them apart.
        {"a turned square off its top right corner",
         {{1.5f, 2.5f}, {0.6f * d, 0.6f * d}, {-0.6f * d, 0.6f * d}},
         false},
        {"a turned square over its top right corner",
         {{1.3f, 2.3f}, {0.6f * d, 0.6f * d}, {-0.6f * d, 0.6f * d}},
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shape.Touches({0.0f, 0.0f}, {1.0f, 2.0f}), c.touches) << c.what;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SkilledPolicyTest, WinsShippedLevelsFromAFixedSeed) {
    for (int level : {5, 15}) {
        SCOPED_TRACE("level " + std::to_string(level));
        fs::path trace = fs::temp_directory_path() / ("chimera-skilled-" + std::to_string(::getpid()) + ".trace");
        std::string command = std::string(CHIMERA_SIM) + " play --level " + std::to_string(level) +
                              " --policy skilled --seed 1 --trace " + trace.string() + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        std::array<char, 4096> buffer{};
        while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        int status = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        EXPECT_EQ(out.rfind("result success level " + std::to_string(level) + " ", 0), 0u) << out;
        // It tossed its way down the road, fought and launched the enemy onto the cubes.
        std::string events = Read(trace);
        for (const char* seen : {" throw ", " gate ", "fight\n", " launch\n", " rest X"})
            EXPECT_NE(events.find(seen), std::string::npos) << seen;
        fs::remove(trace);
    }
}

} // namespace
