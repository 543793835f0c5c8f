/*
 * Reads typed values out of the parsed file's raw buffers, throwing on the first bad reference.
 * Floats and Integers resolve the accessor through AccessorAt, compare its shape with what the
 * caller wants, then let ForEach walk the elements; ForEach gets its bytes from ViewBytes and
 * checks the whole span before the first read. Component and Unsigned decode single values without
 * checks of their own, so they depend on that order.
 */
#include "engine/render/GltfReader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/DataError.h"

namespace engine {

void GltfReader::Fail(const std::string& field, const std::string& what) const { throw DataError(_file, field, what); }

std::size_t GltfReader::Index(int index, std::size_t count, const std::string& field, const std::string& what) const {
    if (index < 0 || static_cast<std::size_t>(index) >= count) Fail(field, "refers to a missing " + what);
    return static_cast<std::size_t>(index);
}

int GltfReader::OptionalIndex(int index, std::size_t count, const std::string& field, const std::string& what) const {
    // Only -1 means absent; -2 still goes to Index and fails.
    if (index == -1) return -1;
    return static_cast<int>(Index(index, count, field, what));
}

const std::uint8_t* GltfReader::ViewBytes(int index, const std::string& field, std::size_t& length) const {
    const auto& view = _g.bufferViews[Index(index, _g.bufferViews.size(), field, "buffer view")];
    // A view that exists may still name a missing buffer, so the error then names the view, not
    // the caller's field.
    const auto& buffer = _g.buffers[Index(view.buffer, _g.buffers.size(),
                                          "bufferViews[" + std::to_string(index) + "].buffer", "buffer")];
    if (!Fits(view.byteOffset, view.byteLength, buffer.data.size()))
        Fail("bufferViews[" + std::to_string(index) + "]",
             "runs past the end of its buffer (" + std::to_string(view.byteOffset) + " + " +
                 std::to_string(view.byteLength) + " bytes of " + std::to_string(buffer.data.size()) + ")");
    length = view.byteLength;
    // Points into the parsed file's own buffer, so it lasts only as long as that data stays
    // unchanged.
    return buffer.data.data() + view.byteOffset;
}

const tinygltf::Accessor& GltfReader::AccessorAt(int index, const std::string& field) const {
    if (index < 0 || index >= static_cast<int>(_g.accessors.size())) Fail(field, "refers to a missing accessor");
    const auto& a = _g.accessors[static_cast<size_t>(index)];
    // Sparse values would replace some of the base ones; reading the base alone would silently
    // give wrong data.
    if (a.sparse.isSparse) Fail(field, "uses a sparse accessor, which is not supported");
    // ForEach indexes bufferViews with this value directly, so a bad one has to be stopped here.
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(_g.bufferViews.size()))
        Fail(field, "has an accessor without data");
    return a;
}

std::vector<float> GltfReader::Floats(int index, int components, const std::string& field) const {
    const auto& a = AccessorAt(index, field);
    int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (have != components)
        Fail(field, "has " + std::to_string(have) + " components a value, " + std::to_string(components) + " expected");
    std::vector<float> out;
    ForEach(a, field, [&](const std::uint8_t* p) {
        for (int c = 0; c < components; ++c) out.push_back(Component(a, p, c));
    });
    return out;
}

std::vector<std::uint32_t> GltfReader::Integers(int index, int components, const std::string& field) const {
    const auto& a = AccessorAt(index, field);
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components)
        Fail(field, "has the wrong number of components a value");
    // Unsigned reads a type it does not list as 4 bytes, so floats and signed types must stop
    // here.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fail(field, "must hold unsigned integers");
    std::vector<std::uint32_t> out;
    ForEach(a, field, [&](const std::uint8_t* p) {
        for (int c = 0; c < components; ++c) out.push_back(Unsigned(a.componentType, p, c));
    });
    return out;
}

template <class Each> void GltfReader::ForEach(const tinygltf::Accessor& a, const std::string& field, Each each) const {
    const auto& view = _g.bufferViews[static_cast<size_t>(a.bufferView)];
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    int componentCount = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (componentSize <= 0) Fail(field, "has an unknown component type");
    if (componentCount <= 0) Fail(field, "has an unknown element type");
    // Both factors are positive by now; an unknown type's -1 would turn into a huge size_t.
    auto elementSize = static_cast<size_t>(componentSize * componentCount);
    size_t length = 0;
    const std::uint8_t* bytes = ViewBytes(a.bufferView, field, length);
    // A byteStride of 0 means tightly packed.
    size_t stride = view.byteStride ? view.byteStride : elementSize;
    if (stride < elementSize) Fail(field, "has elements wider than their buffer view's byteStride");
    // Every element at least one byte: a count above the view's length cannot fit, and below it the
    // span's arithmetic cannot overflow.
    if (a.count > 0 && (a.count > length || !Fits(a.byteOffset, stride * (a.count - 1) + elementSize, length)))
        Fail(field, "reads beyond the end of its buffer view");
    // The span checked above ends with the last element, not with a full stride: ten 12-byte
    // elements at stride 16 take 16 * 9 + 12 = 156 bytes.
    for (size_t i = 0; i < a.count; ++i) each(bytes + a.byteOffset + stride * i);
}

// Reads value c of the element at p, by memcpy because file offsets need not be aligned for the
// type.
std::uint32_t GltfReader::Unsigned(int type, const std::uint8_t* p, int c) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return p[c];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p + c * 2, 2);
        return v;
    }
    default: {
        std::uint32_t v;
        std::memcpy(&v, p + c * 4, 4);
        return v;
    }
    }
}

// Normalised bytes and shorts are divided by their type's largest value, others keep their number:
// an unsigned byte 51 gives 0.2 or 51.
float GltfReader::Component(const tinygltf::Accessor& a, const std::uint8_t* p, int c) {
    switch (a.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        std::memcpy(&v, p + c * 4, 4);
        return v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return a.normalized ? p[c] / 255.0f : p[c];
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        auto v = static_cast<float>(static_cast<std::int8_t>(p[c]));
        // -128 / 127 is about -1.008, so the low end is clamped to -1.
        return a.normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        float v = static_cast<float>(Unsigned(a.componentType, p, c));
        return a.normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t s;
        std::memcpy(&s, p + c * 2, 2);
        return a.normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
    }
    default:
        // A float holds every whole number exactly only up to 16777216; larger 32-bit values may
        // be rounded.
        return static_cast<float>(Unsigned(a.componentType, p, c));
    }
}

} // namespace engine
