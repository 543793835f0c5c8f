// A whole file in one read: every byte of it, whatever its size, and nothing for what is no file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/FileContents.h"
#include "tests/support/TempFile.h"

using namespace engine;

TEST(FileContentsTest, ReadsEveryByteOfFilesOfAnySize) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{300001}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) % 256); // NULs included
        auto file = testing_support::Temp("contents-" + std::to_string(size) + ".bin");
        std::ofstream(file, std::ios::binary) << bytes;
        auto read = ReadFileBytes(file);
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(std::string(read->begin(), read->end()), bytes) << size;
        EXPECT_EQ(ReadFileText(file), bytes) << size;
        std::filesystem::remove(file);
    }
}

TEST(FileContentsTest, AMissingFileOrAFolderReadsAsNothing) {
    auto missing = testing_support::Temp("contents-missing.bin");
    EXPECT_FALSE(ReadFileBytes(missing));
    EXPECT_FALSE(ReadFileText(missing));
    EXPECT_FALSE(ReadFileBytes(missing.parent_path()));
}
