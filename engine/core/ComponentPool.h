#pragma once
// Where components live: blocks of equal size carved from large slabs, so that components of one
// type (one size) made one after another lie side by side and the frame walks them in few cache
// lines. Freed blocks are reused first. Under AddressSanitizer every block comes from the heap, so
// a use after free is still caught.
#include <cstddef>

namespace engine {

class ComponentPool {
public:
    /// A block of at least `size` bytes, aligned for any component.
    static void* Allocate(std::size_t size);
    /// Returns a block from Allocate(size).
    static void Free(void* block, std::size_t size) noexcept;
};

} // namespace engine
