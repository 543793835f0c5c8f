#pragma once
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace VornTemplate::Extensions {

class ArrayExtensions {
public:
    /// A random element (engine generator), or T's default when empty (no index is drawn then).
    /// `firstOrderRandom` first orders a copy by a random key per element (stable); the array is
    /// not changed.
    template <class T> static T GetRandomElementOrDefault(std::span<const T> array, bool firstOrderRandom = false);
    template <class T> static T GetRandomElementOrDefault(const std::vector<T>& array, bool firstOrderRandom = false) {
        return GetRandomElementOrDefault(std::span<const T>(array), firstOrderRandom);
    }
};

template <class T> T ArrayExtensions::GetRandomElementOrDefault(std::span<const T> array, bool firstOrderRandom) {
    if (firstOrderRandom) {
        const int count = static_cast<int>(array.size());
        std::vector<std::pair<int, T>> keyed;
        keyed.reserve(array.size());
        for (const T& element : array) keyed.emplace_back(engine::Random::Range(0, count), element);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (keyed.empty()) return T{};
        return keyed[static_cast<std::size_t>(engine::Random::Range(0, count))].second;
    }
    if (array.empty()) return T{};
    return array[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
}

} // namespace VornTemplate::Extensions
