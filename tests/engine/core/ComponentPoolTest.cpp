// The component pool: blocks are aligned, never overlap, and come back for reuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/ComponentPool.h"

using namespace engine;

namespace {

// Each block is filled with its own mark and read back after the others have been handed out, so
// an overlap shows up as a foreign byte.
TEST(ComponentPoolTest, BlocksAreAlignedSeparateAndReused) {
    struct Block {
        unsigned char* at;
        std::size_t size;
        unsigned char mark;
    };
    std::vector<Block> blocks;
    const std::size_t sizes[] = {1, 8, 16, 17, 48, 56, 64, 200, 1024, 1025, 5000};
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            std::size_t size = sizes[static_cast<std::size_t>(i) % std::size(sizes)];
            auto* at = static_cast<unsigned char*>(ComponentPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u) << size;
            // Cut to one byte, the mark repeats only every 256 blocks: index 0 gives 1, index 1
            // gives 8, index 256 gives 1 again.
            auto mark = static_cast<unsigned char>(blocks.size() * 7 + 1);
            std::memset(at, mark, size);
            blocks.push_back({at, size, mark});
        }
        // Every other block goes back; the next round takes them again.
        std::vector<Block> kept;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            // Checked before the block is freed, since its bytes are no longer the test's
            // afterwards.
            for (std::size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.at[k], b.mark) << "block " << i << " overwritten";
            // Free needs the size that was allocated, which is why Block keeps it.
            if (i % 2) ComponentPool::Free(b.at, b.size);
            else kept.push_back(b);
        }
        blocks = kept;
    }
    for (const Block& b : blocks) ComponentPool::Free(b.at, b.size);
}

} // namespace
