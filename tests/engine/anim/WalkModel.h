/*
 * Builds a complete glTF document as JSON, with its binary data embedded as a base64 URI so that
 * no second file is needed. Numbers go through one helper that appends them to a shared byte
 * buffer and returns an accessor index; the mesh and the samplers refer to those indices, and the
 * channels refer to samplers and nodes. The buffer is encoded last, after the final append. A
 * caller gets its own document by value and may spoil it, but tests rely on the values and on the
 * order of nodes, channels and events.
 */
#pragma once
// A tiny glTF written in code for the clip tests: a triangle "Body" with morph targets "Down" and
// "Key 1", a node "Bone", and the clip "Walk" over 2 s: Bone's translation in cubic-spline keys,
// its rotation in steps, Body's weights linear, and two events in the animation's extras.
#include "tests/support/Base64.h"
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace anim_test {

using nlohmann::json;

using testing_support::Base64;

inline json WalkModel() {
    std::vector<std::uint8_t> bytes;
    json views = json::array(), accessors = json::array();
    // Appends the floats to the buffer and describes them with one view and one accessor. The
    // count is in elements, not floats, and is not checked: nine floats make three VEC3.
    auto add = [&](std::vector<float> values, const char* type, size_t count) {
        // The offset is taken before the buffer grows. The first nine floats lie at byte 0 and the
        // next array at 36; whole floats keep the offsets multiples of four.
        size_t offset = bytes.size(), size = values.size() * sizeof(float);
        bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, values.data(), size);
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        accessors.push_back(
            {{"bufferView", views.size() - 1}, {"componentType", 5126}, {"count", count}, {"type", type}});
        return static_cast<int>(accessors.size()) - 1;
    };
    int pos = add({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
    // glTF requires the bounds on an accessor used for positions, so they are added by hand and
    // must be changed along with the triangle.
    accessors[size_t(pos)]["min"] = {0, 0, 0};
    accessors[size_t(pos)]["max"] = {1, 1, 0};
    // Morph targets hold an offset per vertex, not a new position: this one moves the whole
    // triangle down by 1.
    int down = add({0, -1, 0, 0, -1, 0, 0, -1, 0}, "VEC3", 3);
    int key = add({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
    int span = add({0, 2}, "SCALAR", 2);
    int unit = add({0, 1}, "SCALAR", 2);
    // A cubic-spline key is three vectors: incoming tangent, value, outgoing tangent. Two keys
    // therefore need six, with the values 0 and 4 along x.
    int moves = add({0, 0, 0, 0, 0, 0, 2, 0, 0, /**/ -2, 0, 0, 4, 0, 0, 0, 0, 0}, "VEC3", 6);
    // No rotation at 0 s, then 90 degrees about y at 1 s, as x, y, z, w.
    int turns = add({0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f}, "VEC4", 2);
    // Two weights per key, key after key: both are 0 at 0 s, then 1 and 0.5 at 2 s.
    int weights = add({0, 0, 1, 0.5f}, "SCALAR", 4);
    auto sampler = [](int in, int out, const char* how) {
        return json{{"input", in}, {"output", out}, {"interpolation", how}};
    };
    auto channel = [](int s, int node, const char* path) {
        return json{{"sampler", s}, {"target", {{"node", node}, {"path", path}}}};
    };
    // Arrays of objects are wrapped in json::array, because a plain braced list of
    // string-and-value pairs would become an object. The later event is listed first, which lets a
    // test see that the reader sorts.
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0, 1}}}})},
        {"nodes", json::array({{{"name", "Body"}, {"mesh", 0}}, {{"name", "Bone"}}})},
        {"meshes",
         json::array(
             {{{"primitives", json::array({{{"attributes", {{"POSITION", pos}}},
                                            {"targets", json::array({{{"POSITION", down}}, {{"POSITION", key}}})}}})},
               {"extras", {{"targetNames", {"Down", "Key 1"}}}}}})},
        {"animations",
         json::array({{{"name", "Walk"},
                       {"samplers", json::array({sampler(span, moves, "CUBICSPLINE"), sampler(unit, turns, "STEP"),
                                                 sampler(span, weights, "LINEAR")})},
                       {"channels", json::array({channel(0, 1, "translation"), channel(1, 1, "rotation"),
                                                 channel(2, 0, "weights")})},
                       {"extras",
                        {{"events", json::array({{{"time", 1.5}, {"function", "Step"}, {"float", 1.5}, {"int", 2}},
                                                 {{"time", 0.5}, {"function", "Step"}}})}}}}})},
        {"buffers", json::array({{{"byteLength", bytes.size()},
                                  {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}})},
        {"bufferViews", views},
        {"accessors", accessors},
    };
}

} // namespace anim_test
