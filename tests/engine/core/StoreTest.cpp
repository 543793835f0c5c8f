// The persistent store: survives a restart; a truncated or garbage file is set aside, never overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the file-backed store through the static Store calls, from saving and restarting to
// setting bad files aside. Boot starts an engine over a new FileStoreBackend on the fixture's
// path, and destroying that engine and booting again plays the part of a restart. A test that
// needs a particular file must write it before Boot. What was saved or moved aside is then read
// straight from disk.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name give each test its own folder; what an earlier run
        // may have left there is removed before use.
        dir = fs::temp_directory_path() / ("chimera-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The chimera folder is not created here, so the first save has to make it.
        file = dir / "chimera" / "store.json";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<Engine> Boot() {
        EngineOptions o;
        o.store = std::make_unique<FileStoreBackend>(file);
        return std::make_unique<Engine>(std::move(o));
    }
    void WriteFile(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A file that can't be opened reads as an empty string, so a missing set-aside copy fails the
    // comparison with its expected text.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir, file;
};

TEST_F(StoreTest, SurvivesARestart) {
    {
        // The engine dies with this block, leaving the file as the only way for values to reach
        // the next one.
        auto e = Boot();
        EXPECT_EQ(Store::GetInt("next_level", 1), 1);
        Store::SetInt("next_level", 7);
        Store::SetInt("next_levelSc", -3);
    }
    auto e = Boot();
    EXPECT_EQ(Store::GetInt("next_level", 1), 7);
    EXPECT_EQ(Store::GetInt("next_levelSc", 1), -3);
    // No temporary file may remain beside the store after saving.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(StoreTest, UnreadableFilesAreSetAsideAndStoreStartsEmpty) {
    // Broken syntax, a wrong top-level type and a wrong value type are all covered, as are numbers
    // a 32-bit integer can't hold: 4294967295 would turn into -1 if merely narrowed.
    const char* bad[] = {"{\"next_level\": 3",
                         "garbage \x01\x02",
                         "[1,2]",
                         "{\"next_level\": \"three\"}",
                         "{\"next_level\": 99999999999}",
                         "{\"next_level\": 18446744073709551615}",
                         "{\"next_level\": 4294967295}",
                         "{\"next_level\": -2147483649}",
                         "{\"next_level\": 1e309}",
                         "{\"next_level\": 2.5}"};
    for (const char* text : bad) {
        // Clears the copy set aside by the previous case; otherwise the next would go to
        // ".unreadable.1" and the check would read old text.
        fs::remove_all(dir);
        WriteFile(text);
        // Must exist before Boot to catch what is logged while the file is read.
        LogCapture log;
        auto e = Boot();
        EXPECT_EQ(Store::GetInt("next_level", 1), 1) << text;
        EXPECT_TRUE(log.Contains("unreadable")) << text;
        EXPECT_EQ(Read(file.string() + ".unreadable"), text);
        Store::SetInt("next_level", 2); // a fresh file, the old one untouched
        EXPECT_EQ(Read(file.string() + ".unreadable"), text);
    }
}

// A store file of `count` values, "next_levelSc" 2 among them.
std::string ManyValues(int count) {
    nlohmann::json j = {{"next_levelSc", 2}};
    // Starts at 1 because next_levelSc already counts as one value: a count of 4096 adds 4095
    // keys.
    for (int i = 1; i < count; ++i) j["key" + std::to_string(i)] = i;
    return j.dump();
}

// 2^64 - 1 read as a signed number is -1, which a 32-bit range check would pass. A file of more
// values than the bound is no save of the game's.
TEST_F(StoreTest, TheLogNamesTheFieldOfAnUnreadableFile) {
    struct Case {
        std::string text;
        const char* problem; // nullptr: read as it stands
    };
    for (Case c : {Case{R"({"next_levelSc": 2, "next_level": 18446744073709551615})",
                        "(field \"next_level\" is outside the 32-bit range)"},
                   Case{R"({"next_levelSc": 2, "next_level": 1e309})",
                        "(field \"next_level\" is not valid JSON: number overflow parsing '1e309')"},
                   Case{ManyValues(4096), nullptr}, Case{ManyValues(4097), "(holds 4097 values, more than 4096)"},
                   Case{ManyValues(100000), "(holds 100000 values, more than 4096)"}}) {
        // Cut to 80 characters, since the largest case holds 100000 values.
        SCOPED_TRACE(c.text.substr(0, 80));
        fs::remove_all(dir);
        WriteFile(c.text);
        LogCapture log;
        auto e = Boot();
        if (!c.problem) { // at the bound: read as it stands
            EXPECT_EQ(Store::GetInt("next_levelSc", 1), 2);
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        // next_levelSc was valid in the file, yet the default comes back: one bad field discards
        // the whole file, not just itself.
        EXPECT_EQ(Store::GetInt("next_levelSc", 1), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "store: " + file.string() + " is unreadable " + c.problem + "; moved aside to " +
                                      file.string() + ".unreadable, starting empty");
    }
}

// Values written together are saved together: one save, so that no crash can keep one without the other.
TEST_F(StoreTest, ValuesWrittenTogetherAreSavedOnce) {
    {
        auto e = Boot();
        Store::SetInt("next_level", 4);
        // next_levelSc appears twice and the later 6 wins; next_level replaces the 4 saved before.
        Store::SetInts({{"next_levelSc", 3}, {"next_level", 5}, {"next_levelSc", 6}});
    }
    EXPECT_EQ(nlohmann::json::parse(Read(file)), nlohmann::json({{"next_level", 5}, {"next_levelSc", 6}}));

    EngineOptions o;
    auto memory = std::make_unique<MemoryStoreBackend>();
    // Taken before the pointer is moved away; the move changes the owner, not the object's
    // address, so the saves can still be inspected.
    MemoryStoreBackend& saved = *memory;
    o.store = std::move(memory);
    Engine e(std::move(o));
    Store::SetInts({{"a", 1}, {"b", 2}});
    EXPECT_EQ(saved.saves, 1);
    EXPECT_EQ(saved.saved, (std::map<std::string, std::int32_t>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(Store::GetInt("b"), 2);
}

TEST_F(StoreTest, SecondUnreadableFileDoesNotReplaceTheFirst) {
    WriteFile("first bad");
    {
        LogCapture log;
        auto e = Boot();
    }
    WriteFile("second bad");
    {
        LogCapture log;
        auto e = Boot();
    }
    EXPECT_EQ(Read(file.string() + ".unreadable"), "first bad");
    // The plain name is already taken, so the second copy gets a number instead of overwriting the
    // first.
    EXPECT_EQ(Read(file.string() + ".unreadable.1"), "second bad");
}

TEST(StoreDefaultPath, FollowsXdgDataHome) {
    // Copied into a string because setenv may invalidate what getenv returned. The variable
    // belongs to the whole process, so it is put back for later tests.
    std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(FileStoreBackend::DefaultPath(), fs::path("/tmp/xdg-test/chimera/store.json"));
    if (saved.empty()) ::unsetenv("XDG_DATA_HOME");
    else ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
