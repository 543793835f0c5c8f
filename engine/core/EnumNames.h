#pragma once
// The names of an enumeration's values, for reading them from data and writing them in logs and
// traces: specialise EnumNames<E> with `static constexpr std::pair<std::string_view, E> values[] = {...};`.
#include <string_view>
#include <type_traits>

namespace engine {

template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

/// The stored name of an enumeration value ("" when it has none).
template <NamedEnum E> std::string_view EnumName(E value) {
    for (const auto& [n, v] : EnumNames<E>::values)
        if (v == value) return n;
    return "";
}

} // namespace engine
