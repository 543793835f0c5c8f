#pragma once
// A single-producer single-consumer ring of fixed size: the game's thread pushes, the audio thread pops,
// with neither a lock nor an allocation on either side.
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

template <class T, std::size_t Capacity> class CommandQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "a power of two, so that the indices wrap by masking");

public:
    /// From the producer: false when the ring is full (the command is dropped).
    bool Push(const T& item) {
        const std::size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) == Capacity) return false;
        _items[tail & (Capacity - 1)] = item;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }
    /// From the consumer: false when the ring is empty.
    bool Pop(T& item) {
        const std::size_t head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        item = _items[head & (Capacity - 1)];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> _items{};
    std::atomic<std::size_t> _head{0};
    std::atomic<std::size_t> _tail{0};
};

} // namespace engine
