#pragma once
// Typed reading of JSON data assets, field by field, with errors that name the file and the field path.
// A record type R is read by a free function `void Read(const DataReader&, R&)` found by lookup;
// an enumeration E by a specialisation of EnumNames<E> (names, or their stored numbers, are accepted).
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

class DataReader;

template <class R>
concept ReadableRecord = requires(const DataReader& r, R& out) {
    Read(r, out);
};

/// A view of one JSON value of a data file, at a field path such as "gates[2].part".
class DataReader {
public:
    DataReader(const nlohmann::json& value, std::string file, std::string path = "")
        : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }
    const nlohmann::json& Json() const { return *_value; }
    bool Has(std::string_view field) const { return _value->is_object() && _value->contains(field); }

    /// A required field; a missing or mistyped one is a DataError naming it.
    template <class T> T Get(std::string_view field) const {
        if (!_value->is_object()) Fail("", "is not an object");
        auto it = _value->find(field);
        if (it == _value->end()) Fail(field, "is missing");
        return DataReader(*it, _file, Join(field)).As<T>();
    }
    /// A required array field of at most `most` items; a longer one is refused before any item is read.
    template <class T> std::vector<T> GetList(std::string_view field, std::size_t most) const {
        if (!_value->is_object()) Fail("", "is not an object");
        auto it = _value->find(field);
        if (it == _value->end()) Fail(field, "is missing");
        if (it->is_array() && it->size() > most)
            Fail(field, "holds " + std::to_string(it->size()) + " items, more than " + std::to_string(most));
        return DataReader(*it, _file, Join(field)).As<std::vector<T>>();
    }
    /// An optional field: `fallback` when absent, an error when present but wrong.
    template <class T> T Get(std::string_view field, T fallback) const {
        if (!Has(field)) return fallback;
        return Get<T>(field);
    }

    /// This value read as T.
    template <class T> T As() const {
        if constexpr (std::is_same_v<T, bool>) {
            if (!_value->is_boolean()) Fail("", "must be true or false");
            return _value->get<bool>();
        } else if constexpr (NamedEnum<T>) {
            return AsEnum<T>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!_value->is_number_integer()) Fail("", "must be an integer");
            // Read through the widest type of its sign, so that a value out of range is refused, not wrapped.
            bool fits = _value->is_number_unsigned() ? std::in_range<T>(_value->get<std::uint64_t>())
                                                     : std::in_range<T>(_value->get<std::int64_t>());
            if (!fits)
                Fail("", "must be an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                             std::to_string(std::numeric_limits<T>::max()) + ", is " + _value->dump());
            return _value->get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!_value->is_number()) Fail("", "must be a number");
            double number = _value->get<double>();
            if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max())))
                Fail("", "is too large a number: " + _value->dump());
            return static_cast<T>(number);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!_value->is_string()) Fail("", "must be a string");
            return _value->get<std::string>();
        } else if constexpr (std::is_same_v<T, Vector2>) {
            auto f = Floats(2);
            return {f[0], f[1]};
        } else if constexpr (std::is_same_v<T, Vector3>) {
            auto f = Floats(3);
            return {f[0], f[1], f[2]};
        } else if constexpr (std::is_same_v<T, Vector4>) {
            auto f = Floats(4);
            return {f[0], f[1], f[2], f[3]};
        } else if constexpr (requires {
                                 typename T::value_type;
                                 T().push_back(std::declval<typename T::value_type>());
                             }) {
            if (!_value->is_array()) Fail("", "must be an array");
            T out;
            for (size_t i = 0; i < _value->size(); ++i)
                out.push_back(DataReader((*_value)[i], _file, _path + "[" + std::to_string(i) + "]")
                                  .template As<typename T::value_type>());
            return out;
        } else {
            static_assert(ReadableRecord<T>, "no Read(const DataReader&, T&) for this type");
            if (!_value->is_object()) Fail("", "must be an object");
            T out{};
            Read(*this, out);
            return out;
        }
    }

    /// Throws a DataError for `field` of this value ("" for the value itself).
    [[noreturn]] void Fail(std::string_view field, const std::string& what) const {
        throw DataError(_file, field.empty() ? _path : Join(field), what);
    }

private:
    std::string Join(std::string_view field) const {
        return _path.empty() ? std::string(field) : _path + "." + std::string(field);
    }

    std::vector<float> Floats(size_t n) const {
        static constexpr const char* axes[] = {"x", "y", "z", "w"};
        std::vector<float> out(n);
        if (_value->is_array()) {
            if (_value->size() != n) Fail("", "must hold " + std::to_string(n) + " numbers");
            for (size_t i = 0; i < n; ++i) {
                if (!(*_value)[i].is_number()) Fail("", "must hold " + std::to_string(n) + " numbers");
                out[i] = DataReader((*_value)[i], _file, _path + "[" + std::to_string(i) + "]").As<float>();
            }
        } else if (_value->is_object()) {
            for (size_t i = 0; i < n; ++i) out[i] = Get<float>(axes[i]);
        } else {
            Fail("", "must be an array of " + std::to_string(n) + " numbers");
        }
        return out;
    }

    template <class E> E AsEnum() const {
        if (_value->is_string()) {
            auto name = _value->get<std::string>();
            for (const auto& [n, v] : EnumNames<E>::values)
                if (n == name) return v;
            Fail("", "unknown value \"" + name + "\" (expected one of " + Choices<E>() + ")");
        }
        if (_value->is_number_integer()) {
            bool signedRange = !_value->is_number_unsigned() || std::in_range<long long>(_value->get<std::uint64_t>());
            for (const auto& [n, v] : EnumNames<E>::values)
                if (signedRange && static_cast<long long>(v) == _value->get<long long>()) return v;
            Fail("", "unknown value " + _value->dump() + " (expected one of " + Choices<E>() + ")");
        }
        Fail("", "must be a name (one of " + Choices<E>() + ")");
    }

    template <class E> static std::string Choices() {
        std::string s;
        for (const auto& [n, v] : EnumNames<E>::values) s += (s.empty() ? "" : ", ") + std::string(n);
        return s;
    }

    const nlohmann::json* _value;
    std::string _file;
    std::string _path;
};

} // namespace engine
