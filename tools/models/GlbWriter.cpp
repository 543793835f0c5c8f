/*
 * Builds a binary glTF file from a JSON document and one growing block of bytes. The Add methods
 * append an entry and, apart from animations, return its index, which later calls use to refer to
 * it, so parents, joints, materials and meshes must be added before whatever names them. Mesh,
 * skin and animation data all pass through accessors, which sit on views into the byte block.
 * Bytes joins both halves at the end, and Save writes the result.
 */
#include "tools/models/GlbWriter.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "tools/models/Palette.h"
#include "tools/models/PngWriter.h"

using nlohmann::json;

namespace {
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125;

// Writes the low byte first, as GLB requires whatever the machine: 2 becomes 02 00 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}
} // namespace

GlbWriter::GlbWriter() {
    _json["asset"] = {{"version", "2.0"}, {"generator", "chimera models"}};
    _json["scene"] = 0;
    // Scene 0 starts with no roots; AddNode lists each parentless node here.
    _json["scenes"] = json::array({{{"nodes", json::array()}}});
    _json["nodes"] = json::array();
}

// Pads before the data, so that every view starts on a multiple of 4, and leaves the padding out
// of byteLength: after 6 bytes of indices the next view starts at 8. The bytes are copied, so the
// caller's buffer may go afterwards. A target of zero or less is left out.
int GlbWriter::AddView(const void* data, std::size_t size, int target) {
    while (_bin.size() % 4) _bin.push_back(0);
    json view = {{"buffer", 0}, {"byteOffset", _bin.size()}, {"byteLength", size}};
    if (target > 0) view["target"] = target;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    _bin.insert(_bin.end(), bytes, bytes + size);
    _json["bufferViews"].push_back(view);
    return static_cast<int>(_json["bufferViews"].size()) - 1;
}

// `values` is flat and must hold whole elements: 12 floats with 3 components make a count of 4.
// glTF demands bounds for positions and for animation times, so those callers ask for them.
int GlbWriter::AddAccessor(const std::vector<float>& values, const char* type, int components, bool bounds,
                           int target) {
    json a = {{"bufferView", AddView(values.data(), values.size() * sizeof(float), target)},
              {"componentType", kFloat},
              {"count", values.size() / static_cast<std::size_t>(components)},
              {"type", type}};
    if (bounds) {
        // The starting limits are replaced by the first element; values are expected to stay
        // within 1e30 either way.
        std::vector<float> lo(static_cast<std::size_t>(components), 1e30f),
            hi(static_cast<std::size_t>(components), -1e30f);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Finds the component a value belongs to: value 7 of a VEC3 list is 7 % 3 = 1, a y.
            std::size_t c = i % static_cast<std::size_t>(components);
            lo[c] = std::min(lo[c], values[i]);
            hi[c] = std::max(hi[c], values[i]);
        }
        a["min"] = lo;
        a["max"] = hi;
    }
    _json["accessors"].push_back(a);
    return static_cast<int>(_json["accessors"].size()) - 1;
}

// Short indices serve up to 65535 vertices, whose highest index is 65534; glTF keeps 65535 itself
// out of use as an index. Each index must be below `vertexCount`, since narrowing would otherwise
// change it silently.
int GlbWriter::AddIndices(const std::vector<std::uint32_t>& indices, std::uint32_t vertexCount) {
    int view;
    int type;
    if (vertexCount <= 65535) {
        std::vector<std::uint16_t> small(indices.begin(), indices.end());
        view = AddView(small.data(), small.size() * 2, kElementArrayBuffer);
        type = kUnsignedShort;
    } else {
        view = AddView(indices.data(), indices.size() * 4, kElementArrayBuffer);
        type = kUnsignedInt;
    }
    _json["accessors"].push_back(
        {{"bufferView", view}, {"componentType", type}, {"count", indices.size()}, {"type", "SCALAR"}});
    return static_cast<int>(_json["accessors"].size()) - 1;
}

// Each vertex has four byte-sized numbers. They count within the skin's joint list and are not
// node indices, so a skin can use at most 256 joints.
int GlbWriter::AddJoints(const std::vector<std::array<std::uint8_t, 4>>& joints) {
    int view = AddView(joints.data(), joints.size() * 4, kArrayBuffer);
    _json["accessors"].push_back(
        {{"bufferView", view}, {"componentType", kUnsignedByte}, {"count", joints.size()}, {"type", "VEC4"}});
    return static_cast<int>(_json["accessors"].size()) - 1;
}

// The first call encodes and stores the picture, and later calls return the same index, so all
// materials share one texture.
int GlbWriter::PaletteTexture() {
    if (_palette >= 0) return _palette;
    auto png = PngWriter::Encode(Palette::Columns * Palette::Cell, Palette::Rows * Palette::Cell, Palette::Pixels());
    int view = AddView(png.data(), png.size(), -1);
    _json["images"].push_back({{"bufferView", view}, {"mimeType", "image/png"}, {"name", "Palette"}});
    // Linear filtering keeps the cells' colours; repeat wrapping, since the cells never reach the edge.
    _json["samplers"].push_back({{"magFilter", 9729}, {"minFilter", 9987}});
    // The fixed zeros hold only while this method is the sole place that adds images, samplers and
    // textures.
    _json["textures"].push_back({{"sampler", 0}, {"source", 0}});
    _palette = 0;
    return _palette;
}

// A negative `texture` means plain colour; with a texture, glTF multiplies the two. Alpha below 1
// switches on blending.
int GlbWriter::AddMaterial(const std::string& name, engine::Color color, int texture, bool doubleSided) {
    json pbr = {
        {"baseColorFactor", {color.r, color.g, color.b, color.a}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.8}};
    if (texture >= 0) pbr["baseColorTexture"] = {{"index", texture}};
    // See-through materials leave the depth alone, so what stands behind or inside them still draws.
    json m = {{"name", name}, {"pbrMetallicRoughness", pbr}, {"extras", {{"_ZWrite", color.a < 1.0f ? 0.0 : 1.0}}}};
    if (color.a < 1.0f) m["alphaMode"] = "BLEND";
    if (doubleSided) m["doubleSided"] = true;
    _json["materials"].push_back(m);
    return static_cast<int>(_json["materials"].size()) - 1;
}

// Position, rotation and scale are written only when they differ from glTF's defaults. A negative
// parent makes the node a root; otherwise the parent must already have been added.
int GlbWriter::AddNode(const std::string& name, int parent, engine::Vector3 position, engine::Quaternion rotation,
                       engine::Vector3 scale) {
    json n = {{"name", name}};
    if (position != engine::Vector3(0.0f))
        n["translation"] = {MeshBuilder::Snap(position.x), MeshBuilder::Snap(position.y),
                            MeshBuilder::Snap(position.z)};
    // The identity is given here with w first, while glTF stores w last.
    if (rotation != engine::Quaternion(1, 0, 0, 0)) n["rotation"] = {rotation.x, rotation.y, rotation.z, rotation.w};
    if (scale != engine::Vector3(1.0f)) n["scale"] = {scale.x, scale.y, scale.z};
    _json["nodes"].push_back(n);
    int index = static_cast<int>(_json["nodes"].size()) - 1;
    if (parent < 0) _json["scenes"][0]["nodes"].push_back(index);
    else _json["nodes"][static_cast<std::size_t>(parent)]["children"].push_back(index);
    return index;
}

int GlbWriter::AddMesh(const MeshData& mesh, int material) {
    auto flat3 = [](const std::vector<engine::Vector3>& v) {
        std::vector<float> f;
        for (const auto& p : v) f.insert(f.end(), {p.x, p.y, p.z});
        return f;
    };
    std::vector<float> uv;
    for (const auto& t : mesh.uvs) uv.insert(uv.end(), {t.x, t.y});
    json attributes = {{"POSITION", AddAccessor(flat3(mesh.positions), "VEC3", 3, true, kArrayBuffer)},
                       {"NORMAL", AddAccessor(flat3(mesh.normals), "VEC3", 3, false, kArrayBuffer)},
                       {"TEXCOORD_0", AddAccessor(uv, "VEC2", 2, false, kArrayBuffer)}};
    // Joints and weights are parallel to the positions, as glTF needs equal counts for all
    // attributes of a primitive.
    if (mesh.Skinned()) {
        std::vector<float> w;
        for (const auto& x : mesh.weights) w.insert(w.end(), {x.x, x.y, x.z, x.w});
        attributes["JOINTS_0"] = AddJoints(mesh.joints);
        attributes["WEIGHTS_0"] = AddAccessor(w, "VEC4", 4, false, kArrayBuffer);
    }
    json primitive = {{"attributes", attributes},
                      {"indices", AddIndices(mesh.indices, static_cast<std::uint32_t>(mesh.positions.size()))},
                      {"material", material},
                      {"mode", 4}};
    json m = {{"name", mesh.name}};
    // Each target holds one offset per vertex, added to the base position in proportion to its
    // weight. Names and weights follow the order of the targets, and zero weights make the mesh
    // start in its base shape.
    if (!mesh.targets.empty()) {
        json names = json::array(), weights = json::array();
        for (const auto& t : mesh.targets) {
            primitive["targets"].push_back({{"POSITION", AddAccessor(flat3(t.delta), "VEC3", 3, true, kArrayBuffer)}});
            names.push_back(t.name);
            weights.push_back(0.0);
        }
        m["extras"] = {{"targetNames", names}};
        m["weights"] = weights;
    }
    m["primitives"] = json::array({primitive});
    _json["meshes"].push_back(m);
    return static_cast<int>(_json["meshes"].size()) - 1;
}

// Separate from AddNode because a skin needs its joint nodes first, and the mesh's node may be
// added along with them. A negative `skin` leaves the mesh unskinned.
void GlbWriter::SetMesh(int node, int mesh, int skin) {
    _json["nodes"][static_cast<std::size_t>(node)]["mesh"] = mesh;
    if (skin >= 0) _json["nodes"][static_cast<std::size_t>(node)]["skin"] = skin;
}

// Needs at least one joint, as the first is named the skeleton root, and one inverse bind matrix
// per joint in the same order. Matrices are written column by column, the order glTF reads.
int GlbWriter::AddSkin(const std::string& name, const std::vector<int>& joints,
                       const std::vector<engine::Matrix4>& inverseBinds) {
    std::vector<float> m;
    for (const auto& b : inverseBinds)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m.push_back(MeshBuilder::Snap(b[c][r]));
    _json["skins"].push_back({{"name", name},
                              {"joints", joints},
                              {"skeleton", joints.front()},
                              {"inverseBindMatrices", AddAccessor(m, "MAT4", 16, false)}});
    return static_cast<int>(_json["skins"].size()) - 1;
}

void GlbWriter::AddAnimation(const std::string& name, const std::vector<Channel>& channels, const json& extras) {
    json anim = {{"name", name}, {"channels", json::array()}, {"samplers", json::array()}};
    for (const auto& c : channels) {
        // Any path but rotation is taken as three components, which fits translation and scale.
        // `values` must hold that many floats per time: three rotation keys need 12.
        int components = c.path == "rotation" ? 4 : 3;
        int input = AddAccessor(c.times, "SCALAR", 1, true);
        int output = AddAccessor(c.values, components == 4 ? "VEC4" : "VEC3", components, false);
        anim["samplers"].push_back({{"input", input}, {"output", output}, {"interpolation", "LINEAR"}});
        // The sampler was pushed just before, so its index is the size less one: the second
        // channel gets 2 - 1 = 1.
        anim["channels"].push_back(
            {{"sampler", anim["samplers"].size() - 1}, {"target", {{"node", c.node}, {"path", c.path}}}});
    }
    if (!extras.is_null()) anim["extras"] = extras;
    _json["animations"].push_back(anim);
}

// Works on copies, so padding and the buffer entry never reach the writer and more can be added
// after a save.
std::vector<std::uint8_t> GlbWriter::Bytes() const {
    json doc = _json;
    std::vector<std::uint8_t> bin = _bin;
    while (bin.size() % 4) bin.push_back(0);
    // The buffer's length must be in the document before it is dumped. Without data the entry is
    // left out, since glTF allows no empty buffer.
    if (!bin.empty()) doc["buffers"] = json::array({{{"byteLength", bin.size()}}});
    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');
    std::vector<std::uint8_t> out;
    // 12 bytes of file header plus 8 before each chunk: 100 bytes of text and 20 of data give 12 +
    // 8 + 100 + 8 + 20 = 148. Both lengths are already padded to multiples of 4, the text with
    // spaces so that it still parses.
    std::uint32_t total = 12 + 8 + static_cast<std::uint32_t>(text.size()) +
                          (bin.empty() ? 0 : 8 + static_cast<std::uint32_t>(bin.size()));
    Put32(out, 0x46546C67u); // "glTF"
    Put32(out, 2);
    Put32(out, total);
    Put32(out, static_cast<std::uint32_t>(text.size()));
    Put32(out, 0x4E4F534Au); // "JSON"
    out.insert(out.end(), text.begin(), text.end());
    if (!bin.empty()) {
        Put32(out, static_cast<std::uint32_t>(bin.size()));
        Put32(out, 0x004E4942u); // "BIN"
        out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
}

// A stream that failed to open stays failed through the write, so the one check at the end covers
// both.
void GlbWriter::Save(const std::filesystem::path& file) const {
    auto bytes = Bytes();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Binary mode keeps line ends exactly as they stand in `text`.
void GlbWriter::SaveText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}
