// The main of every test program: each test runs with a data folder of its own (XDG_DATA_HOME, where
// the store and the analytics file live), made empty before it and removed after it, so no test
// reads or writes the player's files or another test's. The software GL driver draws on the
// calling thread, in the test and in the programs it runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class OwnDataFolder : public testing::EmptyTestEventListener {
public:
    explicit OwnDataFolder(fs::path root) : _root(std::move(root)) {}

    void OnTestStart(const testing::TestInfo&) override {
        _folder = _root / std::to_string(++_tests);
        std::error_code ec;
        fs::remove_all(_folder, ec);
        fs::create_directories(_folder, ec);
        ::setenv("XDG_DATA_HOME", _folder.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }

private:
    fs::path _root;
    fs::path _folder;
    int _tests = 0;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // Mesa's llvmpipe otherwise starts a pool of workers, one per core, in every GL process: on two
    // cores with two tests at a time they only contend, and the sanitizers must stop each of them at
    // exit. The pictures are the same either way. A value set from outside stays.
    ::setenv("LP_NUM_THREADS", "0", 0);
    fs::path root = fs::temp_directory_path() / ("chimera-test-data-" + std::to_string(::getpid()));
    testing::UnitTest::GetInstance()->listeners().Append(new OwnDataFolder(root));
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(root, ec);
    return result;
}
