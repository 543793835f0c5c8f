#pragma once
// Private to engine/render: the glTF importer's view of one parsed file. Every index and every span
// of the file is checked here before it is used; a bad one throws a DataError naming the file and
// the field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/TinyGltf.h"

namespace engine {

class GltfReader {
public:
    GltfReader(const tinygltf::Model& gltf, std::string file) : _g(gltf), _file(std::move(file)) {}

    /// The parsed file.
    const tinygltf::Model& Gltf() const { return _g; }
    /// The file's path, as errors name it.
    const std::string& File() const { return _file; }

    /// Throws the DataError of `field` in this file.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
    /// `index` as an index into a list of `count` items (`what`: "node", "mesh"...); a DataError on
    /// `field` when it is outside 0..count-1.
    std::size_t Index(int index, std::size_t count, const std::string& field, const std::string& what) const;
    /// As Index, with -1 (the field left out) allowed and returned as it is.
    int OptionalIndex(int index, std::size_t count, const std::string& field, const std::string& what) const;

    /// Whether `length` bytes from `offset` lie within `size` bytes (no overflow on any input).
    static bool Fits(std::size_t offset, std::size_t length, std::size_t size) {
        return offset <= size && length <= size - offset;
    }
    /// The bytes of buffer view `index`, checked to lie inside its buffer; `field` refers to the view.
    const std::uint8_t* ViewBytes(int index, const std::string& field, std::size_t& length) const;

    /// The accessor's elements as floats, `components` per element (normalised integers scaled to 0..1).
    std::vector<float> Floats(int index, int components, const std::string& field) const;
    /// The accessor's elements as unsigned integers (indices, joints), `components` per element.
    std::vector<std::uint32_t> Integers(int index, int components, const std::string& field) const;

private:
    const tinygltf::Accessor& AccessorAt(int index, const std::string& field) const;
    /// Calls `each` with the first byte of every element of accessor `a`, its whole span checked first.
    template <class Each> void ForEach(const tinygltf::Accessor& a, const std::string& field, Each each) const;
    static std::uint32_t Unsigned(int type, const std::uint8_t* p, int c);
    static float Component(const tinygltf::Accessor& a, const std::uint8_t* p, int c);

    const tinygltf::Model& _g;
    std::string _file;
};

} // namespace engine
