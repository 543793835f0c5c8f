// The persistent store: survives a restart; a truncated or garbage file is set aside, never overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Store.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("chimera-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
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
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir, file;
};

TEST_F(StoreTest, SurvivesARestart) {
    {
        auto e = Boot();
        EXPECT_EQ(Store::GetInt("next_level", 1), 1);
        Store::SetInt("next_level", 7);
        Store::SetInt("next_levelSc", -3);
    }
    auto e = Boot();
    EXPECT_EQ(Store::GetInt("next_level", 1), 7);
    EXPECT_EQ(Store::GetInt("next_levelSc", 1), -3);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(StoreTest, UnreadableFilesAreSetAsideAndStoreStartsEmpty) {
    const char* bad[] = {"{\"next_level\": 3", "garbage \x01\x02", "[1,2]", "{\"next_level\": \"three\"}",
                         "{\"next_level\": 99999999999}"};
    for (const char* text : bad) {
        fs::remove_all(dir);
        WriteFile(text);
        LogCapture log;
        auto e = Boot();
        EXPECT_EQ(Store::GetInt("next_level", 1), 1) << text;
        EXPECT_TRUE(log.Contains("unreadable")) << text;
        EXPECT_EQ(Read(file.string() + ".unreadable"), text);
        Store::SetInt("next_level", 2); // a fresh file, the old one untouched
        EXPECT_EQ(Read(file.string() + ".unreadable"), text);
    }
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
    EXPECT_EQ(Read(file.string() + ".unreadable.1"), "second bad");
}

TEST(StoreDefaultPath, FollowsXdgDataHome) {
    std::string saved = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(FileStoreBackend::DefaultPath(), fs::path("/tmp/xdg-test/chimera/store.json"));
    if (saved.empty()) ::unsetenv("XDG_DATA_HOME");
    else ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
