// glTF 2.0 through tinygltf, into a Model. The program's one stb_image lives in engine/core/Image.cpp,
// so tinygltf hands its pictures to Image::DecodePng.
#include <cstring>
#include <stdexcept>

#include "engine/core/DataError.h"
#include "engine/render/Model.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

using Path = Model::Channel::Path;

// glTF is right-handed; the engine is left-handed: mirror X.
Vector3 Mirror(Vector3 v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps a turn about X and reverses turns about Y and Z, so 90 degrees about Y becomes
// -90.
Quaternion Mirror(Quaternion q) { return Quaternion(q.w, q.x, -q.y, -q.z); }
// The flip is its own inverse, so s * m * s takes a mirrored point back to glTF space, applies m
// and mirrors the result. Element [0][0] is negated twice and keeps its sign, while the rest of
// the first row and column change theirs.
Matrix4 Mirror(const Matrix4& m) {
    Matrix4 s(1.0f);
    s[0][0] = -1.0f;
    return s * m * s;
}

// Tinygltf calls this for each picture while it loads. A decoding exception becomes a false return
// with its text in err, which ImportGltf then puts into its own error.
bool DecodeImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void*) {
    try {
        // The caller's error names the file; this names the picture within it.
        auto decoded = Image::DecodePng(bytes, static_cast<std::size_t>(size), "images[" + std::to_string(index) + "]");
        image->width = decoded->Width();
        image->height = decoded->Height();
        // The decoder's pixels are described to tinygltf as RGBA with 8 bits a channel; ImportGltf
        // later builds its pictures from the same width, height and bytes.
        image->component = 4;
        image->bits = 8;
        image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        image->image = decoded->Pixels();
        return true;
    } catch (const std::exception& e) {
        if (err) *err += e.what();
        return false;
    }
}

// Gives checked access to the accessors of a parsed model. Floats and Integers check the element's
// shape, then ForEach finds the bytes and Component or Unsigned converts them. Any fault is thrown
// as a DataError that names the file and the field.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, std::string file) : _g(gltf), _file(std::move(file)) {}

    // Being noreturn, it lets callers use an index or pointer straight after a failed check
    // without an else branch.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw DataError(_file, field, what);
    }

    // A returned accessor has a valid buffer view, which ForEach relies on when it indexes without
    // a check of its own. The reference points into the parsed model.
    const tinygltf::Accessor& AccessorAt(int index, const std::string& field) const {
        if (index < 0 || index >= static_cast<int>(_g.accessors.size())) Fail(field, "refers to a missing accessor");
        const auto& a = _g.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) Fail(field, "uses a sparse accessor, which is not supported");
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(_g.bufferViews.size()))
            Fail(field, "has an accessor without data");
        return a;
    }

    /// The accessor's elements as floats, `components` per element (normalised integers scaled to 0..1).
    std::vector<float> Floats(int index, int components, const std::string& field) const {
        const auto& a = AccessorAt(index, field);
        // The shape must match exactly: a VEC4 is refused where three components are expected
        // rather than cut short, since callers step through the flat result by that number.
        int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (have != components)
            Fail(field,
                 "has " + std::to_string(have) + " components a value, " + std::to_string(components) + " expected");
        std::vector<float> out;
        out.reserve(a.count * static_cast<size_t>(components));
        // Elements are appended one after another, so component c of element i ends up at i *
        // components + c.
        ForEach(a, field, [&](const unsigned char* p) {
            for (int c = 0; c < components; ++c) out.push_back(Component(a, p, c));
        });
        return out;
    }

    /// The accessor's elements as unsigned integers (indices, joints).
    std::vector<std::uint32_t> Integers(int index, int components, const std::string& field) const {
        const auto& a = AccessorAt(index, field);
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components)
            Fail(field, "has the wrong number of components a value");
        // Signed and float types are refused here, so the default case of Unsigned sees only
        // 32-bit values when called from this method.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            Fail(field, "must hold unsigned integers");
        std::vector<std::uint32_t> out;
        out.reserve(a.count * static_cast<size_t>(components));
        ForEach(a, field, [&](const unsigned char* p) {
            for (int c = 0; c < components; ++c) out.push_back(Unsigned(a.componentType, p, c));
        });
        return out;
    }

private:
    // Calls fn with a pointer to the first byte of each element in turn. The pointer may be
    // unaligned and is meant for use within the call.
    template <class Fn> void ForEach(const tinygltf::Accessor& a, const std::string& field, Fn fn) const {
        const auto& view = _g.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(_g.buffers.size()))
            Fail(field, "refers to a missing buffer");
        const auto& buffer = _g.buffers[static_cast<size_t>(view.buffer)].data;
        int elementSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType)) *
                          tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (elementSize <= 0) Fail(field, "has an unknown component type");
        // A stride of 0 means tightly packed, so elements follow one another at their own size: 12
        // bytes for three floats. Interleaved data gives a larger stride.
        size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(elementSize);
        size_t start = view.byteOffset + a.byteOffset;
        // The last element needs its own bytes, not a full stride: three 12-byte elements spaced
        // 32 apart end at 2 * 32 + 12 = 76. With no elements, count - 1 would wrap, so that case
        // is tested first.
        if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(elementSize) > buffer.size())
            Fail(field, "reads beyond the end of its buffer");
        for (size_t i = 0; i < a.count; ++i) fn(buffer.data() + start + stride * i);
    }

    // Wider values are copied with memcpy because p need not be aligned for their type; c counts
    // components, not bytes.
    static std::uint32_t Unsigned(int type, const unsigned char* p, int c) {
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

    // Normalised integers are divided by their type's largest value, so an unsigned byte of 255
    // gives 1.0; without the flag they keep their plain value.
    float Component(const tinygltf::Accessor& a, const unsigned char* p, int c) const {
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
            // Signed types have one more negative value than positive: -128 / 127 is about -1.008,
            // so the result is held at -1.
            return a.normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            float v = static_cast<float>(Unsigned(a.componentType, p, c));
            return a.normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t s;
            std::memcpy(&s, p + c * 2, 2);
            // As with bytes, -32768 would fall just below -1 without the limit.
            return a.normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
        }
        default:
            return static_cast<float>(Unsigned(a.componentType, p, c));
        }
    }

    // Held by reference, so the parsed model must outlive the reader.
    const tinygltf::Model& _g;
    std::string _file;
};

// Shape names come from the mesh's extras, a common convention of exporters and no part of core
// glTF. An entry that is no string still adds an empty name, which keeps later names at their
// shape's index.
std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh) {
    std::vector<std::string> names;
    if (mesh.extras.IsObject() && mesh.extras.Has("targetNames")) {
        const auto& list = mesh.extras.Get("targetNames");
        for (size_t i = 0; i < list.ArrayLen(); ++i)
            names.push_back(list.Get(static_cast<int>(i)).IsString() ? list.Get(static_cast<int>(i)).Get<std::string>()
                                                                     : "");
    }
    return names;
}

// Joins all primitives of a glTF mesh into one vertex list, with one sub-mesh and one material
// index for each. Every per-vertex list must grow by the same count in each round, so attributes a
// primitive lacks are filled in. Faults are thrown through the reader before a mesh is returned.
Model::MeshEntry ConvertMesh(const tinygltf::Model& g, const Reader& r, int meshIndex) {
    const auto& src = g.meshes[static_cast<size_t>(meshIndex)];
    const std::string at = "meshes[" + std::to_string(meshIndex) + "]";
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<std::uint32_t>> lists;
    std::vector<std::string> names = TargetNames(src);
    // The first primitive sets the number of blend shapes; the others must match it, because a
    // shape covers the vertices of the whole mesh.
    size_t targetCount = src.primitives.empty() ? 0 : src.primitives.front().targets.size();
    std::vector<BlendShape> shapes(targetCount);
    Model::MeshEntry entry;
    bool skinned = false;

    for (size_t p = 0; p < src.primitives.size(); ++p) {
        const auto& prim = src.primitives[p];
        const std::string pat = at + ".primitives[" + std::to_string(p) + "]";
        // A mode of -1 means none was given, and glTF's default is triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
            r.Fail(pat + ".mode", "only triangles are supported");
        // Gives the attribute's accessor index, or -1 when the primitive lacks it.
        auto attribute = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        int pos = attribute("POSITION");
        if (pos < 0) r.Fail(pat + ".attributes", "has no POSITION");
        // Taken before this primitive's vertices are added: its indices count from 0 and are
        // shifted by this amount. After a primitive of 24 vertices, index 5 of the next becomes
        // 29.
        auto base = static_cast<std::uint32_t>(positions.size());
        auto pv = r.Floats(pos, 3, pat + ".attributes.POSITION");
        size_t n = pv.size() / 3;
        for (size_t i = 0; i < n; ++i) positions.push_back(Mirror(Vector3(pv[i * 3], pv[i * 3 + 1], pv[i * 3 + 2])));
        if (int a = attribute("NORMAL"); a >= 0) {
            auto v = r.Floats(a, 3, pat + ".attributes.NORMAL");
            if (v.size() != n * 3) r.Fail(pat + ".attributes.NORMAL", "count differs from POSITION");
            for (size_t i = 0; i < n; ++i) normals.push_back(Mirror(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
        } else {
            // Zero normals hold the place of missing ones and later cause the mesh's normals to be
            // recalculated.
            normals.insert(normals.end(), n, Vector3(0.0f));
        }
        if (int a = attribute("TEXCOORD_0"); a >= 0) {
            auto v = r.Floats(a, 2, pat + ".attributes.TEXCOORD_0");
            if (v.size() != n * 2) r.Fail(pat + ".attributes.TEXCOORD_0", "count differs from POSITION");
            for (size_t i = 0; i < n; ++i) uvs.emplace_back(v[i * 2], v[i * 2 + 1]);
        } else {
            uvs.insert(uvs.end(), n, Vector2(0.0f));
        }
        int joints = attribute("JOINTS_0"), jw = attribute("WEIGHTS_0");
        // The two comparisons differ exactly when one attribute is present without the other;
        // neither is usable alone.
        if ((joints >= 0) != (jw >= 0)) r.Fail(pat + ".attributes", "has JOINTS_0 without WEIGHTS_0 or the reverse");
        if (joints >= 0) {
            skinned = true;
            auto j = r.Integers(joints, 4, pat + ".attributes.JOINTS_0");
            auto w = r.Floats(jw, 4, pat + ".attributes.WEIGHTS_0");
            if (j.size() != n * 4 || w.size() != n * 4)
                r.Fail(pat + ".attributes.JOINTS_0", "count differs from POSITION");
            // Earlier primitives may have had no skin. Growing the list to base gives their
            // vertices default entries, so this primitive's weights start at its own first vertex.
            weights.resize(base);
            for (size_t i = 0; i < n; ++i) {
                BoneWeight bw;
                float total = 0.0f;
                for (size_t k = 0; k < 4; ++k) {
                    bw.boneIndex[k] = static_cast<std::uint16_t>(j[i * 4 + k]);
                    bw.weight[k] = w[i * 4 + k];
                    total += w[i * 4 + k];
                }
                // Weights are scaled to add up to 1: 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0. A
                // vertex whose weights are all zero is left alone, as dividing would give NaN.
                if (total > 0.0f)
                    for (float& x : bw.weight) x /= total;
                weights.push_back(bw);
            }
        } else if (skinned) {
            // Once one primitive has been skinned, later ones without weights are padded to stay
            // in step with the positions.
            weights.resize(positions.size());
        }
        if (prim.targets.size() != targetCount) r.Fail(pat + ".targets", "differs in count from the first primitive's");
        for (size_t t = 0; t < targetCount; ++t) {
            const std::string tat = pat + ".targets[" + std::to_string(t) + "]";
            // Appends this primitive's deltas for one shape, zeros when the target lacks the
            // attribute, so each delta list stays as long as the vertex list.
            auto get = [&](const char* name, std::vector<Vector3>& into) {
                auto it = prim.targets[t].find(name);
                if (it == prim.targets[t].end()) {
                    into.insert(into.end(), n, Vector3(0.0f));
                    return;
                }
                auto v = r.Floats(it->second, 3, tat + "." + name);
                if (v.size() != n * 3) r.Fail(tat + "." + name, "count differs from POSITION");
                for (size_t i = 0; i < n; ++i) into.push_back(Mirror(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
            };
            get("POSITION", shapes[t].deltaVertices);
            get("NORMAL", shapes[t].deltaNormals);
        }
        std::vector<std::uint32_t> indices;
        if (prim.indices >= 0) {
            indices = r.Integers(prim.indices, 1, pat + ".indices");
            for (auto& i : indices) {
                // The test comes before the shift, so a primitive can refer only to its own
                // vertices and not to a neighbour's.
                if (i >= n) r.Fail(pat + ".indices", "refers to a vertex beyond POSITION's count");
                i += base;
            }
        } else {
            // Without indices the vertices form triangles in the order they are stored.
            for (std::uint32_t i = 0; i < n; ++i) indices.push_back(base + i);
        }
        // Tested before the loop that reverses the triangles, which works in threes and would pass
        // over a leftover.
        if (indices.size() % 3 != 0) r.Fail(pat + ".indices", "count is not a multiple of 3");
        // Mirroring X turns glTF's counter-clockwise fronts into the engine's clockwise ones only if
        // each triangle's order is reversed too.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
        lists.push_back(std::move(indices));
        // Kept in step with the sub-meshes; -1 stands for a primitive without a material.
        entry.materials.push_back(prim.material);
    }
    if (skinned) weights.resize(positions.size());

    auto mesh = std::make_shared<Mesh>(src.name.empty() ? at : src.name);
    bool needNormals = false;
    // A single zero normal anywhere, given or filled in, has the normals of the whole mesh
    // recalculated in place of the file's.
    for (const auto& nrm : normals) needNormals |= nrm == Vector3(0.0f);
    mesh->SetVertices(std::move(positions));
    mesh->SetUV(std::move(uvs));
    // Vertices and triangles are set before the normals and bounds, which are worked out from
    // them.
    mesh->SetSubMeshTriangles(lists);
    if (needNormals) mesh->RecalculateNormals();
    else mesh->SetNormals(std::move(normals));
    if (skinned) mesh->SetBoneWeights(std::move(weights));
    for (size_t t = 0; t < targetCount; ++t) {
        // A shape with a missing or empty name is called after its index: the third becomes "Key
        // 2".
        shapes[t].name = t < names.size() && !names[t].empty() ? names[t] : "Key " + std::to_string(t);
        bool anyNormal = false;
        for (const auto& d : shapes[t].deltaNormals) anyNormal |= d != Vector3(0.0f);
        // Normal deltas that are all zero change nothing, so the list is emptied; a target without
        // NORMAL ends up the same way.
        if (!anyNormal) shapes[t].deltaNormals.clear();
        mesh->AddBlendShape(std::move(shapes[t]));
    }
    mesh->RecalculateBounds();
    // Default weights are turned into percent, so 0.5 becomes 50. Shapes the file gives no weight
    // for start at 0, so there is one entry for each shape.
    for (size_t t = 0; t < targetCount; ++t)
        entry.weights.push_back(t < src.weights.size() ? static_cast<float>(src.weights[t]) * 100.0f : 0.0f);
    entry.mesh = std::move(mesh);
    return entry;
}

// Fills out with one animation's channels: each joins a sampler's times and values to a node and a
// property. Counts are checked before values are changed, and the whole import fails on the first
// bad channel.
void ConvertAnimation(const tinygltf::Model& g, const Reader& r, int index, Model::Animation& out) {
    const auto& src = g.animations[static_cast<size_t>(index)];
    const std::string at = "animations[" + std::to_string(index) + "]";
    out.name = src.name.empty() ? at : src.name;
    for (size_t c = 0; c < src.channels.size(); ++c) {
        const auto& ch = src.channels[c];
        const std::string cat = at + ".channels[" + std::to_string(c) + "]";
        // Both indices come straight from the file and are used below or stored for later, so they
        // are checked first.
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(src.samplers.size()))
            r.Fail(cat + ".sampler", "refers to a missing sampler");
        if (ch.target_node < 0 || ch.target_node >= static_cast<int>(g.nodes.size()))
            r.Fail(cat + ".target.node", "refers to a missing node");
        const auto& s = src.samplers[static_cast<size_t>(ch.sampler)];
        Model::Channel out_ch;
        out_ch.node = ch.target_node;
        // Translation and scale are vectors of three; rotation overrides this with 4, and weights
        // with 1 because their accessor is a flat list of scalars.
        int components = 3;
        if (ch.target_path == "translation") out_ch.path = Path::Translation;
        else if (ch.target_path == "rotation") out_ch.path = Path::Rotation, components = 4;
        else if (ch.target_path == "scale") out_ch.path = Path::Scale;
        else if (ch.target_path == "weights") out_ch.path = Path::Weights, components = 1;
        else r.Fail(cat + ".target.path", "\"" + ch.target_path + "\" is not a known property");
        // Any other mode, LINEAR included, leaves the channel's initial interpolation.
        if (s.interpolation == "STEP") out_ch.interpolation = Model::Channel::Interpolation::Step;
        else if (s.interpolation == "CUBICSPLINE") out_ch.interpolation = Model::Channel::Interpolation::CubicSpline;
        out_ch.times = r.Floats(s.input, 1, cat + " input");
        out_ch.values = r.Floats(s.output, components, cat + " output");
        size_t keys = out_ch.times.size();
        // Each cubic spline key carries two tangents besides its value, so three rotation keys
        // need 3 * 3 * 4 = 36 floats.
        size_t per = out_ch.interpolation == Model::Channel::Interpolation::CubicSpline ? 3 : 1;
        if (out_ch.path == Path::Weights) {
            // A weights channel holds one value for each shape at each key, and the shape count is
            // not looked up here. With 4 linear keys, 8 values fit as two shapes and 10 are
            // refused.
            if (keys == 0 || out_ch.values.size() % (keys * per) != 0)
                r.Fail(cat + " output", "count does not fit the key times");
            // Percent again, to match the default weights set in ConvertMesh. Tangents are scaled
            // too, so the curve keeps its form.
            for (float& v : out_ch.values) v *= 100.0f;
        } else {
            if (out_ch.values.size() != keys * per * static_cast<size_t>(components))
                r.Fail(cat + " output", "count does not fit the key times");
            for (size_t i = 0; i + static_cast<size_t>(components) <= out_ch.values.size();
                 i += static_cast<size_t>(components)) {
                // The same sign changes as Mirror, made in place on the flat list, where a
                // rotation is stored as x, y, z, w.
                if (out_ch.path == Path::Translation) out_ch.values[i] = -out_ch.values[i];
                if (out_ch.path == Path::Rotation)
                    out_ch.values[i + 1] = -out_ch.values[i + 1], out_ch.values[i + 2] = -out_ch.values[i + 2];
            }
        }
        // Later code may then take the last key as the latest; two keys at the same time are
        // allowed.
        for (size_t k = 1; k < keys; ++k)
            if (out_ch.times[k] < out_ch.times[k - 1]) r.Fail(cat + " input", "key times go backwards");
        if (keys) out.length = std::max(out.length, out_ch.times.back());
        out.channels.push_back(std::move(out_ch));
    }
}

} // namespace

// Loads and converts a whole file, in an order where each stage can check its indices against
// earlier ones: pictures, materials, meshes, nodes, skins, then animations. List positions match
// the file's throughout, so glTF indices serve unchanged in the model. A file that cannot be
// loaded or converted throws, and no partly filled model is returned.
std::shared_ptr<const Model> ImportGltf(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    tinygltf::TinyGLTF loader;
    // Set before loading, because stb_image is left out of tinygltf here and it has no decoder of
    // its own to fall back on.
    loader.SetImageLoader(&DecodeImage, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    std::error_code ec;
    // With an error code the test does not throw, so a path that cannot be examined is reported as
    // missing too.
    if (!std::filesystem::is_regular_file(file, ec)) throw DataError(fileName, "", "the model is missing");
    bool binary = file.extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&g, &err, &warn, fileName)
                     : loader.LoadASCIIFromFile(&g, &err, &warn, fileName);
    // When the loader leaves no error text, its warnings are the only clue to the failure.
    if (!ok) throw DataError(fileName, "", "is not a readable glTF 2.0 model: " + (err.empty() ? warn : err));
    Reader r(g, fileName);

    auto model = std::make_shared<Model>();
    model->file = fileName;
    model->name = file.stem().string();

    for (size_t i = 0; i < g.images.size(); ++i) {
        const auto& im = g.images[i];
        // A picture the callback never filled has no pixels, and leaving it out would shift the
        // index of those after it.
        if (im.image.empty()) r.Fail("images[" + std::to_string(i) + "]", "has no embedded picture");
        model->images.push_back(
            std::make_shared<Image>(im.width, im.height, im.image, fileName + ": images[" + std::to_string(i) + "]"));
    }
    for (size_t i = 0; i < g.materials.size(); ++i) {
        const auto& src = g.materials[i];
        auto m = std::make_shared<Material>(src.name.empty() ? "materials[" + std::to_string(i) + "]" : src.name);
        const auto& f = src.pbrMetallicRoughness.baseColorFactor;
        // Only a full set of four numbers is used; otherwise the material keeps its initial
        // colour.
        if (f.size() == 4) m->SetColor(Color(f[0], f[1], f[2], f[3]));
        int tex = src.pbrMetallicRoughness.baseColorTexture.index;
        if (tex >= 0) {
            if (tex >= static_cast<int>(g.textures.size()))
                r.Fail("materials[" + std::to_string(i) + "].baseColorTexture", "refers to a missing texture");
            // The material names a texture, which in turn names a picture: texture 3 with source 1
            // leads to images[1].
            int source = g.textures[static_cast<size_t>(tex)].source;
            if (source < 0 || source >= static_cast<int>(model->images.size()))
                r.Fail("textures[" + std::to_string(tex) + "].source", "refers to a missing image");
            m->SetTexture("_BaseMap", model->images[static_cast<size_t>(source)]);
            int sampler = g.textures[static_cast<size_t>(tex)].sampler;
            // A texture without a sampler sets no flag, as glTF repeats by default. Only the
            // horizontal wrap mode is looked at.
            if (sampler >= 0 && sampler < static_cast<int>(g.samplers.size()) &&
                g.samplers[static_cast<size_t>(sampler)].wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
                m->SetFloat("_Clamp", 1.0f);
        }
        // Float properties by name ("_ZWrite"), as the game's materials carry them.
        if (src.extras.IsObject())
            for (const std::string& key : src.extras.Keys())
                if (src.extras.Get(key).IsNumber())
                    m->SetFloat(key, static_cast<float>(src.extras.Get(key).GetNumberAsDouble()));
        // Set after the extras, so the standard alphaMode and doubleSided fields win over extras
        // of the same property name.
        if (src.alphaMode == "MASK") m->SetFloat("_Cutoff", static_cast<float>(src.alphaCutoff));
        if (src.doubleSided) m->SetFloat("_Cull", 0.0f);
        model->materials.push_back(std::move(m));
    }
    for (size_t i = 0; i < g.meshes.size(); ++i) {
        model->meshes.push_back(ConvertMesh(g, r, static_cast<int>(i)));
        // An index of -1 passes, as a primitive may have no material.
        for (int& mat : model->meshes.back().materials)
            if (mat >= static_cast<int>(model->materials.size()))
                r.Fail("meshes[" + std::to_string(i) + "]", "refers to a missing material");
    }

    // All nodes exist before the loop, because a node sets the parent of children that may come
    // later in the list. The reference n stays valid as the vector does not grow.
    model->nodes.resize(g.nodes.size());
    for (size_t i = 0; i < g.nodes.size(); ++i) {
        const auto& src = g.nodes[i];
        const std::string at = "nodes[" + std::to_string(i) + "]";
        Model::Node& n = model->nodes[i];
        n.name = src.name.empty() ? at : src.name;
        if (src.matrix.size() == 16) {
            Matrix4 m(1.0f);
            // Both sides store columns one after another: k = 12 goes to m[3][0], the x of the
            // translation.
            for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
            m = Mirror(m);
            n.position = Vector3(m[3]);
            // The length of each of the first three columns is the scale along that axis. Dividing
            // it out leaves the pure rotation that quat_cast expects.
            n.scale = Vector3(glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2])));
            glm::mat3 rot{Vector3(m[0]) / n.scale.x, Vector3(m[1]) / n.scale.y, Vector3(m[2]) / n.scale.z};
            n.rotation = glm::quat_cast(rot);
        } else {
            if (src.translation.size() == 3)
                n.position = Mirror(Vector3(src.translation[0], src.translation[1], src.translation[2]));
            // glTF stores a quaternion as x, y, z, w while the constructor takes w first, hence
            // element 3 in front.
            if (src.rotation.size() == 4)
                n.rotation =
                    Mirror(Quaternion(static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                                      static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2])));
            // Scale is not mirrored: flipping X on both sides leaves a stretch along the axes as
            // it was.
            if (src.scale.size() == 3) n.scale = Vector3(src.scale[0], src.scale[1], src.scale[2]);
        }
        // Negative values mean the node has none, so only the upper bound is tested.
        if (src.mesh >= static_cast<int>(g.meshes.size())) r.Fail(at + ".mesh", "refers to a missing mesh");
        if (src.skin >= static_cast<int>(g.skins.size())) r.Fail(at + ".skin", "refers to a missing skin");
        n.mesh = src.mesh;
        n.skin = src.skin;
        for (int c : src.children) {
            if (c < 0 || c >= static_cast<int>(g.nodes.size()) || c == static_cast<int>(i))
                r.Fail(at + ".children", "refers to a missing node");
            // Parents start out negative, so a value of 0 or more means another node, or an
            // earlier entry of this list, has claimed the child.
            if (model->nodes[static_cast<size_t>(c)].parent >= 0)
                r.Fail(at + ".children", "node " + std::to_string(c) + " has two parents");
            model->nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
            n.children.push_back(c);
        }
    }
    // A cycle leaves nodes that never reach a root.
    for (size_t i = 0; i < model->nodes.size(); ++i) {
        int steps = 0;
        // A path without repeats visits at most as many nodes as there are, so with three nodes a
        // fourth step proves a cycle. The climb through the parents of a skin's joints relies on
        // this check to end.
        for (int p = static_cast<int>(i); p >= 0; p = model->nodes[static_cast<size_t>(p)].parent)
            if (++steps > static_cast<int>(model->nodes.size()))
                r.Fail("nodes[" + std::to_string(i) + "]", "is part of a cycle");
    }
    // The file's default scene is used, else the first. When that index lies beyond the list, the
    // nodes without a parent become the roots.
    int sceneIndex = g.defaultScene >= 0 ? g.defaultScene : 0;
    if (sceneIndex < static_cast<int>(g.scenes.size())) {
        for (int root : g.scenes[static_cast<size_t>(sceneIndex)].nodes) {
            if (root < 0 || root >= static_cast<int>(g.nodes.size()))
                r.Fail("scenes[" + std::to_string(sceneIndex) + "].nodes", "refers to a missing node");
            model->roots.push_back(root);
        }
    } else {
        for (size_t i = 0; i < model->nodes.size(); ++i)
            if (model->nodes[i].parent < 0) model->roots.push_back(static_cast<int>(i));
    }

    for (size_t i = 0; i < g.skins.size(); ++i) {
        const auto& src = g.skins[i];
        const std::string at = "skins[" + std::to_string(i) + "]";
        Model::Skin s;
        s.name = src.name;
        for (int j : src.joints) {
            if (j < 0 || j >= static_cast<int>(g.nodes.size())) r.Fail(at + ".joints", "refers to a missing node");
            s.joints.push_back(j);
        }
        if (src.inverseBindMatrices >= 0) {
            // One 4 x 4 matrix is needed for each joint, so 20 joints take 320 floats.
            auto m = r.Floats(src.inverseBindMatrices, 16, at + ".inverseBindMatrices");
            if (m.size() != s.joints.size() * 16) r.Fail(at + ".inverseBindMatrices", "count differs from the joints");
            for (size_t j = 0; j < s.joints.size(); ++j) {
                Matrix4 b;
                // The accessor's 16 floats are in column order, as the matrix is, so they can be
                // copied as one block.
                std::memcpy(&b[0][0], &m[j * 16], 16 * sizeof(float));
                s.bindposes.push_back(Mirror(b));
            }
        } else {
            // glTF takes missing inverse bind matrices as identity, which mirroring would not
            // change.
            s.bindposes.assign(s.joints.size(), Matrix4(1.0f));
        }
        // The root bone: the declared skeleton, else the joint with no joint above it.
        s.rootJoint = src.skeleton;
        if (s.rootJoint < 0 && !s.joints.empty()) {
            s.rootJoint = s.joints.front();
            // Climbs from the first joint to the top and keeps the last joint it meets. With
            // joints 5 and 3, where 5 sits under 4 and 4 under 3, it passes over 4 and ends on 3.
            for (int p = model->nodes[static_cast<size_t>(s.rootJoint)].parent; p >= 0;
                 p = model->nodes[static_cast<size_t>(p)].parent)
                if (std::find(s.joints.begin(), s.joints.end(), p) != s.joints.end()) s.rootJoint = p;
        }
        model->skins.push_back(std::move(s));
    }
    // The link between mesh and skin exists only on nodes, so bind poses are set and joint indices
    // checked here, after both lists are built.
    for (const Model::Node& n : model->nodes)
        if (n.skin >= 0 && n.mesh >= 0) {
            Mesh& mesh = *model->meshes[static_cast<size_t>(n.mesh)].mesh;
            mesh.SetBindposes(model->skins[static_cast<size_t>(n.skin)].bindposes);
            // An index counts only where its weight is above zero, since unused slots may hold any
            // number. With 10 joints, index 10 with a weight of 0.2 is refused.
            for (const BoneWeight& bw : mesh.BoneWeights())
                for (size_t k = 0; k < 4; ++k)
                    if (bw.weight[k] > 0.0f &&
                        bw.boneIndex[k] >= model->skins[static_cast<size_t>(n.skin)].joints.size())
                        r.Fail("meshes[" + std::to_string(n.mesh) + "] JOINTS_0",
                               "refers to joint " + std::to_string(bw.boneIndex[k]) + " beyond skin \"" +
                                   model->skins[static_cast<size_t>(n.skin)].name + "\"");
        }

    // Sized up front so that each animation is filled in at its file index.
    model->animations.resize(g.animations.size());
    for (size_t i = 0; i < g.animations.size(); ++i) ConvertAnimation(g, r, static_cast<int>(i), model->animations[i]);
    return model;
}

} // namespace engine
