// The include rules of the tree, checked on every source file: engine/ never includes the game, the
// content or the programs; game/ and content/ never include a backend's header (SDL, GL, Bullet,
// Emscripten); a module includes only its own headers and those of the layers below its own, and
// those of its peers where its layer is a tier of peers; tools/ stand on the engine alone; only
// engine/platform knows the window and the browser. A module missing from the order fails too, so a
// new folder is placed in it when it lands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::vector<std::string> modules;
    /// Peers call each other directly; the modules of any other layer stand side by side and include
    /// none of each other.
    bool peers = false;
};

// Bottom to top.
const std::vector<Layer> kLayers = {
    {{"engine/core"}},
    {{"engine/tween", "engine/path", "engine/physics", "engine/ui", "engine/particles", "engine/audio"}},
    {{"engine/render"}},
    {{"engine/anim", "engine/blend", "engine/camera"}},
    {{"engine/platform"}},
    // The game's base tier: the level records, then the shared runtime and the publisher.
    {{"game/levels"}},
    {{"game/runtime", "game/publisher"}},
    // The gameplay tier: one library whose subsystems call each other.
    {{"game/camera", "game/mutant", "game/run", "game/hazards", "game/flow", "game/ui", "game/final"}, true},
    {{"content"}},
    // What the two programs share: the option parser and the taps file.
    {{"apps/common"}},
    {{"apps/chimera", "apps/chimera-sim"}},
};

// Headers that only the engine's backends may include, by how their paths begin.
const char* const kBackendHeaders[] = {
    "SDL",         "GLES",      "GL/", "EGL/", "KHR/", "btBullet", "bullet/", "BulletCollision/", "BulletDynamics/",
    "LinearMath/", "emscripten"};
// Headers of the window and the browser, which only the platform module may know.
const char* const kPlatformHeaders[] = {"SDL", "emscripten"};

template <size_t N> bool BeginsWithAny(const std::string& header, const char* const (&prefixes)[N]) {
    for (const char* p : prefixes)
        if (header.rfind(p, 0) == 0) return true;
    return false;
}

// The header of an include line ("game/run/Gate.h") and its delimiter ('"' or '<'); false for any other line.
bool ParseInclude(const std::string& line, char& delimiter, std::string& header) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
    delimiter = line[i];
    size_t end = line.find(delimiter == '"' ? '"' : '>', i + 1);
    if (end == std::string::npos) return false;
    header = line.substr(i + 1, end - i - 1);
    return true;
}

// "engine/core", "game/runtime", "content", "apps/chimera-sim", "tools/gate-sprites" of a path
// relative to the top of the tree; "" outside the scanned folders.
std::string ModuleOf(const std::string& path) {
    auto slash = path.find('/');
    if (slash == std::string::npos) return "";
    std::string top = path.substr(0, slash);
    if (top == "content" || top == "tests") return top;
    if (top != "engine" && top != "game" && top != "apps" && top != "tools") return "";
    auto second = path.find('/', slash + 1);
    return second == std::string::npos ? "" : path.substr(0, second);
}

int LayerOf(const std::string& module) {
    for (size_t i = 0; i < kLayers.size(); ++i)
        for (const std::string& m : kLayers[i].modules)
            if (m == module) return static_cast<int>(i);
    return -1;
}

// Whether a module of layer `from` may include one of layer `to`.
bool MayInclude(int from, int to) { return to < from || (to == from && kLayers[static_cast<size_t>(from)].peers); }

bool Under(const std::string& module, const char* top) { return module.rfind(top, 0) == 0; }

// One line per broken rule: "file: includes X: why".
std::vector<std::string> Violations(const fs::path& root) {
    std::vector<std::string> out;
    for (const char* top : {"engine", "game", "content", "apps", "tools"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc")) continue;
            std::string file = fs::relative(entry.path(), root).generic_string();
            std::string from = ModuleOf(file);
            int fromLayer = LayerOf(from);
            bool isTool = Under(from, "tools/");
            if (fromLayer < 0 && !isTool) {
                out.push_back(file + ": module " + from + " has no place in the layer order");
                continue;
            }
            std::ifstream in(entry.path());
            std::string line, header;
            char delimiter = 0;
            while (std::getline(in, line)) {
                if (!ParseInclude(line, delimiter, header)) continue;
                auto fail = [&](const std::string& why) { out.push_back(file + ": includes " + header + ": " + why); };
                if (delimiter == '<') {
                    if ((Under(from, "game/") || from == "content") && BeginsWithAny(header, kBackendHeaders))
                        fail("a backend's header outside the engine");
                    else if (Under(from, "engine/") && from != "engine/platform" &&
                             BeginsWithAny(header, kPlatformHeaders))
                        fail("a platform header outside engine/platform");
                    continue;
                }
                std::string to = ModuleOf(header);
                if (to.empty() || to == from) continue;
                if (to == "tests") fail("test code outside tests/");
                else if (Under(from, "engine/") && !Under(to, "engine/")) fail("the engine includes what stands on it");
                else if (isTool && !Under(to, "engine/")) fail("tools stand on the engine alone");
                else if (Under(to, "tools/")) fail("only the build runs the tools");
                else if (!isTool && LayerOf(to) < 0) fail("module " + to + " has no place in the layer order");
                else if (!isTool && !MayInclude(fromLayer, LayerOf(to))) fail(to + " does not lie below " + from);
            }
        }
    }
    return out;
}

TEST(Layering, TheTreeKeepsEveryRule) {
    std::vector<std::string> found = Violations(CHIMERA_SOURCE_DIR);
    std::string all;
    for (const std::string& v : found) all += v + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

TEST(Layering, EachBrokenRuleIsFound) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected; // part of the one line reported
    };
    const Case cases[] = {
        {"engine/core/A.h", "#include \"game/flow/GameManager.h\"", "the engine includes what stands on it"},
        {"engine/render/A.cpp", "#include \"content/GameScene.h\"", "the engine includes what stands on it"},
        {"game/run/A.h", "#include <SDL2/SDL.h>", "a backend's header"},
        {"game/flow/A.cpp", "  #  include <GLES3/gl3.h>", "a backend's header"},
        {"game/hazards/A.cpp", "#include <btBulletDynamicsCommon.h>", "a backend's header"},
        {"game/ui/A.cpp", "#include <emscripten/html5.h>", "a backend's header"},
        {"engine/render/A.cpp", "#include <SDL2/SDL_video.h>", "a platform header outside engine/platform"},
        {"engine/core/A.cpp", "#include <emscripten.h>", "a platform header outside engine/platform"},
        {"content/A.cpp", "#include <BulletDynamics/Dynamics/btRigidBody.h>", "a backend's header"},
        {"game/runtime/A.h", "#include \"game/run/Shuffler.h\"", "game/run does not lie below game/runtime"},
        {"game/levels/A.cpp", "#include \"game/flow/GameManager.h\"", "game/flow does not lie below game/levels"},
        {"game/publisher/A.h", "#include \"game/runtime/Pooler.h\"", "game/runtime does not lie below game/publisher"},
        {"game/final/A.cpp", "#include \"content/GameScene.h\"", "content does not lie below game/final"},
        {"engine/tween/A.h", "#include \"engine/path/Path.h\"", "engine/path does not lie below engine/tween"},
        {"engine/core/A.h", "#include \"engine/tween/Tween.h\"", "engine/tween does not lie below engine/core"},
        {"game/levels/A.h", "#include \"game/runtime/utils/FileUtils.h\"", "does not lie below game/levels"},
        {"content/A.h", "#include \"apps/chimera-sim/LevelChecker.h\"", "does not lie below content"},
        {"game/ui/A.h", "#include \"tests/support/EngineFixture.h\"", "test code outside tests/"},
        {"tools/gen/A.cpp", "#include \"game/levels/LevelInfo.h\"", "tools stand on the engine alone"},
        {"game/ui/A.cpp", "#include \"tools/gen/Gen.h\"", "only the build runs the tools"},
        {"game/newthing/A.cpp", "#include \"engine/core/Log.h\"", "game/newthing has no place in the layer order"},
    };
    fs::path root = fs::temp_directory_path() / ("chimera-layering-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        fs::remove_all(root);
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// a file\n"
                                     << c.text << "\n#include <vector>\n#include \"" << c.file << "\"\n";
        std::vector<std::string> found = Violations(root);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].rfind(c.file, 0), 0u) << found[0];
        EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
    }
    // What the rules allow: the layers below, a gameplay peer, the standard library, and a tool on the engine.
    const Case allowed[] = {
        {"game/flow/A.cpp", "#include \"game/run/Gate.h\"", ""},
        {"game/run/A.h", "#include \"game/flow/GameManager.h\"", ""},
        {"game/mutant/A.cpp", "#include \"game/final/MutantFightHelper.h\"", ""},
        {"content/A.cpp", "#include \"game/runtime/Pooler.h\"", ""},
        {"engine/platform/A.cpp", "#include <SDL2/SDL.h>", ""},
        {"apps/chimera/A.cpp", "#include \"engine/platform/Platform.h\"", ""},
        {"tools/gen/A.cpp", "#include \"engine/core/Image.h\"", ""},
    };
    for (const Case& c : allowed) {
        SCOPED_TRACE(c.text);
        fs::remove_all(root);
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << c.text << "\n";
        EXPECT_TRUE(Violations(root).empty());
    }
    fs::remove_all(root);
}

} // namespace
