// The shipped models: the generator writes them byte for byte, they carry every name the game looks
// up, their skins and blend shapes are sound (the joints bend across their two bones without a
// crack), the idle pose is the "Idle" clip's, and the mutant keeps to its triangle budget.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Euler.h"
#include "engine/render/Model.h"

namespace {

namespace fs = std::filesystem;
using engine::Model;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

// Checks the shipped model files against the generator's output and against what the game asks of
// them. Some tests go through the engine's loader and inspect the nodes, meshes and skins it
// returns; others parse the raw bytes, to see weights, clips and events as stored. Names tie it
// together: animal, piece and part are joined into node names such as "Crab LeftArm Up", and a
// missing node gives a null mesh. Bone weights speak of skin joints and the hierarchy of nodes, so
// several tests translate between the two.
const fs::path kModels = fs::path(CHIMERA_ASSETS_DIR) / "Resources" / "Models";

// Binary mode keeps the bytes untouched on every platform. A file that cannot be opened gives an
// empty vector and no error.
std::vector<char> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A .glb's JSON and BIN chunks, read as the file stores them (before any loader tidies the data).
struct Glb {
    json doc;
    std::vector<char> bin;

    // A .glb starts with a 12-byte header. Each chunk then has a 4-byte length, a 4-byte type and
    // its data, so the JSON length is at 12 and its text at 20.
    explicit Glb(const fs::path& file) {
        std::vector<char> bytes = ReadBytes(file);
        std::uint32_t jsonLength = 0, binLength = 0;
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        doc = json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
        // With 100 bytes of JSON the next chunk's header is at 120 and its data at 128.
        std::size_t binAt = 20 + jsonLength;
        // The BIN chunk is optional; without it bin stays empty.
        if (binAt + 8 <= bytes.size()) {
            std::memcpy(&binLength, bytes.data() + binAt, 4);
            bin.assign(bytes.begin() + static_cast<std::ptrdiff_t>(binAt + 8),
                       bytes.begin() + static_cast<std::ptrdiff_t>(binAt + 8 + binLength));
        }
    }
    // The float values of accessor `index`.
    std::vector<float> Floats(int index) const {
        // An accessor gives type and count and names a buffer view, and the view says where the
        // bytes begin.
        const json& a = doc["accessors"][static_cast<std::size_t>(index)];
        const json& v = doc["bufferViews"][a["bufferView"].get<std::size_t>()];
        std::size_t count = a["count"].get<std::size_t>();
        std::map<std::string, std::size_t> width = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}, {"MAT4", 16}};
        // Ten VEC4 entries give 10 * 4 = 40 floats. The copy below takes them in one run from the
        // view's start, so it suits tightly packed float data that begins there.
        std::vector<float> out(count * width[a["type"].get<std::string>()]);
        std::memcpy(out.data(), bin.data() + v["byteOffset"].get<std::size_t>(), out.size() * sizeof(float));
        return out;
    }
};

const std::vector<std::string> kAnimals = {"Rhino", "Eagle", "Shark", "Crab", "Human"};
const std::vector<std::string> kPieces = {"Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};
// The order matters: the idle pose file stores its rotations and positions by index, and entry b
// is compared with bone b. The hips must stay first.
const std::vector<std::string> kBones = {"mixamorig:Hips",       "mixamorig:Spine",        "mixamorig:Head",
                                         "mixamorig:LeftArm",    "mixamorig:LeftForeArm",  "mixamorig:LeftHand",
                                         "mixamorig:RightArm",   "mixamorig:RightForeArm", "mixamorig:RightHand",
                                         "mixamorig:LeftUpLeg",  "mixamorig:LeftLeg",      "mixamorig:LeftFoot",
                                         "mixamorig:RightUpLeg", "mixamorig:RightLeg",     "mixamorig:RightFoot"};

// Every animal's head is one mesh; every other piece has an up and a down part.
bool OneMesh(const std::string& /*animal*/, const std::string& piece) { return piece == "Head"; }

// The mesh entry on the node of this name, or nullptr.
const Model::MeshEntry* MeshOf(const Model& model, const std::string& node) {
    // Both a missing node and a node without a mesh are marked by a negative index, and both give
    // nullptr here.
    int n = model.FindNode(node);
    if (n < 0 || model.nodes[static_cast<std::size_t>(n)].mesh < 0) return nullptr;
    return &model.meshes[static_cast<std::size_t>(model.nodes[static_cast<std::size_t>(n)].mesh)];
}

// Runs the generator into an empty temp folder, then compares first the file names and then the
// bytes, so changing the generator without writing the models again fails here.
TEST(ShippedModelsTest, TheShippedFilesAreWhatTheGeneratorWrites) {
    fs::path out = fs::temp_directory_path() / ("chimera-models-" + std::to_string(::getpid()));
    // Process ids are used again, so a folder left by an earlier run could otherwise add files the
    // generator no longer writes.
    fs::remove_all(out);
    ASSERT_EQ(std::system((std::string(CHIMERA_MODELS) + " " + out.string() + " > /dev/null").c_str()), 0);
    for (const char* folder : {"Models", "Particles"}) {
        std::set<std::string> written, shipped;
        for (const auto& e : fs::directory_iterator(out / folder)) written.insert(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(kModels.parent_path() / folder))
            shipped.insert(e.path().filename().string());
        // Compared as whole sets, this finds a file that is missing as well as one left behind
        // after the generator stopped writing it.
        EXPECT_EQ(written, shipped) << folder;
        for (const std::string& name : written) {
            SCOPED_TRACE(name);
            // Compared inside EXPECT_TRUE, so a failure does not print the bytes of two whole
            // models.
            EXPECT_TRUE(ReadBytes(out / folder / name) == ReadBytes(kModels.parent_path() / folder / name))
                << "differs from the generator's";
        }
    }
    fs::remove_all(out);
}

TEST(ShippedModelsTest, EveryShippedMeshFacesOutwardOnceLoaded) {
    for (const auto& e : fs::directory_iterator(kModels)) {
        if (e.path().extension() != ".glb") continue;
        auto model = Model::LoadFile(e.path());
        for (const auto& entry : model->meshes) {
            SCOPED_TRACE(e.path().filename().string() + " " + entry.mesh->Name());
            const auto& v = entry.mesh->Vertices();
            const auto& n = entry.mesh->Normals();
            const auto& t = entry.mesh->Triangles();
            // Counts triangles whose edges' cross product points against the normal of their first
            // corner. A triangle without area gives 0 and is not counted.
            int inward = 0;
            // The engine's fronts are clockwise in its left-handed space: the cross product of the
            // edges points along the normal.
            for (std::size_t i = 0; i + 2 < t.size(); i += 3)
                inward += glm::dot(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]), n[t[i]]) < 0.0f;
            EXPECT_EQ(inward, 0);
        }
    }
}

TEST(ShippedModelsTest, TheMutantCarriesEveryBonePieceAndBlendShape) {
    auto model = Model::LoadFile(kModels / "Mutant.glb");
    for (const std::string& bone : kBones) EXPECT_GE(model->FindNode(bone), 0) << bone;
    for (const std::string& piece : kPieces) EXPECT_GE(model->FindNode(piece + " Stump"), 0) << piece;
    ASSERT_NE(MeshOf(*model, "Torso"), nullptr);
    for (const std::string& animal : kAnimals) {
        ASSERT_GE(model->FindNode(animal), 0) << animal;
        for (const std::string& piece : kPieces) {
            SCOPED_TRACE(animal + " " + piece);
            if (OneMesh(animal, piece)) {
                const Model::MeshEntry* mesh = MeshOf(*model, animal + " " + piece);
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(mesh->mesh->BlendShapeCount(), 0) << "nothing drives a blend shape here";
                // The head has no up and down parts, so the checks below do not apply to it.
                continue;
            }
            const Model::MeshEntry* up = MeshOf(*model, animal + " " + piece + " Up");
            ASSERT_NE(up, nullptr);
            ASSERT_NE(MeshOf(*model, animal + " " + piece + " Down"), nullptr);
            if (animal == "Crab" && piece.find("Leg") != std::string::npos) {
                EXPECT_EQ(up->mesh->BlendShapeCount(), 0) << "nothing drives a blend shape on the crab's legs";
                continue;
            }
            // The crab's arms carry another shape before the stump, so theirs is at index 1 and
            // everyone else's at 0. The place matters as well as the name.
            int stump = animal == "Crab" && piece.find("Arm") != std::string::npos ? 1 : 0;
            // Fatal, so that the name below is not asked for at an index past the last shape.
            ASSERT_GT(up->mesh->BlendShapeCount(), stump);
            EXPECT_EQ(up->mesh->GetBlendShapeName(stump), "Stump");
        }
    }
    for (const auto& m : model->materials) {
        EXPECT_TRUE(m->HasProperty("_ZWrite")) << m->Name();
        EXPECT_NE(m->GetTexture("_BaseMap"), nullptr) << m->Name();
        EXPECT_FLOAT_EQ(m->GetColor().a, 1.0f) << m->Name();
    }
}

TEST(ShippedModelsTest, SkinWeightsSumToOneOverAtMostFourBonesAsStored) {
    // Read raw and not through the loader, so that weights which do not sum to one in the file
    // cannot be tidied before they are checked.
    Glb glb(kModels / "Mutant.glb");
    int skinned = 0;
    for (const json& mesh : glb.doc["meshes"])
        for (const json& p : mesh["primitives"]) {
            // A primitive without weights is not skinned and is passed over; the count at the end
            // makes sure that no piece was passed over this way.
            if (!p["attributes"].contains("WEIGHTS_0")) continue;
            ++skinned;
            // In glTF the second set of joints and weights holds influences five to eight.
            EXPECT_FALSE(p["attributes"].contains("WEIGHTS_1") || p["attributes"].contains("JOINTS_1"))
                << mesh["name"] << ": more than four influences a vertex";
            std::vector<float> w = glb.Floats(p["attributes"]["WEIGHTS_0"].get<int>());
            // Four floats belong to a vertex, so v / 4 is its number: index 8 starts vertex 2.
            // Weights of 0.75, 0.25, 0 and 0 pass.
            for (std::size_t v = 0; v + 3 < w.size(); v += 4) {
                ASSERT_NEAR(w[v] + w[v + 1] + w[v + 2] + w[v + 3], 1.0f, 1e-6f) << mesh["name"] << " vertex " << v / 4;
                // The sum alone is not enough, as 1.5 and -0.5 also make 1.
                for (std::size_t k = 0; k < 4; ++k) ASSERT_GE(w[v + k], 0.0f) << mesh["name"] << " vertex " << v / 4;
            }
        }
    EXPECT_EQ(skinned, 1 + 5 * 9) << "the torso and every piece mesh (two for every piece but the head)";
}

// An animal's skinned meshes: the torso and the animal's pieces, as they stand together.
std::vector<const engine::Mesh*> AnimalMeshes(const Model& model, const std::string& animal) {
    // The torso must exist, as its entry is used without a check; a piece name that finds no mesh
    // is simply left out below. With one head and two meshes for each limb that makes 1 + 1 + 4 *
    // 2 = 10.
    std::vector<const engine::Mesh*> out = {MeshOf(model, "Torso")->mesh.get()};
    for (const std::string& piece : kPieces)
        for (const std::string& part : {std::string(), std::string(" Up"), std::string(" Down")})
            if (const Model::MeshEntry* m = MeshOf(model, animal + " " + piece + part)) out.push_back(m->mesh.get());
    return out;
}

// A vertex's weight on skin joint `joint`.
float WeightOn(const engine::BoneWeight& bw, int joint) {
    // Summed over all four slots, since the same joint may stand in more than one.
    float sum = 0.0f;
    for (std::size_t k = 0; k < 4; ++k)
        if (bw.boneIndex[k] == joint) sum += bw.weight[k];
    return sum;
}

TEST(ShippedModelsTest, EveryJointOfTheHumanBendsAcrossItsTwoBones) {
    auto model = Model::LoadFile(kModels / "Mutant.glb");
    const Model::Skin& skin = model->skins.at(0);
    // Turns a node's index into its place in the skin, which is the number the bone weights use,
    // or -1 for a node the skin does not list.
    auto jointOf = [&](int node) {
        for (std::size_t j = 0; j < skin.joints.size(); ++j)
            if (skin.joints[j] == node) return static_cast<int>(j);
        return -1;
    };
    std::vector<const engine::Mesh*> meshes = AnimalMeshes(*model, "Human");
    for (const std::string& bone : kBones) {
        int node = model->FindNode(bone);
        int parentNode = model->nodes[static_cast<std::size_t>(node)].parent;
        // A bone without a parent has nothing to bend against.
        if (parentNode < 0) continue;
        SCOPED_TRACE(bone);
        int child = jointOf(node), parent = jointOf(parentNode);
        ASSERT_GE(parent, 0);
        // Counts vertices pulled by both bones at once. With none, the joint would turn like a
        // hinge between two stiff parts instead of bending. A vertex stored in two meshes at a
        // seam counts twice.
        int shared = 0;
        for (const engine::Mesh* mesh : meshes)
            for (const engine::BoneWeight& bw : mesh->BoneWeights())
                shared += WeightOn(bw, child) > 0.0f && WeightOn(bw, parent) > 0.0f;
        EXPECT_GE(shared, 8) << "vertices weighted across the bone and its parent";
    }
}

TEST(ShippedModelsTest, VerticesThatMeetMoveAsOneSoNoJointCracks) {
    auto model = Model::LoadFile(kModels / "Mutant.glb");
    for (const std::string& animal : kAnimals) {
        SCOPED_TRACE(animal);
        // Every vertex of the animal, by bind position: where two of one limb meet, they must follow
        // the same bones by the same weights, or a pose pulls them apart. (Two limbs may touch, as
        // the rhino's feet do, following bones of their own.)
        std::map<std::array<float, 3>, std::map<int, float>> at;
        // met counts repeated positions within one limb, and apart those among them whose weights
        // differ from the first vertex found there.
        int met = 0, apart = 0;
        for (const engine::Mesh* mesh : AnimalMeshes(*model, animal))
            for (int v = 0; v < mesh->VertexCount(); ++v) {
                Vector3 p = mesh->Vertices()[static_cast<std::size_t>(v)];
                const engine::BoneWeight& bw = mesh->BoneWeights()[static_cast<std::size_t>(v)];
                // Gathered by bone, so two vertices that list the same bones in a different slot
                // order still compare equal. Slots with weight 0 are dropped.
                std::map<int, float> influences;
                for (std::size_t k = 0; k < 4; ++k)
                    if (bw.weight[k] > 0.0f) influences[bw.boneIndex[k]] += bw.weight[k];
                // The first vertex at a position is kept and later ones are compared with it. The
                // position must match exactly, so vertices that are merely close do not count as
                // meeting.
                auto [it, fresh] = at.emplace(std::array<float, 3>{p.x, p.y, p.z}, influences);
                if (fresh) continue;
                bool oneLimb = false;
                // One bone in common is enough to count as the same limb: bones {3, 4} and {4, 5}
                // are compared, {3} and {7} are not.
                for (const auto& [bone, weight] : influences) oneLimb |= it->second.count(bone) > 0;
                if (!oneLimb) continue;
                ++met;
                if (it->second != influences) ++apart;
            }
        // Guards against an empty pass: if no positions matched at all, apart would be 0 as well.
        EXPECT_GT(met, 0);
        EXPECT_EQ(apart, 0) << "of " << met << " vertices meeting another";
    }
}

TEST(ShippedModelsTest, AStumpMovesOnlyItsOwnPieceAndStaysAtTheJoint) {
    auto model = Model::LoadFile(kModels / "Mutant.glb");
    const Model::Skin& skin = model->skins.at(0);
    for (const std::string& animal : kAnimals)
        for (const std::string& piece : kPieces) {
            // The crab's legs have no stump shape: their thighs stay whole when the shins come off.
            if (OneMesh(animal, piece) || (animal == "Crab" && piece.find("Leg") != std::string::npos)) continue;
            SCOPED_TRACE(animal + " " + piece);
            const engine::Mesh& mesh = *MeshOf(*model, animal + " " + piece + " Up")->mesh;
            bool arm = piece.find("Arm") != std::string::npos;
            // The upper bone of the limb, on the side given by the first letter: "LeftArm" gives
            // "mixamorig:LeftArm" and "RightLeg" gives "mixamorig:RightUpLeg".
            std::string joint =
                "mixamorig:" + (piece[0] == 'L' ? std::string("Left") : std::string("Right")) + (arm ? "Arm" : "UpLeg");
            int jointNode = model->FindNode(joint);
            // The joint's place in the model, from its bind pose.
            int jointIndex = -1;
            for (std::size_t j = 0; j < skin.joints.size(); ++j)
                if (skin.joints[j] == jointNode) jointIndex = static_cast<int>(j);
            ASSERT_GE(jointIndex, 0);
            // A bind pose takes model space into the joint's space. Its inverse goes the other
            // way, and column 3 of that matrix is the joint's position in the model.
            Vector3 at = Vector3(glm::inverse(skin.bindposes[static_cast<std::size_t>(jointIndex)])[3]);
            const engine::BlendShape& stump =
                mesh.BlendShapes()[static_cast<std::size_t>(mesh.GetBlendShapeIndex("Stump"))];
            // The vertices may also follow the bone above the joint, so that bone's place in the
            // skin is needed too.
            int parentIndex = -1;
            for (std::size_t j = 0; j < skin.joints.size(); ++j)
                if (skin.joints[j] == model->nodes[static_cast<std::size_t>(jointNode)].parent)
                    parentIndex = static_cast<int>(j);
            ASSERT_GE(parentIndex, 0);
            for (int v = 0; v < mesh.VertexCount(); ++v) {
                const auto& bw = mesh.BoneWeights()[static_cast<std::size_t>(v)];
                for (std::size_t k = 0; k < 4; ++k) {
                    // A slot without weight may name any bone, as it pulls on nothing.
                    if (bw.weight[k] <= 0.0f) continue;
                    ASSERT_TRUE(bw.boneIndex[k] == jointIndex || bw.boneIndex[k] == parentIndex)
                        << "vertex " << v << ": the up part follows its own bone and the one above it, never "
                        << "a bone the cut takes away";
                }
                // The vertex's place with the stump shape fully on. All of them must end within
                // 0.13 of the joint, or something would stick out where the limb was cut.
                Vector3 moved =
                    mesh.Vertices()[static_cast<std::size_t>(v)] + stump.deltaVertices[static_cast<std::size_t>(v)];
                ASSERT_LT(glm::length(moved - at), 0.13f) << "vertex " << v << " leaves the stump";
            }
        }
}

TEST(ShippedModelsTest, TheMutantKeepsToItsTriangleBudget) {
    auto model = Model::LoadFile(kModels / "Mutant.glb");
    // Gives 0 for a node that does not exist, so a whole piece and its up and down parts can be
    // added without asking which of them the animal has.
    auto triangles = [&](const std::string& node) {
        const Model::MeshEntry* m = MeshOf(*model, node);
        return m ? static_cast<int>(m->mesh->Triangles().size() / 3) : 0;
    };
    int all = 0;
    for (const auto& m : model->meshes) all += static_cast<int>(m.mesh->Triangles().size() / 3);
    int shown = triangles("Torso");
    for (const std::string& piece : kPieces) {
        // The heaviest animal is taken for each piece, so the total covers any mix of animals on
        // one body. If the heads had 300, 500 and 400 triangles, 500 would count.
        int most = 0;
        for (const std::string& animal : kAnimals)
            most = std::max(most, triangles(animal + " " + piece) + triangles(animal + " " + piece + " Up") +
                                      triangles(animal + " " + piece + " Down"));
        shown += most;
    }
    // Two limits: one for everything stored in the file, one for the heaviest body that can be
    // shown at once.
    EXPECT_LE(all, 25000);
    EXPECT_LE(shown, 6000);
}

TEST(ShippedModelsTest, TheClipsCarryTheFightsStatesAndEvents) {
    Glb glb(kModels / "Mutant.glb");
    std::map<std::string, json> clips;
    // Keyed by name, so the order of the clips in the file does not matter.
    for (const json& a : glb.doc["animations"]) clips[a["name"].get<std::string>()] = a;
    for (const char* name : {"Idle", "Uppercut", "Stun", "Head Hit"}) EXPECT_TRUE(clips.count(name)) << name;
    // Attack clips: the part in the name, the part and side in the impact's event.
    const std::map<std::string, std::pair<int, float>> attacks = {{"Arms Left Punch", {0, 1.0f}},
                                                                  {"Arms Right Punch", {0, 2.0f}},
                                                                  {"Head Butt", {1, 0.0f}},
                                                                  {"Legs Left Kick", {2, 1.0f}},
                                                                  {"Legs Right Kick", {2, 2.0f}}};
    for (const auto& [name, event] : attacks) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(clips.count(name));
        // In the table above, the int is 0 for arms, 1 for the head and 2 for legs; the float is 1
        // for left, 2 for right and 0 where there is no side.
        const json& events = clips[name]["extras"]["events"];
        // Exactly one event, as a second one would deal the damage of a single blow twice.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["function"], "DealDamage");
        EXPECT_EQ(events[0]["int"].get<int>(), event.first);
        EXPECT_FLOAT_EQ(events[0]["float"].get<float>(), event.second);
    }
    EXPECT_EQ(clips["Uppercut"]["extras"]["events"][0]["function"], "Uppercut");

    json controller = json::parse(ReadBytes(kModels / "Mutant.controller.json"));
    // States are kept apart by layer: attacks, idle and stun must be on the first, and the head
    // hit on the second, where it can play over them.
    std::set<std::string> base, hit;
    for (const json& s : controller["layers"][0]["states"]) base.insert(s["name"].get<std::string>());
    for (const json& s : controller["layers"][1]["states"]) hit.insert(s["name"].get<std::string>());
    for (const auto& [name, event] : attacks) EXPECT_TRUE(base.count(name)) << name;
    for (const char* name : {"Idle", "Uppercut", "Stun"}) EXPECT_TRUE(base.count(name)) << name;
    EXPECT_TRUE(hit.count("Head Hit"));
    // The two start out opposite: one transition is enough to set hitStarts, while a single attack
    // without a way back clears attacksEnd.
    bool hitStarts = false, attacksEnd = true;
    // The keys a transition may lack are read with an empty default, so such a transition just
    // does not match.
    for (const json& t : controller["transitions"]) {
        if (t.value("trigger", "") == "HeadHit" && t.value("layer", "") == "Hit Layer" && t["to"] == "Head Hit")
            hitStarts = true;
    }
    for (const auto& [name, event] : attacks) {
        bool back = false;
        // An exit time lets the state end by itself. A transition back to "Idle" without one would
        // not count here.
        for (const json& t : controller["transitions"])
            back |= t.value("from", "") == name && t["to"] == "Idle" && t.contains("exitTime");
        attacksEnd &= back;
    }
    EXPECT_TRUE(hitStarts) << "the trigger \"HeadHit\" starts \"Head Hit\" on the second layer";
    EXPECT_TRUE(attacksEnd) << "every attack goes back to \"Idle\" on its own";
}

// The rotation channel of `node` in `clip` at time t, sampled linearly as the clip reader does.
Quaternion SampleRotation(const Model::Animation& clip, int node, float t, Quaternion rest) {
    for (const auto& c : clip.channels) {
        if (c.node != node || c.path != Model::Channel::Path::Rotation) continue;
        // Moves on to the last key at or before t. With keys at 0, 0.5 and 1 and t = 0.6, k ends
        // at 1.
        std::size_t k = 0;
        while (k + 1 < c.times.size() && c.times[k + 1] <= t) ++k;
        // The file stores x, y, z, w and the constructor takes w first, so key 1 reads values 7,
        // 4, 5 and 6.
        auto key = [&](std::size_t i) {
            return Quaternion(c.values[i * 4 + 3], c.values[i * 4], c.values[i * 4 + 1], c.values[i * 4 + 2]);
        };
        // From the last key on, its value is held; there is no next key to blend towards.
        if (k + 1 >= c.times.size()) return key(k);
        // The share of the way to the next key: in the example (0.6 - 0.5) / (1 - 0.5) = 0.2.
        float f = (t - c.times[k]) / (c.times[k + 1] - c.times[k]);
        return glm::slerp(key(k), key(k + 1), f);
    }
    // A node that the clip does not turn keeps the rotation it was given as rest.
    return rest;
}

TEST(ShippedModelsTest, TheIdlePoseIsTheIdleClipAtItsNormalisedTime) {
    auto model = Model::LoadFile(kModels / "Mutant.glb");
    json pose = json::parse(ReadBytes(kModels / "Mutant Idle Pose.json"));
    const Model::Animation& idle = model->animations.at(static_cast<std::size_t>(model->FindAnimation("Idle")));
    // The stored time is a share of the clip's length: 0.5 in a clip of 2 s means 1 s.
    float at = pose["animNormalizedTime"].get<float>() * idle.length;
    // Fatal, because the loop indexes the stored rotations by bone.
    ASSERT_EQ(pose["_recoveryRotations"].size(), kBones.size());
    for (std::size_t b = 0; b < kBones.size(); ++b) {
        SCOPED_TRACE(kBones[b]);
        int node = model->FindNode(kBones[b]);
        const auto& n = model->nodes[static_cast<std::size_t>(node)];
        Quaternion clip = glm::normalize(SampleRotation(idle, node, at, n.rotation));
        const json& e = pose["_recoveryRotations"][b];
        Quaternion held = engine::EulerToQuaternion({e[0].get<float>(), e[1].get<float>(), e[2].get<float>()});
        // The absolute value is taken because q and -q are the same rotation. A dot product of
        // 0.99999 allows a difference of about half a degree.
        EXPECT_GT(std::abs(glm::dot(clip, held)), 0.99999f);
        // Positions are checked from the second bone on, against the node's own local position, so
        // the file must hold local offsets and not places in the model.
        if (b > 0) {
            const json& p = pose["_recoveryPositions"][b];
            EXPECT_NEAR(glm::length(Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()) - n.position),
                        0.0f, 1e-5f);
        }
    }
}

} // namespace
