#pragma once
// Writes a glTF 2.0 binary (.glb): the JSON chunk and one BIN chunk holding every accessor's data.
// Nodes, meshes (with morph targets named in extras.targetNames), skins, materials and animations
// are added in order; the same calls give the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "tools/models/MeshBuilder.h"

class GlbWriter {
public:
    /// One animated property of a node: "translation", "rotation" (x, y, z, w) or "scale", linear keys.
    struct Channel {
        int node = -1;
        std::string path;
        std::vector<float> times;
        std::vector<float> values;
    };

    GlbWriter();

    /// The palette picture as texture 0 (added once); returns the texture index.
    int PaletteTexture();
    /// A material with a base colour (alpha included) and optional texture; extras carry the
    /// float properties the engine's materials read by name ("_ZWrite").
    int AddMaterial(const std::string& name, engine::Color color, int texture, bool doubleSided = false);
    /// A node under `parent` (-1: a root of the scene); returns its index.
    int AddNode(const std::string& name, int parent, engine::Vector3 position = engine::Vector3(0.0f),
                engine::Quaternion rotation = engine::Quaternion(1, 0, 0, 0),
                engine::Vector3 scale = engine::Vector3(1.0f));
    /// A mesh of one primitive drawn with `material`; returns the mesh index.
    int AddMesh(const MeshData& mesh, int material);
    /// Puts mesh `mesh` (and skin `skin`, -1: none) on node `node`.
    void SetMesh(int node, int mesh, int skin = -1);
    /// A skin over `joints` (node indices) with their world-to-bone bind matrices.
    int AddSkin(const std::string& name, const std::vector<int>& joints,
                const std::vector<engine::Matrix4>& inverseBinds);
    /// A clip of linear channels, with `extras` (the clip's events) stored beside it.
    void AddAnimation(const std::string& name, const std::vector<Channel>& channels, const nlohmann::json& extras);

    /// The file's bytes.
    std::vector<std::uint8_t> Bytes() const;
    /// Writes the bytes to `file`; throws when it cannot.
    void Save(const std::filesystem::path& file) const;
    /// Writes `text` to `file`; throws when it cannot.
    static void SaveText(const std::filesystem::path& file, const std::string& text);

private:
    int AddAccessor(const std::vector<float>& values, const char* type, int components, bool bounds, int target = -1);
    int AddIndices(const std::vector<std::uint32_t>& indices, std::uint32_t vertexCount);
    int AddJoints(const std::vector<std::array<std::uint8_t, 4>>& joints);
    int AddView(const void* data, std::size_t size, int target);

    nlohmann::json _json;
    std::vector<std::uint8_t> _bin;
    int _palette = -1;
};
