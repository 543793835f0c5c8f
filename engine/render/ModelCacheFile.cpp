// A model as the payload of its decoded cache file (DecodedCache): every part Model holds, in the order
// ImportGltf makes them, so that reading it back gives the same model without parsing or converting.
#include <unordered_map>

#include "engine/core/DataError.h"
#include "engine/core/DecodedCache.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

// Materials' pictures are the model's own, written by index.
using ImageIndex = std::unordered_map<const Image*, std::int32_t>;

// Writes the item count as 64 bits, then the items in order. putOne must write at least one byte
// per item, because GetList rejects a count larger than the bytes left.
template <class T> void PutList(CacheWriter& out, const std::vector<T>& list, auto putOne) {
    out.Put<std::uint64_t>(list.size());
    for (const T& item : list) putOne(item);
}

// The caller names T, since it cannot be deduced from the arguments. getOne must consume exactly
// what the matching putOne wrote: nothing marks where an item ends, so one field too many or too
// few shifts everything after it.
template <class T> std::vector<T> GetList(CacheReader& in, auto getOne) {
    // Each item takes at least one byte: a count beyond what is left is damage. Not reserved ahead: a
    // damaged count must not make a large allocation.
    std::size_t count = in.Count(1);
    std::vector<T> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(getOne());
    return list;
}

/// An enumeration's value read back must be one of its values, 0 to `last`.
template <class E> E GetEnum(CacheReader& in, E last) {
    // Read with the enumeration's own type, the same one the writer passes to Put, so both sides
    // agree on the width. As an unsigned 64-bit number a negative value becomes huge, so the
    // single comparison covers both ends of the range.
    auto value = in.Get<E>();
    if (static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(last))
        throw DataError(in.File(), "", "a kind is out of range");
    return value;
}

/// An index read back must name one of `count` things (or none, -1, where `orNone`).
int CheckedIndex(const CacheReader& in, std::int32_t index, std::size_t count, bool orNone, const char* what) {
    // The sign is tested before the cast to size_t. With a count of 3, indices 0 to 2 pass, 3 and
    // -2 throw, and -1 passes only where `orNone` is set.
    if ((orNone && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < count)) return index;
    throw DataError(in.File(), "", std::string("a ") + what + " index is out of range");
}

// Colours, floats and textures follow as three lists of name and value, in the order GetMaterial
// reads them. The property's name is written instead of the key the material holds, and reading
// sets the value by that name again.
void PutMaterial(CacheWriter& out, const Material& m, const ImageIndex& images) {
    out.PutString(m.Name());
    out.Put(m.GetShader());
    PutList(out, m.Colors(), [&](const auto& p) {
        out.PutString(Material::PropertyName(p.first));
        out.Put(p.second);
    });
    PutList(out, m.Floats(), [&](const auto& p) {
        out.PutString(Material::PropertyName(p.first));
        out.Put(p.second);
    });
    PutList(out, m.Textures(), [&](const auto& p) {
        out.PutString(Material::PropertyName(p.first));
        // A null texture and a picture that is not in the model's own list are both written as -1,
        // which reads back as no texture.
        auto it = p.second ? images.find(p.second.get()) : images.end();
        out.Put<std::int32_t>(it == images.end() ? -1 : it->second);
    });
}

std::shared_ptr<Material> GetMaterial(CacheReader& in, const std::vector<std::shared_ptr<const Image>>& images) {
    std::string name = in.GetString();
    // The name is read in a statement of its own because the order in which function arguments are
    // evaluated is unspecified; two reads in one call could swap. The loops below read each key
    // before its value for the same reason. Sky is the bound GetEnum accepts, so a shader kind
    // numbered above it needs this bound raised.
    auto m = std::make_shared<Material>(std::move(name), GetEnum(in, Material::Shader::Sky));
    for (std::size_t i = 0, n = in.Count(1); i < n; ++i) {
        std::string key = in.GetString();
        m->SetColor(key, in.Get<Color>());
    }
    for (std::size_t i = 0, n = in.Count(1); i < n; ++i) {
        std::string key = in.GetString();
        m->SetFloat(key, in.Get<float>());
    }
    for (std::size_t i = 0, n = in.Count(1); i < n; ++i) {
        std::string key = in.GetString();
        int image = CheckedIndex(in, in.Get<std::int32_t>(), images.size(), true, "picture");
        m->SetTexture(key, image < 0 ? nullptr : images[static_cast<std::size_t>(image)]);
    }
    return m;
}

// The field order here is the format: GetMesh reads the same sequence. Sub-meshes are written as
// ranges into the one triangle array, not as index lists of their own.
void PutMesh(CacheWriter& out, const Mesh& mesh) {
    out.PutString(mesh.Name());
    out.PutArray(mesh.Vertices());
    out.PutArray(mesh.Normals());
    out.PutArray(mesh.UV());
    out.PutArray(mesh.Triangles());
    out.PutArray(mesh.SubMeshes());
    out.PutArray(mesh.BoneWeights());
    out.PutArray(mesh.Bindposes());
    PutList(out, mesh.BlendShapes(), [&](const BlendShape& shape) {
        out.PutString(shape.name);
        out.PutArray(shape.deltaVertices);
        out.PutArray(shape.deltaNormals);
    });
    out.Put(mesh.GetBounds());
    out.Put<std::uint8_t>(mesh.IsDynamic() ? 1 : 0);
}

// Through the mesh's own setters, which refuse parts that do not fit its vertices.
std::shared_ptr<Mesh> GetMesh(CacheReader& in) {
    auto mesh = std::make_shared<Mesh>(in.GetString());
    // Vertices come first because the parts set after them are checked against them.
    mesh->SetVertices(in.GetArray<Vector3>());
    mesh->SetNormals(in.GetArray<Vector3>());
    mesh->SetUV(in.GetArray<Vector2>());
    std::vector<std::uint32_t> triangles = in.GetArray<std::uint32_t>();
    std::vector<std::vector<std::uint32_t>> lists;
    for (const SubMesh& s : in.GetArray<SubMesh>()) {
        // Comparing with the remainder avoids a sum that could wrap around. With 36 indices and a
        // start of 30, a count of 6 passes and 7 throws; the first test keeps the subtraction from
        // going below zero.
        if (s.indexStart > triangles.size() || s.indexCount > triangles.size() - s.indexStart)
            throw DataError(in.File(), "", "a sub-mesh runs past its triangles");
        lists.emplace_back(triangles.begin() + s.indexStart, triangles.begin() + s.indexStart + s.indexCount);
    }
    // The mesh takes one index list per sub-mesh, so the stored ranges have been cut back into
    // lists.
    mesh->SetSubMeshTriangles(lists);
    std::vector<BoneWeight> weights = in.GetArray<BoneWeight>();
    // No weights at all is valid, for a mesh without bones; otherwise there must be exactly one
    // entry per vertex.
    if (!weights.empty() && weights.size() != mesh->Vertices().size())
        throw DataError(in.File(), "", "a mesh's bone weights and vertices differ in number");
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindposes(in.GetArray<Matrix4>());
    for (std::size_t i = 0, n = in.Count(1); i < n; ++i) {
        BlendShape shape;
        shape.name = in.GetString();
        shape.deltaVertices = in.GetArray<Vector3>();
        shape.deltaNormals = in.GetArray<Vector3>();
        mesh->AddBlendShape(std::move(shape));
    }
    // The stored box is restored as written, not measured again from the vertices.
    mesh->SetBounds(in.Get<Bounds>());
    if (in.Get<std::uint8_t>()) mesh->MarkDynamic();
    return mesh;
}

} // namespace

// Parts are written so that what is referred to mostly precedes what refers to it: pictures before
// materials, materials before meshes, meshes before nodes, nodes before skins and animations.
// ReadDecoded relies on this order to check indices as it goes, so a change here needs the same
// change there.
void Model::WriteDecoded(CacheWriter& out) const {
    ImageIndex index;
    PutList(out, images, [&](const std::shared_ptr<const Image>& image) {
        // The number is the map's size before the insertion, so the first picture gets 0 and the
        // next 1. This equals its place in `images` as long as the pointers in that list are
        // distinct.
        index.emplace(image.get(), static_cast<std::int32_t>(index.size()));
        // The pictures are named after the model's file, which the reader knows.
        const std::string& source = image->Source();
        // rfind with position 0 tests only for a prefix. For a model file "a.glb", a source
        // "a.glb:2" is stored as ":2", and one that does not start with the file's path is stored
        // whole.
        out.PutString(source.rfind(file, 0) == 0 ? source.substr(file.size()) : source);
        image->WriteDecoded(out);
    });
    PutList(out, materials, [&](const std::shared_ptr<Material>& m) { PutMaterial(out, *m, index); });
    PutList(out, meshes, [&](const MeshEntry& entry) {
        PutMesh(out, *entry.mesh);
        out.PutArray(entry.materials);
        out.PutArray(entry.weights);
    });
    PutList(out, nodes, [&](const Node& n) {
        out.PutString(n.name);
        out.Put<std::int32_t>(n.parent);
        out.PutArray(n.children);
        out.Put(n.position);
        out.Put(n.rotation);
        out.Put(n.scale);
        out.Put<std::int32_t>(n.mesh);
        out.Put<std::int32_t>(n.skin);
    });
    out.PutArray(roots);
    PutList(out, skins, [&](const Skin& s) {
        out.PutString(s.name);
        out.PutArray(s.joints);
        out.Put<std::int32_t>(s.rootJoint);
        out.PutArray(s.bindposes);
    });
    PutList(out, animations, [&](const Animation& a) {
        out.PutString(a.name);
        out.Put(a.length);
        PutList(out, a.channels, [&](const Channel& c) {
            out.Put(c.path);
            out.Put(c.interpolation);
            out.Put<std::int32_t>(c.node);
            out.PutArray(c.times);
            out.PutArray(c.values);
        });
        out.PutString(a.extras);
    });
}

// Rebuilds the parts in the order WriteDecoded wrote them and checks each index against the list
// it points into, so that Instantiate can index those lists without range checks. A failed check
// throws, and the half-built model is released.
std::shared_ptr<const Model> Model::ReadDecoded(CacheReader& in, const std::filesystem::path& from) {
    auto model = std::make_shared<Model>();
    model->file = from.string();
    model->name = from.stem().string();
    model->images = GetList<std::shared_ptr<const Image>>(in, [&] {
        std::string source = in.GetString();
        // Puts back the path that was cut off on writing, using the path given now: ":2" read for
        // "b/a.glb" becomes "b/a.glb:2".
        if (source.empty() || source[0] == ':') source = model->file + source;
        return Image::ReadDecoded(in, std::move(source));
    });
    model->materials = GetList<std::shared_ptr<Material>>(in, [&] { return GetMaterial(in, model->images); });
    model->meshes = GetList<MeshEntry>(in, [&] {
        MeshEntry entry;
        entry.mesh = GetMesh(in);
        entry.materials = in.GetArray<int>();
        // MeshRenderer and SkinnedMeshRenderer receive their materials by sub-mesh, so the two
        // counts must agree.
        if (entry.materials.size() != entry.mesh->SubMeshes().size())
            throw DataError(in.File(), "", "a mesh's materials and sub-meshes differ in number");
        for (int m : entry.materials) CheckedIndex(in, m, model->materials.size(), true, "material");
        entry.weights = in.GetArray<float>();
        return entry;
    });
    model->nodes = GetList<Node>(in, [&] {
        Node n;
        n.name = in.GetString();
        n.parent = in.Get<std::int32_t>();
        n.children = in.GetArray<int>();
        n.position = in.Get<Vector3>();
        n.rotation = in.Get<Quaternion>();
        n.scale = in.Get<Vector3>();
        n.mesh = CheckedIndex(in, in.Get<std::int32_t>(), model->meshes.size(), true, "mesh");
        // Not checked yet, because the skins are stored after the nodes; the loop that follows the
        // skins does it.
        n.skin = in.Get<std::int32_t>();
        return n;
    });
    const std::size_t nodeCount = model->nodes.size();
    // Parents and children may name nodes later in the list, so they can be checked only once all
    // nodes are read. A parent may be -1 for none, but a child must exist.
    for (const Node& n : model->nodes) {
        CheckedIndex(in, n.parent, nodeCount, true, "node");
        for (int c : n.children) CheckedIndex(in, c, nodeCount, false, "node");
    }
    model->roots = in.GetArray<int>();
    for (int r : model->roots) CheckedIndex(in, r, nodeCount, false, "node");
    model->skins = GetList<Skin>(in, [&] {
        Skin s;
        s.name = in.GetString();
        s.joints = in.GetArray<int>();
        for (int j : s.joints) CheckedIndex(in, j, nodeCount, false, "node");
        s.rootJoint = CheckedIndex(in, in.Get<std::int32_t>(), nodeCount, true, "node");
        s.bindposes = in.GetArray<Matrix4>();
        // Instantiate finds a joint's bind pose by the joint's position in the list, which needs
        // one pose per joint.
        if (s.bindposes.size() != s.joints.size())
            throw DataError(in.File(), "", "a skin's bind poses and joints differ");
        return s;
    });
    // The check put off while the nodes were read; -1 stands for a node without a skin.
    for (const Node& n : model->nodes) CheckedIndex(in, n.skin, model->skins.size(), true, "skin");
    model->animations = GetList<Animation>(in, [&] {
        Animation a;
        a.name = in.GetString();
        a.length = in.Get<float>();
        a.channels = GetList<Channel>(in, [&] {
            Channel c;
            // Weights and CubicSpline are the highest values of their enumerations; a kind added
            // after either must become the new bound, or files that use it are refused.
            c.path = GetEnum(in, Channel::Path::Weights);
            c.interpolation = GetEnum(in, Channel::Interpolation::CubicSpline);
            // Unlike a node's mesh or skin, a channel's target may not be -1.
            c.node = CheckedIndex(in, in.Get<std::int32_t>(), nodeCount, false, "node");
            c.times = in.GetArray<float>();
            c.values = in.GetArray<float>();
            return c;
        });
        a.extras = in.GetString();
        return a;
    });
    return model;
}

} // namespace engine
