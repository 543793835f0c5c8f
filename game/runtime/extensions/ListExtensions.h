#pragma once
#include <utility>
#include <vector>

#include "game/runtime/extensions/ArrayExtensions.h"

namespace VornTemplate::Extensions {

class ListExtensions {
public:
    /// A random element, or T's default when the list is empty (see ArrayExtensions).
    template <class T> static T GetRandomElementOrDefault(const std::vector<T>& list, bool firstOrderRandom = false) {
        return ArrayExtensions::GetRandomElementOrDefault(std::span<const T>(list), firstOrderRandom);
    }
    /// Swaps two entries in place and returns the same list; indices must be in range.
    template <class T> static std::vector<T>& Swap(std::vector<T>& list, int indexA, int indexB) {
        std::swap(list.at(static_cast<std::size_t>(indexA)), list.at(static_cast<std::size_t>(indexB)));
        return list;
    }
};

} // namespace VornTemplate::Extensions
