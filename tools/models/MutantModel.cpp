#include "tools/models/MutantModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Euler.h"
#include "tools/models/GlbWriter.h"
#include "tools/models/MeshBuilder.h"

using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

namespace {

// --- The skeleton, in glTF space: +Y up, facing +Z, the mutant's left at +X. Its proportions are
// the ragdoll's: 1.05 units from the soles to the top of the head. ---
enum Bone : int {
    // The order matters: every parent stands before its children, so Resolve and Write can fill
    // their arrays in one forward pass. A value is also the index into kBones and the joint number
    // that SetBone stores in the vertices.
    Hips,
    Spine,
    Head,
    LeftArm,
    LeftForeArm,
    LeftHand,
    RightArm,
    RightForeArm,
    RightHand,
    LeftUpLeg,
    LeftLeg,
    LeftFoot,
    RightUpLeg,
    RightLeg,
    RightFoot,
    // Not a bone: it sizes the per-bone arrays and ends the loops over them.
    BoneCount
};

struct BoneInfo {
    // Becomes the node's name in the model, and Controller puts the head's name in the mask of its
    // hit layer.
    const char* name;
    // Index of the parent bone, or -1 for the root.
    int parent;
    Vector3 position; // world, at bind time (no bone is turned at bind time)
};

// Rows must follow the order of Bone, as At looks them up by that number. Positions are absolute,
// and Write subtracts the parent's: LeftForeArm at x 0.37 under LeftArm at 0.17 becomes a local
// offset of 0.20. The right side repeats the left with x negated.
const std::array<BoneInfo, BoneCount> kBones = {{
    {"mixamorig:Hips", -1, {0.0f, 0.50f, 0.0f}},
    {"mixamorig:Spine", Hips, {0.0f, 0.57f, 0.0f}},
    {"mixamorig:Head", Spine, {0.0f, 0.81f, 0.0f}},
    {"mixamorig:LeftArm", Spine, {0.17f, 0.76f, 0.0f}},
    {"mixamorig:LeftForeArm", LeftArm, {0.37f, 0.76f, 0.0f}},
    {"mixamorig:LeftHand", LeftForeArm, {0.57f, 0.76f, 0.0f}},
    {"mixamorig:RightArm", Spine, {-0.17f, 0.76f, 0.0f}},
    {"mixamorig:RightForeArm", RightArm, {-0.37f, 0.76f, 0.0f}},
    {"mixamorig:RightHand", RightForeArm, {-0.57f, 0.76f, 0.0f}},
    {"mixamorig:LeftUpLeg", Hips, {0.08f, 0.45f, 0.0f}},
    {"mixamorig:LeftLeg", LeftUpLeg, {0.08f, 0.23f, 0.0f}},
    {"mixamorig:LeftFoot", LeftLeg, {0.08f, 0.04f, 0.0f}},
    {"mixamorig:RightUpLeg", Hips, {-0.08f, 0.45f, 0.0f}},
    {"mixamorig:RightLeg", RightUpLeg, {-0.08f, 0.23f, 0.0f}},
    {"mixamorig:RightFoot", RightLeg, {-0.08f, 0.04f, 0.0f}},
}};

Vector3 At(int bone) { return kBones[static_cast<std::size_t>(bone)].position; }
Vector3 X(float s, Vector3 v) { return {v.x * s, v.y, v.z}; }
int ParentOf(int bone) { return kBones[static_cast<std::size_t>(bone)].parent; }

// --- Smooth joints. Each bone bends away from its parent along its axis; over a band of that axis
// the bone's weight rises from 0 to 1 and its parent's falls to 0. Where a piece comes off (neck,
// shoulders, elbows, hips, knees, the waist) the band lies past the joint, on the bone's own side,
// so nothing on the bone above ever follows a bone a cut takes away and a stump keeps its shape.
// At the wrists and ankles it lies before the joint, so the fists, claws and feet keep theirs. ---
struct Band {
    float from, to;
};

Band JointBand(int bone) {
    switch (bone) {
    case Head:
        return {0.0f, 0.05f};
    case LeftHand:
    case RightHand:
    case LeftFoot:
    case RightFoot:
        return {-0.06f, -0.02f};
    default:
        return {0.0f, 0.07f};
    }
}

// Where a bone points from its joint in the rest pose: arms out to their sides, the rest down.
Vector3 RestDirection(int bone) {
    switch (bone) {
    case LeftArm:
    case LeftForeArm:
    case LeftHand:
        return {1, 0, 0};
    case RightArm:
    case RightForeArm:
    case RightHand:
        return {-1, 0, 0};
    default:
        return {0, -1, 0};
    }
}

// Along the bone from its joint; the spine and the head rise from theirs.
Vector3 JointAxis(int bone) { return bone == Spine || bone == Head ? Vector3(0, 1, 0) : RestDirection(bone); }

// The bone's share against its parent's at `p`, eased, on a 1/1024 grid so that the shares of a
// vertex add up to exactly one.
float ShareAt(int bone, Vector3 p) {
    Band band = JointBand(bone);
    float t = glm::dot(p - MeshBuilder::Snap(At(bone)), JointAxis(bone));
    float f = std::clamp((t - band.from) / (band.to - band.from), 0.0f, 1.0f);
    return std::round(f * f * (3.0f - 2.0f * f) * 1024.0f) / 1024.0f;
}

// The child of `bone` whose band lies before its joint, that is on `bone`'s own vertices (-1: none).
int ChildBendingBefore(int bone) {
    for (int b = 0; b < BoneCount; ++b)
        if (ParentOf(b) == bone && JointBand(b).to <= 0.0f) return b;
    return -1;
}

// Spreads each vertex from the bone it was built on over the joints around it: at most three
// influences (its bone, the parent, a child bending before its joint), weights summing to one.
void SmoothJoints(MeshData& mesh) {
    for (std::size_t v = 0; v < mesh.joints.size(); ++v) {
        int own = mesh.joints[v][0], parent = ParentOf(own), child = ChildBendingBefore(own);
        Vector3 p = mesh.positions[v];
        float below = child < 0 ? 0.0f : ShareAt(child, p);
        float mine = parent < 0 ? 1.0f : ShareAt(own, p);
        const std::pair<int, float> shares[] = {
            {own, (1.0f - below) * mine}, {parent, (1.0f - below) * (1.0f - mine)}, {child, below}};
        std::array<std::uint8_t, 4> joints{};
        engine::Vector4 weights(0.0f);
        int slot = 0;
        for (const auto& [bone, weight] : shares)
            if (weight > 0.0f) {
                joints[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(bone);
                weights[slot++] = weight;
            }
        mesh.joints[v] = joints;
        mesh.weights[v] = weights;
    }
}

// Stump shapes: the part's length along `dir` from `base` shrinks to `stub`, its girth narrows a
// little towards the end and never exceeds `girth`, so the stump cap covers it.
std::function<Vector3(Vector3)> Stump(Vector3 base, Vector3 dir, float length, float stub, float girth) {
    // Captures by value, because the returned function outlives the parameters. The point is split
    // into a distance t along `dir`, which must have unit length, and an offset r across it. On an
    // arm of length 0.2 with stub 0.06, a point at the elbow has f = 1, moves to 0.06 from the
    // shoulder and keeps 0.8 of its offset.
    return [=](Vector3 p) {
        float t = glm::dot(p - base, dir);
        Vector3 r = p - base - dir * t;
        float f = std::clamp(t / length, 0.0f, 1.0f);
        // Points behind the base keep their distance, so the end that joins the body does not
        // slide; points beyond `length` have f clamped to 1 and all land at `stub`.
        float along = t < 0.0f ? t : stub * f;
        float scale = 1.0f - 0.2f * f;
        float len = glm::length(r) * scale;
        // Pulls far offsets in to exactly `girth`: a feather corner hanging 0.15 below the arm
        // ends up 0.07 away when the girth is 0.07.
        if (len > girth && len > 0.0f) scale *= girth / len;
        return base + dir * along + r * scale;
    };
}

// --- The pieces. Limbs are cut across into short lengths, so that they bend smoothly at the joints. ---
constexpr float kSegment = 0.025f;
// --- The pieces. ---
enum class Animal { Rhino, Eagle, Shark, Crab, Human };
// Indexed by the value of Animal, so both lists keep the same order. The names also start the
// mesh, group and loose piece names.
const char* const kAnimalNames[] = {"Rhino", "Eagle", "Shark", "Crab", "Human"};

struct Piece {
    std::string name;     // "LeftArm"
    MeshBuilder up, down; // down stays empty for one-mesh pieces
    bool twoMeshes = true;
    Piece(std::string n, const std::string& animal)
        : name(std::move(n)), up(animal + " " + name + " Up"), down(animal + " " + name + " Down") {
        up.SetSegmentLength(kSegment);
        down.SetSegmentLength(kSegment);
    }
};

// Shared by the Stump shapes and by the cap nodes in Write, so the cap sits where the shrunken
// part ends. Changing the length in one place alone would part them.
constexpr float kArmStub = 0.06f, kLegStub = 0.05f;

// The boxes of the eagle's left wing parts and of the shark's head, in 1/4096 units, kept from the
// first models: a cut piece's collider and the point it flies from come from its mesh's box, so the
// remade looks fill the same boxes and a cut plays as it was tuned.
struct Box4096 {
    Vector3 lo, hi;
};
constexpr Box4096 kEagleWingUp{{696, 2499, -184}, {1546, 3273, 184}};
constexpr Box4096 kEagleWingDown{{1516, 2007, -164}, {3309, 3255, 164}};
constexpr Box4096 kSharkHead{{-537, 3359, -614}, {537, 4792, 778}};

// Stretches a wing's feathers (the vertices from `first` on) out to the kept box's far end along the
// arm and its lowest point; the arm itself, which sets the box's other sides, stays as built, so the
// wing's parts still meet at the elbow.
void StretchToReach(MeshBuilder& b, std::size_t first, float s, const Box4096& reach) {
    auto [lo, hi] = b.BoxOf(first);
    if (s > 0) hi.x = reach.hi.x / 4096.0f;
    else lo.x = -reach.hi.x / 4096.0f;
    lo.y = reach.lo.y / 4096.0f;
    b.FitInto(lo, hi, first);
}

// Like the other heads, it is drawn in world coordinates at bind time, around the Head joint at y
// 0.81, and every vertex follows that one bone.
void HumanHead(MeshBuilder& b) {
    b.SetBone(Head);
    b.SetPaint(Paint::Skin);
    b.Ball({0, 0.935f, 0}, {0.13f, 0.13f, 0.12f}, 10, 6);
    b.Ball({0.13f, 0.93f, 0}, {0.022f, 0.032f, 0.02f}, 6, 4);
    b.Ball({-0.13f, 0.93f, 0}, {0.022f, 0.032f, 0.02f}, 6, 4);
    b.Ball({0, 0.915f, 0.122f}, {0.02f, 0.018f, 0.02f}, 6, 4);
    b.SetPaint(Paint::Hair);
    b.Ball({0, 1.01f, -0.012f}, {0.128f, 0.07f, 0.118f}, 10, 5);
    b.Prism({0.02f, 1.05f, 0.05f}, {0.0f, 1.1f, 0.09f}, 0.035f, 0.0f, 5);
    b.SetPaint(Paint::Ink);
    // The box reaches from z 0.106 to 0.12, while the curve of the head is at about 0.112 there,
    // so half of it is sunk and half stands out.
    b.Box({0.045f, 0.945f, 0.113f}, {0.024f, 0.036f, 0.014f});
    b.Box({-0.045f, 0.945f, 0.113f}, {0.024f, 0.036f, 0.014f});
    b.SetPaint(Paint::Flesh);
    b.Box({0, 0.88f, 0.112f}, {0.05f, 0.013f, 0.012f});
    b.Box({0.075f, 0.905f, 0.1f}, {0.025f, 0.014f, 0.01f});
    b.Box({-0.075f, 0.905f, 0.1f}, {0.025f, 0.014f, 0.01f});
}

void RhinoHead(MeshBuilder& b) {
    b.SetBone(Head);
    b.SetPaint(Paint::RhinoGrey);
    b.Ball({0, 0.925f, 0.0f}, {0.15f, 0.125f, 0.14f}, 8, 5);
    // With eight sides, the half-side turn puts the corners at 22.5, 67.5 degrees and so on, which
    // leaves flat faces towards the top, the bottom and both sides.
    b.Prism({0, 0.9f, 0.07f}, {0, 0.875f, 0.245f}, 0.1f, 0.08f, 8, 0.5f);
    b.Prism({0.1f, 0.99f, -0.02f}, {0.14f, 1.08f, -0.04f}, 0.035f, 0.0f, 5);
    b.Prism({-0.1f, 0.99f, -0.02f}, {-0.14f, 1.08f, -0.04f}, 0.035f, 0.0f, 5);
    b.SetPaint(Paint::Ivory);
    b.Prism({0, 0.935f, 0.2f}, {0, 1.08f, 0.27f}, 0.048f, 0.0f, 6);
    b.Prism({0, 0.98f, 0.1f}, {0, 1.045f, 0.125f}, 0.03f, 0.0f, 5);
    b.SetPaint(Paint::Ink);
    b.Box({0.085f, 0.955f, 0.115f}, {0.03f, 0.026f, 0.03f});
    b.Box({-0.085f, 0.955f, 0.115f}, {0.03f, 0.026f, 0.03f});
    b.Box({0.035f, 0.87f, 0.255f}, {0.022f, 0.022f, 0.012f});
    b.Box({-0.035f, 0.87f, 0.255f}, {0.022f, 0.022f, 0.012f});
    b.SetPaint(Paint::RhinoDark);
    b.Box({0.085f, 0.985f, 0.11f}, {0.06f, 0.02f, 0.05f});
    b.Box({-0.085f, 0.985f, 0.11f}, {0.06f, 0.02f, 0.05f});
}

void EagleHead(MeshBuilder& b) {
    b.SetBone(Head);
    b.SetPaint(Paint::White);
    b.Ball({0, 0.935f, 0}, {0.125f, 0.13f, 0.13f}, 10, 6);
    b.Prism({0, 0.98f, -0.09f}, {0, 1.02f, -0.2f}, 0.04f, 0.0f, 5);
    b.Prism({0.05f, 0.96f, -0.09f}, {0.07f, 0.98f, -0.19f}, 0.035f, 0.0f, 5);
    b.Prism({-0.05f, 0.96f, -0.09f}, {-0.07f, 0.98f, -0.19f}, 0.035f, 0.0f, 5);
    b.SetPaint(Paint::Beak);
    b.Prism({0, 0.915f, 0.09f}, {0, 0.89f, 0.26f}, 0.055f, 0.0f, 6);
    b.Prism({0, 0.905f, 0.22f}, {0, 0.845f, 0.255f}, 0.025f, 0.0f, 5);
    b.SetPaint(Paint::Ink);
    b.Box({0.06f, 0.96f, 0.105f}, {0.03f, 0.03f, 0.02f});
    b.Box({-0.06f, 0.96f, 0.105f}, {0.03f, 0.03f, 0.02f});
    b.SetPaint(Paint::EagleDark);
    for (float side : {1.0f, -1.0f}) { // a stern brow over each eye
        // The rotation acts first, about the box's own centre, and the translation then moves it
        // over the eye. The angle changes sign with the side, so the outer end is the raised one
        // on both, by 0.4 radians or about 23 degrees.
        b.Push(glm::translate(Matrix4(1.0f), Vector3(0.062f * side, 0.988f, 0.112f)) *
               glm::rotate(Matrix4(1.0f), 0.4f * side, Vector3(0, 0, 1)));
        b.Box(Vector3(0.0f), {0.06f, 0.018f, 0.03f});
        b.Pop();
    }
}

// A great white's head: a tall skull running forward into a pointed snout, a pale lower jaw under
// a dark mouth full of teeth, eyes on the sides, gill slits behind them, and a tall swept fin.
void SharkHead(MeshBuilder& b) {
    b.SetBone(Head);
    b.SetPaint(Paint::SharkBlue);
    b.Ball({0, 0.95f, -0.01f}, {0.125f, 0.125f, 0.14f}, 10, 6);
    b.Prism({0, 0.955f, 0.05f}, {0, 0.93f, 0.19f}, 0.1f, 0.03f, 10, 0.5f);
    b.Push(glm::translate(Matrix4(1.0f), Vector3(0, 1.04f, -0.03f)) *
           glm::scale(Matrix4(1.0f), Vector3(0.25f, 1.0f, 1.0f)));
    b.Prism({0, 0.0f, 0.05f}, {0, 0.13f, -0.1f}, 0.075f, 0.0f, 6);
    b.Pop();
    b.SetPaint(Paint::SharkBelly);
    b.Ball({0, 0.87f, 0.04f}, {0.105f, 0.05f, 0.13f}, 10, 4);
    b.Prism({0, 0.875f, 0.12f}, {0, 0.885f, 0.18f}, 0.06f, 0.02f, 8, 0.5f);
    b.SetPaint(Paint::Ink);
    b.Push(glm::translate(Matrix4(1.0f), Vector3(0, 0.895f, 0.12f)) *
           glm::rotate(Matrix4(1.0f), 0.12f, Vector3(1, 0, 0)));
    b.Box(Vector3(0.0f), {0.15f, 0.026f, 0.08f});
    b.Pop();
    for (float side : {1.0f, -1.0f}) {
        b.SetPaint(Paint::White);
        b.Ball({0.095f * side, 0.975f, 0.095f}, {0.022f, 0.024f, 0.022f}, 6, 4);
        b.SetPaint(Paint::Ink);
        b.Ball({0.105f * side, 0.975f, 0.102f}, {0.013f, 0.016f, 0.013f}, 5, 3);
        for (int i = 0; i < 3; ++i) {
            float z = -0.015f - 0.028f * static_cast<float>(i);
            b.Box({0.124f * side, 0.92f, z}, {0.01f, 0.07f, 0.008f});
        }
    }
    b.SetPaint(Paint::White);
    for (int i = 0; i < 7; ++i) {
        float x = -0.06f + 0.02f * static_cast<float>(i);
        float z = 0.165f - x * x * 6.0f;
        b.Prism({x, 0.906f, z}, {x, 0.878f, z + 0.004f}, 0.011f, 0.0f, 3);
        b.Prism({x + 0.01f, 0.878f, z - 0.01f}, {x + 0.01f, 0.9f, z - 0.006f}, 0.009f, 0.0f, 3);
    }
    b.FitInto(kSharkHead.lo / 4096.0f, kSharkHead.hi / 4096.0f);
}

void CrabHead(MeshBuilder& b) {
    b.SetBone(Head);
    b.SetPaint(Paint::CrabRed);
    b.Ball({0, 0.9f, 0.0f}, {0.17f, 0.085f, 0.13f}, 10, 5);
    for (float s : {1.0f, -1.0f}) {
        b.Prism({0.05f * s, 0.95f, 0.07f}, {0.065f * s, 1.06f, 0.09f}, 0.016f, 0.014f, 5);
        b.SetPaint(Paint::CrabOrange);
        for (int i = 0; i < 3; ++i) {
            // Angles of 0.5, 0.95 and 1.4 radians spread the spikes along the front rim from the
            // side towards the middle; the x terms carry `s`, so the other half mirrors them.
            float a = 0.5f + 0.45f * static_cast<float>(i);
            Vector3 rim(0.16f * std::cos(a) * s, 0.9f, 0.12f * std::sin(a) - 0.02f);
            b.Prism(rim, rim + Vector3(0.05f * std::cos(a) * s, 0.02f, 0.04f * std::sin(a)), 0.018f, 0.0f, 4);
        }
        b.SetPaint(Paint::White);
        b.Ball({0.065f * s, 1.075f, 0.095f}, {0.032f, 0.032f, 0.032f}, 6, 4);
        b.SetPaint(Paint::Ink);
        b.Box({0.068f * s, 1.078f, 0.124f}, {0.022f, 0.022f, 0.01f});
        // The next side begins with its stalk and sets no paint of its own, so the colour has to
        // be put back here.
        b.SetPaint(Paint::CrabRed);
    }
    b.SetPaint(Paint::CrabOrange);
    b.Box({0.02f, 0.86f, 0.12f}, {0.022f, 0.04f, 0.02f});
    b.Box({-0.02f, 0.86f, 0.12f}, {0.022f, 0.04f, 0.02f});
}

// A feather from `root` to `tip`: a flat blade `width` across at a third of its length, pointed at
// both ends, lying in the plane the root, the tip and the view (+z) share. Rigid on its bone's
// lengths, so it is never cut across.
void Feather(MeshBuilder& b, Vector3 root, Vector3 tip, float width, Paint paint) {
    Vector3 along = tip - root;
    Vector3 across = glm::normalize(glm::cross(Vector3(0, 0, 1), along)) * width * 0.5f;
    Vector3 thick(0, 0, 0.004f);
    Vector3 mid = root + along * 0.33f;
    b.SetPaint(paint);
    for (float side : {1.0f, -1.0f}) {
        Vector3 edge = mid + across * side;
        b.Triangle(root, edge, mid + thick, mid - thick);
        b.Triangle(root, edge, mid - thick, mid + thick);
        b.Triangle(edge, tip, mid + thick, mid - thick);
        b.Triangle(edge, tip, mid - thick, mid + thick);
    }
}

// Arms: s = 1 for the left, -1 for the right. The up part runs from the shoulder to the elbow.
void Arm(Animal animal, float s, Piece& p) {
    MeshBuilder& u = p.up;
    MeshBuilder& d = p.down;
    int arm = s > 0 ? LeftArm : RightArm, fore = s > 0 ? LeftForeArm : RightForeArm,
        hand = s > 0 ? LeftHand : RightHand;
    Vector3 S = At(arm), E = At(fore), W = At(hand), out(s, 0, 0);
    u.SetBone(arm);
    d.SetBone(fore);
    float girth = 0.07f;
    switch (animal) {
    case Animal::Human:
        u.SetPaint(Paint::White);
        u.Prism(S - out * 0.01f, S + out * 0.075f, 0.056f, 0.054f, 8);
        u.SetPaint(Paint::Skin);
        u.Prism(S + out * 0.075f, E, 0.045f, 0.042f, 8);
        d.SetPaint(Paint::Skin);
        d.Prism(E, W, 0.042f, 0.036f, 8);
        d.SetBone(hand);
        d.Ball(W + out * 0.03f, {0.045f, 0.042f, 0.042f}, 8, 5);
        d.Ball(W + out * 0.01f + Vector3(0, 0.01f, 0.04f), {0.018f, 0.018f, 0.02f}, 5, 3);
        break;
    case Animal::Rhino:
        u.SetPaint(Paint::RhinoDark);
        u.Ball(S + out * 0.03f, {0.085f, 0.08f, 0.08f}, 8, 5);
        u.SetPaint(Paint::RhinoGrey);
        u.Prism(S + out * 0.04f, E, 0.07f, 0.064f, 8);
        d.SetPaint(Paint::RhinoGrey);
        d.Prism(E, W, 0.064f, 0.07f, 8);
        d.SetBone(hand);
        d.SetPaint(Paint::RhinoDark);
        d.Box(W + out * 0.055f, {0.14f, 0.14f, 0.14f});
        d.SetPaint(Paint::Ivory);
        for (int i = 0; i < 3; ++i) {
            Vector3 k = W + out * 0.125f + Vector3(0, 0.04f - 0.04f * static_cast<float>(i), 0.0f);
            d.Prism(k, k + out * 0.045f, 0.022f, 0.0f, 4);
        }
        girth = 0.075f;
        break;
    case Animal::Eagle: {
        // A wing: short coverts along the upper arm, long secondaries under the forearm with a row
        // of pale coverts over them, and five primaries fanned from the hand, every feather a
        // pointed blade so the wing's edge reads as feathers in any pose.
        u.SetPaint(Paint::EagleBrown);
        u.Prism(S, E, 0.045f, 0.04f, 6);
        const std::size_t upFeathers = u.Data().positions.size();
        for (int i = 0; i < 4; ++i) {
            Vector3 root = S + out * (0.04f + 0.05f * static_cast<float>(i));
            Feather(u, root, root + Vector3(0.03f * s, -0.12f - 0.01f * static_cast<float>(i), -0.01f), 0.065f,
                    i % 2 ? Paint::EagleDark : Paint::EagleBrown);
        }
        d.SetPaint(Paint::EagleBrown);
        d.Prism(E, W, 0.04f, 0.034f, 6);
        const std::size_t downFeathers = d.Data().positions.size();
        for (int i = 0; i < 4; ++i) {
            Vector3 root = E + out * (0.04f + 0.045f * static_cast<float>(i));
            float len = 0.2f + 0.02f * static_cast<float>(i);
            Feather(d, root + Vector3(0, 0, -0.012f), root + Vector3(0.05f * s, -len, -0.02f), 0.07f, Paint::EagleDark);
            Feather(d, root + Vector3(0, 0, 0.004f), root + Vector3(0.02f * s, -0.1f, 0.004f), 0.06f,
                    i % 2 ? Paint::Cream : Paint::EagleBrown);
        }
        d.SetBone(hand);
        for (int i = 0; i < 5; ++i) {
            float a = glm::radians(-8.0f - 16.0f * static_cast<float>(i)); // below the arm's line
            float len = 0.27f - 0.015f * static_cast<float>(i);
            Vector3 tip = W + Vector3(std::cos(a) * s, std::sin(a), -0.004f * static_cast<float>(i)) * len;
            Feather(d, W + out * 0.01f, tip, 0.065f, i % 2 ? Paint::EagleBrown : Paint::EagleDark);
        }
        d.SetPaint(Paint::EagleBrown);
        d.Ball(W + out * 0.02f, {0.04f, 0.032f, 0.03f}, 6, 4);
        StretchToReach(u, upFeathers, s, kEagleWingUp);
        StretchToReach(d, downFeathers, s, kEagleWingDown);
        break;
    }
    case Animal::Shark:
        u.SetPaint(Paint::SharkBlue);
        u.Prism(S, E, 0.052f, 0.048f, 8);
        d.SetPaint(Paint::SharkBlue);
        d.Prism(E, W, 0.048f, 0.042f, 8);
        d.Push(glm::translate(Matrix4(1.0f), (E + W) * 0.5f) * glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, 0.3f)));
        d.Prism({0, 0.03f, 0}, {-s * 0.05f, 0.12f, 0}, 0.06f, 0.0f, 5);
        d.Pop();
        d.SetBone(hand);
        d.SetPaint(Paint::SharkBelly);
        d.Ball(W + out * 0.02f, {0.045f, 0.04f, 0.045f}, 8, 4);
        d.SetPaint(Paint::SharkBlue);
        d.Push(glm::translate(Matrix4(1.0f), W) * glm::scale(Matrix4(1.0f), Vector3(1.0f, 0.28f, 1.0f)));
        d.Prism(out * 0.02f, out * 0.2f + Vector3(0, -0.1f, -0.06f), 0.075f, 0.0f, 6);
        d.Pop();
        break;
    case Animal::Crab:
        u.SetPaint(Paint::CrabRed);
        u.Prism(S, E, 0.034f, 0.032f, 6);
        u.SetPaint(Paint::CrabOrange);
        u.Prism((S + E) * 0.5f, (S + E) * 0.5f + Vector3(0, 0.05f, -0.01f), 0.016f, 0.0f, 4);
        d.SetPaint(Paint::CrabRed);
        d.Prism(E, W - out * 0.03f, 0.032f, 0.045f, 6);
        d.SetBone(hand);
        // A big claw: a swollen palm and two heavy pincers, the upper one longer.
        d.Ball(W + out * 0.08f, {0.13f, 0.1f, 0.09f}, 8, 5);
        d.Prism(W + out * 0.16f + Vector3(0, 0.045f, 0), W + out * 0.38f + Vector3(0, 0.02f, 0), 0.065f, 0.0f, 6);
        d.SetPaint(Paint::CrabOrange);
        d.Prism(W + out * 0.16f + Vector3(0, -0.05f, 0), W + out * 0.33f + Vector3(0, -0.04f, 0.01f), 0.05f, 0.0f, 6);
        d.SetPaint(Paint::Cream);
        for (int i = 0; i < 3; ++i) {
            Vector3 t = W + out * (0.2f + 0.05f * static_cast<float>(i)) + Vector3(0, -0.005f, 0);
            d.Prism(t, t + Vector3(0, -0.022f, 0), 0.008f, 0.0f, 3);
        }
        break;
    }
    float length = glm::length(E - S);
    if (animal == Animal::Crab) // its index 0 flexes the shell; the stump is index 1
        u.AddTarget("Flex", [=](Vector3 q) {
            float t = glm::dot(q - S, out);
            Vector3 r = q - S - out * t;
            return S + out * t + r * 1.2f;
        });
    u.AddTarget("Stump", Stump(S, out, length, kArmStub, girth));
}

// Legs: the up part runs from the hip to the knee. The crab's leg is one spindly mesh.
void Leg(Animal animal, float s, Piece& p) {
    MeshBuilder& u = p.up;
    MeshBuilder& d = p.down;
    // The side picks the three bones. The legs hang straight down at bind time, so hip, knee and
    // ankle share one x, and the feet can be placed with H.x.
    int upLeg = s > 0 ? LeftUpLeg : RightUpLeg, leg = s > 0 ? LeftLeg : RightLeg, foot = s > 0 ? LeftFoot : RightFoot;
    Vector3 H = At(upLeg), K = At(leg), A = At(foot), out(s, 0, 0), down(0, -1, 0);
    u.SetBone(upLeg);
    d.SetBone(leg);
    float girth = 0.075f;
    switch (animal) {
    case Animal::Human:
        u.SetPaint(Paint::Denim);
        // The trouser leg ends 0.09 below the hip, at y 0.36, and the narrower bare thigh
        // continues from there to the knee at 0.23.
        u.Prism(H + Vector3(0, 0.02f, 0), H - Vector3(0, 0.09f, 0), 0.066f, 0.064f, 8);
        u.SetPaint(Paint::Skin);
        u.Prism(H - Vector3(0, 0.09f, 0), K, 0.053f, 0.05f, 8);
        d.SetPaint(Paint::Skin);
        d.Prism(K, A + Vector3(0, 0.05f, 0), 0.05f, 0.042f, 8);
        d.SetPaint(Paint::White);
        d.Prism(A + Vector3(0, 0.05f, 0), A + Vector3(0, 0.02f, 0), 0.045f, 0.045f, 8);
        d.SetBone(foot);
        d.SetPaint(Paint::Shoe);
        d.Box(Vector3(H.x, 0.035f, 0.025f), {0.095f, 0.05f, 0.16f});
        d.SetPaint(Paint::White);
        // The sole spans y 0 to 0.012 and so stands on the ground; the shoe above starts at 0.01,
        // which leaves a small overlap and no gap.
        d.Box(Vector3(H.x, 0.006f, 0.025f), {0.1f, 0.012f, 0.165f});
        break;
    case Animal::Rhino:
        u.SetPaint(Paint::RhinoGrey);
        u.Prism(H + Vector3(0, 0.02f, 0), K, 0.078f, 0.068f, 8);
        d.SetPaint(Paint::RhinoGrey);
        d.Prism(K, A + Vector3(0, 0.05f, 0), 0.068f, 0.072f, 8);
        d.SetBone(foot);
        d.SetPaint(Paint::RhinoDark);
        // Runs down to y 0, so the foot rests on the ground plane, and flares from 0.08 to 0.085.
        d.Prism(Vector3(H.x, 0.07f, 0.01f), Vector3(H.x, 0.0f, 0.01f), 0.08f, 0.085f, 8);
        d.SetPaint(Paint::Ivory);
        for (int i = -1; i <= 1; ++i)
            d.Box(Vector3(H.x + 0.045f * static_cast<float>(i), 0.02f, 0.09f), {0.035f, 0.035f, 0.02f});
        girth = 0.08f;
        break;
    case Animal::Eagle:
        u.SetPaint(Paint::EagleBrown);
        u.Ball((H + K) * 0.5f + Vector3(0, 0.01f, 0), {0.075f, 0.13f, 0.075f}, 8, 5);
        u.SetPaint(Paint::EagleDark);
        u.Prism(K + Vector3(0, 0.03f, 0), K - Vector3(0, 0.03f, 0), 0.065f, 0.0f, 8);
        d.SetPaint(Paint::Beak);
        d.Prism(K, A, 0.026f, 0.022f, 6);
        d.SetBone(foot);
        for (int i = -1; i <= 1; ++i) {
            // The ankle is at y 0.04, so the toe ends at 0.02; with a radius of 0.016 there it
            // stays just above the ground. The three toes spread by 0.035 in x.
            Vector3 toe = A + Vector3(0.035f * static_cast<float>(i), -0.02f, 0.1f);
            d.SetPaint(Paint::Beak);
            d.Prism(A + Vector3(0, -0.01f, 0), toe, 0.02f, 0.016f, 5);
            d.SetPaint(Paint::Ink);
            d.Prism(toe, toe + Vector3(0.008f * static_cast<float>(i), -0.015f, 0.045f), 0.016f, 0.0f, 4);
        }
        d.SetPaint(Paint::Beak);
        d.Prism(A + Vector3(0, -0.01f, 0), A + Vector3(0, -0.02f, -0.07f), 0.018f, 0.014f, 5);
        d.SetPaint(Paint::Ink);
        d.Prism(A + Vector3(0, -0.02f, -0.07f), A + Vector3(0, -0.035f, -0.1f), 0.014f, 0.0f, 4);
        girth = 0.07f;
        break;
    case Animal::Shark:
        u.SetPaint(Paint::SharkBlue);
        u.Prism(H + Vector3(0, 0.02f, 0), K, 0.064f, 0.056f, 8);
        d.SetPaint(Paint::SharkBlue);
        d.Prism(K, A + Vector3(0, 0.03f, 0), 0.056f, 0.04f, 8);
        d.SetBone(foot);
        // Flattens x to 0.3 about the ankle, turning both cones, the long one forward and the
        // short one backward, into upright fins. They are written relative to the ankle.
        d.Push(glm::translate(Matrix4(1.0f), A) * glm::scale(Matrix4(1.0f), Vector3(0.3f, 1.0f, 1.0f)));
        d.SetPaint(Paint::SharkBlue);
        d.Prism({0, 0.02f, 0}, {0, -0.03f, 0.15f}, 0.05f, 0.0f, 6);
        d.SetPaint(Paint::SharkBelly);
        d.Prism({0, 0.02f, 0}, {0, 0.07f, -0.12f}, 0.045f, 0.0f, 6);
        d.Pop();
        break;
    case Animal::Crab: {
        // Three thin legs a side, jointed at a knee, all moved with the thigh and the shin. The thighs
        // stay on the body when a leg is cut, like every other animal's; the shins come off.
        u.SetPaint(Paint::CrabRed);
        // The first knee lies near the knee bone; the other two are 0.17 out from the hip and 0.07
        // in front of and behind it. For the left side that gives (0.14, 0.29, 0) and (0.25, 0.43,
        // 0.07 or -0.07).
        const Vector3 knees[3] = {K + Vector3(0.06f * s, 0.06f, 0.0f), H + Vector3(0.17f * s, -0.02f, 0.07f),
                                  H + Vector3(0.17f * s, -0.02f, -0.07f)};
        const Vector3 feet[3] = {Vector3(H.x + 0.05f * s, 0.0f, 0.02f), Vector3(0.3f * s, 0.0f, 0.13f),
                                 Vector3(0.3f * s, 0.0f, -0.12f)};
        for (int i = 0; i < 3; ++i) {
            u.SetBone(i == 0 ? upLeg : upLeg);
            u.SetPaint(Paint::CrabRed);
            u.Prism(H, knees[i], 0.024f, 0.02f, 5);
            u.SetPaint(Paint::CrabOrange);
            u.Ball(knees[i], Vector3(0.026f), 5, 3);
            // The first shin bends with the shin bone. The other two have their knees far from
            // that joint, so they ride stiffly with the thigh and stay attached to it when the
            // shin bends.
            d.SetBone(i == 0 ? leg : upLeg);
            d.SetPaint(Paint::CrabRed);
            d.Prism(knees[i], feet[i] + Vector3(0, 0.02f, 0), 0.02f, 0.008f, 5);
        }
        u.SetBone(upLeg);
        u.SetPaint(Paint::CrabRed);
        u.Ball(H, {0.05f, 0.045f, 0.05f}, 6, 4);
        return; // no blend shape: the body model drives none on a crab's legs
    }
    }
    // Works as on the arms, but along `down` from the hip: the thigh of length 0.22 shrinks to
    // 0.05, where the leg caps are placed.
    u.AddTarget("Stump", Stump(H, down, glm::length(K - H), kLegStub, girth));
}

Piece HeadPiece(Animal animal) {
    Piece p("Head", kAnimalNames[static_cast<int>(animal)]);
    p.twoMeshes = false;
    // The constructor gave this mesh a name ending in "Up", so a fresh builder takes its place.
    // This has to come before the drawing below, as it would throw away solids already added.
    p.up = MeshBuilder(std::string(kAnimalNames[static_cast<int>(animal)]) + " Head");
    switch (animal) {
    case Animal::Human:
        HumanHead(p.up);
        break;
    case Animal::Rhino:
        RhinoHead(p.up);
        break;
    case Animal::Eagle:
        EagleHead(p.up);
        break;
    case Animal::Shark:
        SharkHead(p.up);
        break;
    case Animal::Crab:
        CrabHead(p.up);
        break;
    }
    return p;
}

MeshData Torso() {
    MeshBuilder b("Torso");
    b.SetSegmentLength(kSegment);
    b.SetBone(Hips);
    b.SetPaint(Paint::Denim);
    b.Push(glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, 0.68f)));
    b.Prism({0, 0.41f, 0}, {0, 0.575f, 0}, 0.15f, 0.145f, 8, 0.5f);
    b.SetBone(Spine);
    b.SetPaint(Paint::White);
    b.Prism({0, 0.56f, 0}, {0, 0.79f, 0}, 0.14f, 0.175f, 8, 0.5f);
    b.Pop();
    b.SetPaint(Paint::Skin);
    b.Prism({0, 0.78f, 0}, {0, 0.84f, 0}, 0.048f, 0.045f, 8);
    return b.Finish();
}

// A disc closing a cut piece: raw flesh with the bone in the middle, facing along `axis`.
MeshData StumpCap(const std::string& name, Vector3 axis, float radius) {
    // No bone is set, so the cap is unskinned and moves with the node it hangs on. Its back lies
    // at the node's origin.
    MeshBuilder b(name);
    Vector3 tip = axis * 0.02f;
    b.SetPaint(Paint::Flesh);
    b.Prism(Vector3(0.0f), tip, radius, radius * 0.92f, 8);
    b.SetPaint(Paint::Ivory);
    // Runs from 0.01 to 0.032 along the axis, so the bone starts inside the 0.02 thick disc and
    // stands out of it by 0.012.
    b.Prism(tip * 0.5f, tip * 1.6f, radius * 0.38f, radius * 0.3f, 6);
    return b.Finish();
}

// --- Clips. A pose gives some bones a world rotation (aimed limbs) or a local one (spine, head). ---
struct Pose {
    // Added to the bind position of the hips, not used in its place.
    Vector3 hips{0.0f};
    // Final orientations that ignore the parents' turns: a limb aimed forward stays so however the
    // spine leans. For a bone found in both maps, Resolve takes this one.
    std::map<int, Quaternion> world;
    // Turns on top of the parent's orientation.
    std::map<int, Quaternion> local;
};

// Takes degrees and applies z first, then x, then y. In this space a positive x leans forward, a
// positive y turns towards the mutant's left and a positive z tips towards its right.
Quaternion Euler(float x, float y, float z) {
    return glm::angleAxis(glm::radians(y), Vector3(0, 1, 0)) * glm::angleAxis(glm::radians(x), Vector3(1, 0, 0)) *
           glm::angleAxis(glm::radians(z), Vector3(0, 0, 1));
}

// The shortest turn from the rest direction to `dir`, which may have any length but zero. It
// replaces an earlier entry for the bone, so a pose can start as Guard and aim a few limbs anew.
void Aim(Pose& p, int bone, Vector3 dir) { p.world[bone] = glm::rotation(RestDirection(bone), glm::normalize(dir)); }

// The fists-up guard every fight clip starts and ends in.
Pose Guard(float bob = 0.0f) {
    Pose p;
    // `bob` lowers the hips and deepens the lean together: with 0.018 the hips go down 0.03 and
    // the spine bends 8.08 degrees instead of 7.
    p.hips = {0, -0.012f - bob, 0};
    for (float s : {1.0f, -1.0f}) {
        bool left = s > 0;
        Aim(p, left ? LeftArm : RightArm, X(s, {0.32f, -0.8f, 0.42f + bob}));
        Aim(p, left ? LeftForeArm : RightForeArm, X(s, {-0.3f, 0.5f, 0.8f}));
        Aim(p, left ? LeftUpLeg : RightUpLeg, X(s, {0.14f, -1.0f, 0.06f}));
        Aim(p, left ? LeftLeg : RightLeg, X(s, {0.08f, -1.0f, -0.06f}));
        // A fixed world orientation keeps the soles level whatever the thigh and shin do.
        p.world[left ? LeftFoot : RightFoot] = Quaternion(1, 0, 0, 0);
    }
    p.local[Spine] = Euler(7.0f + bob * 60.0f, 0, 0);
    // Cancels the spine's 7 degrees, so without a bob the face looks straight ahead.
    p.local[Head] = Euler(-7.0f, 0, 0);
    return p;
}

// Turns a pose into the parent-relative rotations that the nodes need. One pass finds each bone's
// world rotation, relying on the parent having been done earlier in the Bone order, and divides
// the parent's out. A bone the pose does not mention, such as a hand, takes over its parent's
// orientation and gets the identity as its local rotation.
std::array<Quaternion, BoneCount> Resolve(const Pose& pose) {
    std::array<Quaternion, BoneCount> world{}, local{};
    for (int b = 0; b < BoneCount; ++b) {
        int parent = kBones[static_cast<std::size_t>(b)].parent;
        Quaternion above = parent < 0 ? Quaternion(1, 0, 0, 0) : world[static_cast<std::size_t>(parent)];
        if (auto w = pose.world.find(b); w != pose.world.end()) world[static_cast<std::size_t>(b)] = w->second;
        else if (auto l = pose.local.find(b); l != pose.local.end())
            world[static_cast<std::size_t>(b)] = above * l->second;
        else world[static_cast<std::size_t>(b)] = above;
        // Taking out the parent's turn is what makes world entries hold: an arm's local rotation
        // contains the opposite of the spine's lean.
        local[static_cast<std::size_t>(b)] = glm::normalize(glm::inverse(above) * world[static_cast<std::size_t>(b)]);
    }
    return local;
}

struct Event {
    // On the same clock as the keys of the clip.
    float time;
    const char* function;
    // The DealDamage events in Clips pass 0 for punches, 1 for the head butt and 2 for kicks.
    int intParameter;
    // For punches and kicks 1 means the left limb and 2 the right; the other events pass 0.
    float floatParameter;
};

struct Clip {
    std::string name;
    // In rising order of time. The last key gives the clip's length, which IdlePose uses to find
    // its normalised time.
    std::vector<std::pair<float, Pose>> keys;
    std::vector<Event> events;
    std::vector<int> onlyBones; // empty: every bone
};

Pose Punch(float s) {
    Pose p = Guard();
    bool left = s > 0;
    Aim(p, left ? LeftArm : RightArm, X(s, {0.12f, 0.05f, 1.0f}));
    Aim(p, left ? LeftForeArm : RightForeArm, X(s, {0.02f, 0.04f, 1.0f}));
    // The turn of -22 degrees times `s` brings the punching shoulder forward. The arms are aimed
    // in world space, so they keep their direction and are merely carried along.
    p.local[Spine] = Euler(12.0f, -22.0f * s, 0);
    p.hips.z = 0.02f;
    return p;
}

Pose WindUp(float s) {
    Pose p = Guard();
    bool left = s > 0;
    Aim(p, left ? LeftArm : RightArm, X(s, {0.45f, -0.6f, -0.15f}));
    Aim(p, left ? LeftForeArm : RightForeArm, X(s, {-0.1f, 0.45f, 0.9f}));
    // Turns the opposite way to Punch and so draws the shoulder back first.
    p.local[Spine] = Euler(4.0f, 14.0f * s, 0);
    return p;
}

Pose Kick(float s, bool chamber) {
    Pose p = Guard();
    bool left = s > 0;
    if (chamber) {
        Aim(p, left ? LeftUpLeg : RightUpLeg, X(s, {0.1f, -0.35f, 0.9f}));
        Aim(p, left ? LeftLeg : RightLeg, X(s, {0.05f, -1.0f, 0.1f}));
    } else {
        Aim(p, left ? LeftUpLeg : RightUpLeg, X(s, {0.05f, -0.1f, 1.0f}));
        Aim(p, left ? LeftLeg : RightLeg, X(s, {0.02f, 0.05f, 1.0f}));
        // Once the leg is stretched out the toes point up and slightly forward. The chambered pose
        // keeps the level foot it got from Guard.
        p.world[left ? LeftFoot : RightFoot] = glm::rotation(Vector3(0, 0, 1), glm::normalize(Vector3(0, 1, 0.3f)));
    }
    // Leans back to balance the raised leg, further when it is extended.
    p.local[Spine] = Euler(chamber ? -4.0f : -14.0f, 0, 0);
    return p;
}

std::vector<Clip> Clips() {
    // Idle has to stay first, because Write hands clips.front() to IdlePose.
    std::vector<Clip> clips;
    // The idle pose asset is taken at normalised time 0.1, which falls on a key.
    clips.push_back({"Idle", {{0.0f, Guard()}, {0.2f, Guard()}, {1.0f, Guard(0.018f)}, {2.0f, Guard()}}, {}, {}});
    // Two equal Punch keys hold the blow from 0.27 to 0.38, and the event fires at 0.27, when the
    // arm has just reached full stretch.
    for (float s : {1.0f, -1.0f})
        clips.push_back({s > 0 ? "Arms Left Punch" : "Arms Right Punch",
                         {{0.0f, Guard()}, {0.14f, WindUp(s)}, {0.27f, Punch(s)}, {0.38f, Punch(s)}, {0.65f, Guard()}},
                         {{0.27f, "DealDamage", 0, s > 0 ? 1.0f : 2.0f}},
                         {}});
    {
        Pose back = Guard(), butt = Guard();
        back.local[Spine] = Euler(-16.0f, 0, 0);
        back.local[Head] = Euler(-14.0f, 0, 0);
        // The head's angle adds to the spine's: 34 and 22 degrees tip it 56 degrees forward, after
        // 30 degrees backward in the pose before.
        butt.local[Spine] = Euler(34.0f, 0, 0);
        butt.local[Head] = Euler(22.0f, 0, 0);
        butt.hips = {0, -0.03f, 0.05f};
        clips.push_back({"Head Butt",
                         {{0.0f, Guard()}, {0.22f, back}, {0.36f, butt}, {0.46f, butt}, {0.75f, Guard()}},
                         {{0.36f, "DealDamage", 1, 0.0f}},
                         {}});
    }
    // The chambered pose is used on the way out and again on the way back, so the knee folds
    // before the foot comes down; the damage event falls on the first extended key.
    for (float s : {1.0f, -1.0f})
        clips.push_back({s > 0 ? "Legs Left Kick" : "Legs Right Kick",
                         {{0.0f, Guard()},
                          {0.16f, Kick(s, true)},
                          {0.3f, Kick(s, false)},
                          {0.4f, Kick(s, false)},
                          {0.52f, Kick(s, true)},
                          {0.75f, Guard()}},
                         {{0.3f, "DealDamage", 2, s > 0 ? 1.0f : 2.0f}},
                         {}});
    {
        Pose low = Guard(), high = Guard();
        low.hips = {0, -0.06f, 0};
        // The right arm alone is aimed in these two poses; the left keeps its guard. The body
        // sinks and turns the striking shoulder back, then rises and turns it forward.
        Aim(low, RightArm, {-0.25f, -0.9f, 0.15f});
        Aim(low, RightForeArm, {0.0f, -0.2f, 1.0f});
        low.local[Spine] = Euler(16.0f, 16.0f, 0);
        for (float s : {1.0f, -1.0f}) {
            Aim(low, s > 0 ? LeftUpLeg : RightUpLeg, X(s, {0.2f, -0.9f, 0.3f}));
            Aim(low, s > 0 ? LeftLeg : RightLeg, X(s, {0.1f, -1.0f, -0.3f}));
        }
        high.hips = {0, 0.03f, 0.03f};
        Aim(high, RightArm, {-0.1f, 0.75f, 0.65f});
        Aim(high, RightForeArm, {0.0f, 1.0f, 0.15f});
        high.local[Spine] = Euler(-10.0f, -18.0f, 0);
        clips.push_back({"Uppercut",
                         {{0.0f, Guard()}, {0.28f, low}, {0.45f, high}, {0.62f, high}, {0.95f, Guard()}},
                         {{0.45f, "Uppercut", 0, 0.0f}},
                         {}});
    }
    {
        // Sways to one side by `side`, the head twice as far as the spine. The clip ends on the
        // pose it began with, so it can loop without a jump.
        auto dizzy = [](float side) {
            Pose p = Guard();
            for (float s : {1.0f, -1.0f}) {
                Aim(p, s > 0 ? LeftArm : RightArm, X(s, {0.35f, -1.0f, 0.1f}));
                Aim(p, s > 0 ? LeftForeArm : RightForeArm, X(s, {0.15f, -1.0f, 0.25f}));
            }
            p.local[Spine] = Euler(10.0f, 0, 9.0f * side);
            p.local[Head] = Euler(12.0f, 0, 18.0f * side);
            return p;
        };
        clips.push_back({"Stun", {{0.0f, dizzy(1)}, {0.6f, dizzy(-1)}, {1.2f, dizzy(1)}}, {}, {}});
    }
    {
        Pose hit = Guard();
        hit.local[Spine] = Euler(-10.0f, 0, 0);
        hit.local[Head] = Euler(-28.0f, 0, 6.0f);
        // Naming Head alone makes AddClip write one rotation track and no hip movement, so the
        // other bones are left to whatever else is playing.
        clips.push_back({"Head Hit", {{0.0f, Guard()}, {0.1f, hit}, {0.45f, Guard()}}, {}, {Head}});
    }
    return clips;
}

void AddClip(GlbWriter& glb, const Clip& clip, const std::array<int, BoneCount>& nodes) {
    std::vector<GlbWriter::Channel> channels;
    std::vector<std::array<Quaternion, BoneCount>> locals;
    // Resolved once per key up front, since the loop below goes bone by bone and would otherwise
    // repeat the whole skeleton for each.
    for (const auto& [t, pose] : clip.keys) locals.push_back(Resolve(pose));
    for (int b = 0; b < BoneCount; ++b) {
        if (!clip.onlyBones.empty() &&
            std::find(clip.onlyBones.begin(), clip.onlyBones.end(), b) == clip.onlyBones.end())
            continue;
        GlbWriter::Channel c{nodes[static_cast<std::size_t>(b)], "rotation", {}, {}};
        // Starting from the identity also gives the first key a sign: it comes out with w at zero
        // or above.
        Quaternion previous(1, 0, 0, 0);
        for (std::size_t k = 0; k < clip.keys.size(); ++k) {
            Quaternion q = locals[k][static_cast<std::size_t>(b)];
            if (glm::dot(q, previous) < 0.0f) q = -q; // the short way round between keys
            previous = q;
            c.times.push_back(clip.keys[k].first);
            c.values.insert(c.values.end(), {q.x, q.y, q.z, q.w});
        }
        channels.push_back(c);
    }
    // Hip movement belongs to clips for the whole body; a partial clip would otherwise pin the
    // hips in place.
    if (clip.onlyBones.empty()) {
        GlbWriter::Channel c{nodes[Hips], "translation", {}, {}};
        for (const auto& [t, pose] : clip.keys) {
            // The track replaces the node's translation, so it holds the full position: 0.5 -
            // 0.012 gives 0.488 for the guard, snapped to 1999/4096.
            Vector3 p = MeshBuilder::Snap(At(Hips) + pose.hips);
            c.times.push_back(t);
            c.values.insert(c.values.end(), {p.x, p.y, p.z});
        }
        channels.push_back(c);
    }
    json events = json::array();
    for (const Event& e : clip.events)
        events.push_back(
            {{"time", e.time}, {"function", e.function}, {"int", e.intParameter}, {"float", e.floatParameter}});
    // A clip without events passes a null value rather than an object with an empty list.
    glb.AddAnimation(clip.name, channels, events.empty() ? json() : json{{"events", events}});
}

// The pose the "Idle" clip holds at normalised time 0.1, in the engine's space (X mirrored) and its
// Euler convention, one entry per bone in hierarchy order.
json IdlePose(const Clip& idle) {
    // The last key of Idle is at 2.0, so this looks for the key at 0.2. The pose is taken from a
    // key and not interpolated, hence the exception when the times are changed and none fits.
    const float at = 0.1f * idle.keys.back().first;
    const Pose* pose = nullptr;
    for (const auto& [t, p] : idle.keys)
        if (std::abs(t - at) < 1e-6f) pose = &p;
    if (!pose) throw std::runtime_error("the Idle clip has no key at normalised time 0.1");
    auto locals = Resolve(*pose);
    json positions = json::array(), rotations = json::array();
    for (int b = 0; b < BoneCount; ++b) {
        int parent = kBones[static_cast<std::size_t>(b)].parent;
        // The root carries the pose's hip offset; each other bone keeps its fixed offset from the
        // parent, as poses move nothing but the hips.
        Vector3 p = parent < 0 ? At(b) + pose->hips : At(b) - At(parent);
        p = MeshBuilder::Snap(p);
        positions.push_back({-p.x, p.y, p.z});
        Quaternion q = locals[static_cast<std::size_t>(b)];
        // Mirroring across x keeps w and x of a rotation and negates y and z, to go with the
        // negated x of the position above.
        Vector3 e = engine::QuaternionToEuler(glm::normalize(Quaternion(q.w, q.x, -q.y, -q.z)));
        rotations.push_back({std::round(e.x * 1000.0f) / 1000.0f, std::round(e.y * 1000.0f) / 1000.0f,
                             std::round(e.z * 1000.0f) / 1000.0f});
    }
    return {{"animNormalizedTime", 0.1}, {"_recoveryPositions", positions}, {"_recoveryRotations", rotations}};
}

json Controller(const std::vector<Clip>& clips) {
    json base = json::array(), transitions = json::array();
    for (const Clip& c : clips) {
        // This clip belongs to the hit layer, whose states are written out below.
        if (c.name == "Head Hit") continue;
        bool loops = c.name == "Idle" || c.name == "Stun";
        base.push_back({{"name", c.name}, {"clip", c.name}, {"speed", 1.0}, {"loop", loops}});
        // A move that ends goes back to the guard on its own, so the fight's pause can run again.
        if (!loops) transitions.push_back({{"from", c.name}, {"to", "Idle"}, {"exitTime", 0.9}, {"length", 0.1}});
    }
    // Started by a trigger instead of a `from` state and an exit time. The trigger names have to
    // match the list in the returned object.
    transitions.push_back({{"trigger", "Idle"}, {"to", "Idle"}, {"length", 0.15}});
    transitions.push_back({{"layer", "Hit Layer"}, {"trigger", "HeadHit"}, {"to", "Head Hit"}, {"length", 0.05}});
    transitions.push_back(
        {{"layer", "Hit Layer"}, {"from", "Head Hit"}, {"to", "Empty"}, {"exitTime", 0.85}, {"length", 0.15}});
    // Empty has no clip. It is the layer's default state and the one Head Hit returns to.
    json hit = json::array(
        {{{"name", "Empty"}}, {{"name", "Head Hit"}, {"clip", "Head Hit"}, {"speed", 1.0}, {"loop", false}}});
    return {{"model", "Models/Mutant"},
            {"triggers", {"HeadHit", "Idle"}},
            {"layers",
             {{{"name", "Base Layer"}, {"weight", 1.0}, {"defaultState", "Idle"}, {"states", base}},
              {{"name", "Hit Layer"},
               {"weight", 1.0},
               {"mask", {kBones[Head].name}},
               {"defaultState", "Empty"},
               {"states", hit}}}},
            {"transitions", transitions}};
}

// A loose copy of a cut piece: the same faces, unskinned, around the joint it came off at.
MeshData Loose(const std::string& name, const std::vector<const MeshData*>& parts, Vector3 joint) {
    // Joints, weights and blend shapes are not copied, so the result counts as unskinned.
    MeshData out;
    out.name = name;
    for (const MeshData* m : parts) {
        // Indices in each part count from zero, so they are raised by the vertices already
        // present: after a part with 300 vertices, index 2 becomes 302.
        auto base = static_cast<std::uint32_t>(out.positions.size());
        // Makes the joint the piece's origin. Joints such as x 0.37 are not on the grid, so the
        // difference is snapped again; the normals can be copied because a shift does not turn
        // them.
        for (Vector3 p : m->positions) out.positions.push_back(MeshBuilder::Snap(p - joint));
        out.normals.insert(out.normals.end(), m->normals.begin(), m->normals.end());
        out.uvs.insert(out.uvs.end(), m->uvs.begin(), m->uvs.end());
        for (auto i : m->indices) out.indices.push_back(base + i);
    }
    return out;
}

} // namespace

void MutantModel::Write(const std::filesystem::path& resources) {
    GlbWriter glb, pieces;
    int body = glb.AddMaterial("Body", engine::Color(1.0f), glb.PaletteTexture());
    int pieceMat = pieces.AddMaterial("Body", engine::Color(1.0f), pieces.PaletteTexture());

    std::array<int, BoneCount> nodes{};
    for (int b = 0; b < BoneCount; ++b) {
        const BoneInfo& info = kBones[static_cast<std::size_t>(b)];
        Vector3 local = info.parent < 0 ? info.position : info.position - At(info.parent);
        nodes[static_cast<std::size_t>(b)] =
            glb.AddNode(info.name, info.parent < 0 ? -1 : nodes[static_cast<std::size_t>(info.parent)], local);
    }
    std::vector<int> joints(nodes.begin(), nodes.end());
    std::vector<Matrix4> inverseBinds;
    for (int b = 0; b < BoneCount; ++b)
        inverseBinds.push_back(glm::translate(Matrix4(1.0f), -MeshBuilder::Snap(At(b))));
    int skin = glb.AddSkin("Mutant", joints, inverseBinds);

    int triangles = 0;
    auto addSkinned = [&](MeshData mesh, int parent) {
        SmoothJoints(mesh);
        int node = glb.AddNode(mesh.name, parent);
        glb.SetMesh(node, glb.AddMesh(mesh, body), skin);
        triangles += mesh.TriangleCount();
    };
    addSkinned(Torso(), -1);
    int torsoTriangles = triangles;

    // Stump caps under the bones they close, at the end of the shrunk up part.
    auto cap = [&](const char* name, int bone, Vector3 local, Vector3 axis, float radius) {
        int node = glb.AddNode(name, nodes[static_cast<std::size_t>(bone)], local);
        glb.SetMesh(node, glb.AddMesh(StumpCap(name, axis, radius), body));
    };
    cap("Head Stump", Spine, At(Head) - At(Spine) - Vector3(0, 0.02f, 0), {0, 1, 0}, 0.06f);
    cap("LeftArm Stump", LeftArm, {kArmStub, 0, 0}, {1, 0, 0}, 0.062f);
    cap("RightArm Stump", RightArm, {-kArmStub, 0, 0}, {-1, 0, 0}, 0.062f);
    cap("LeftLeg Stump", LeftUpLeg, {0, -kLegStub, 0}, {0, -1, 0}, 0.07f);
    cap("RightLeg Stump", RightUpLeg, {0, -kLegStub, 0}, {0, -1, 0}, 0.07f);

    int shownMost = 0;
    std::map<std::string, int> mostPerPiece;
    for (int a = 0; a < 5; ++a) {
        auto animal = static_cast<Animal>(a);
        std::string animalName = kAnimalNames[a];
        int group = glb.AddNode(animalName, -1);
        std::vector<Piece> list;
        list.push_back(HeadPiece(animal));
        for (float s : {1.0f, -1.0f}) {
            list.emplace_back(s > 0 ? "LeftArm" : "RightArm", animalName);
            Arm(animal, s, list.back());
        }
        for (float s : {1.0f, -1.0f}) {
            list.emplace_back(s > 0 ? "LeftLeg" : "RightLeg", animalName);
            Leg(animal, s, list.back());
        }
        for (Piece& p : list) {
            MeshData up = p.up.Finish();
            if (!p.twoMeshes) up.name = animalName + " " + p.name;
            addSkinned(up, group);
            int pieceTriangles = up.TriangleCount();
            MeshData down;
            if (p.twoMeshes) {
                down = p.down.Finish();
                addSkinned(down, group);
                pieceTriangles += down.TriangleCount();
            }
            mostPerPiece[p.name] = std::max(mostPerPiece[p.name], pieceTriangles);
            Vector3 joint = p.name == "Head"       ? At(Head)
                            : p.name == "LeftArm"  ? At(p.twoMeshes ? LeftForeArm : LeftArm)
                            : p.name == "RightArm" ? At(p.twoMeshes ? RightForeArm : RightArm)
                            : p.name == "LeftLeg"  ? At(p.twoMeshes ? LeftLeg : LeftUpLeg)
                                                   : At(p.twoMeshes ? RightLeg : RightUpLeg);
            MeshData loose = p.twoMeshes ? Loose(animalName + " " + p.name + " Piece", {&down}, joint)
                                         : Loose(animalName + " " + p.name + " Piece", {&up}, joint);
            int node = pieces.AddNode(loose.name, -1);
            pieces.SetMesh(node, pieces.AddMesh(loose, pieceMat));
        }
    }
    for (const auto& [name, count] : mostPerPiece) shownMost += count;

    std::vector<Clip> clips = Clips();
    for (const Clip& c : clips) AddClip(glb, c, nodes);

    glb.Save(resources / "Models" / "Mutant.glb");
    pieces.Save(resources / "Models" / "Mutant Pieces.glb");
    GlbWriter::SaveText(resources / "Models" / "Mutant.controller.json", Controller(clips).dump(2) + "\n");
    GlbWriter::SaveText(resources / "Models" / "Mutant Idle Pose.json", IdlePose(clips.front()).dump(2) + "\n");
    std::printf("models: Mutant.glb %d triangles (torso %d), at most %d shown at once\n", triangles, torsoTriangles,
                torsoTriangles + shownMost);
}
