// A file mapped read-only: every byte of it, whatever its size, nothing for what is no file, and the
// bytes it had while a new file is renamed over it (as the decoded cache replaces its files).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/MappedFile.h"
#include "tests/support/TempFile.h"

using namespace engine;

namespace {

std::string BytesOf(const MappedFile& m) { return std::string(reinterpret_cast<const char*>(m.Data()), m.Size()); }

} // namespace

TEST(MappedFileTest, HoldsEveryByteOfFilesOfAnySize) {
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{300001}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) % 256); // NULs included
        auto file = testing_support::Temp("mapped-" + std::to_string(size) + ".bin");
        std::ofstream(file, std::ios::binary) << bytes;
        std::optional<MappedFile> mapped = MappedFile::Open(file);
        ASSERT_TRUE(mapped) << size;
        // Moved, the mapping goes with it and the source holds nothing.
        MappedFile moved = std::move(*mapped);
        EXPECT_EQ(BytesOf(moved), bytes) << size;
        EXPECT_EQ(mapped->Size(), 0u) << size;
        std::filesystem::remove(file);
    }
}

TEST(MappedFileTest, AMissingFileOrAFolderMapsToNothing) {
    auto missing = testing_support::Temp("mapped-missing.bin");
    EXPECT_FALSE(MappedFile::Open(missing));
    EXPECT_FALSE(MappedFile::Open(missing.parent_path()));
}

TEST(MappedFileTest, KeepsItsBytesWhenANewFileIsRenamedOverIt) {
    auto file = testing_support::Temp("mapped-replaced.bin");
    auto partial = testing_support::Temp("mapped-replaced.bin.partial");
    std::ofstream(file, std::ios::binary) << "the first contents";
    std::optional<MappedFile> mapped = MappedFile::Open(file);
    ASSERT_TRUE(mapped);
    std::ofstream(partial, std::ios::binary) << "new";
    std::filesystem::rename(partial, file);
    EXPECT_EQ(BytesOf(*mapped), "the first contents");
    EXPECT_EQ(BytesOf(*MappedFile::Open(file)), "new");
    std::filesystem::remove(file);
}
