/*
 * Builds the game's props from boxes, prisms and balls and saves them as glTF binaries.
 * PropModels::Write hands the Models folder to one writer per group of props; each writer fills
 * its own PropFile, so the writers share no state and their order is free. Within a writer, a node
 * is added before its children, since a child names its parent by index. A MeshBuilder keeps its
 * current paint until the next SetPaint, and every mesh gets its full geometry before its blend
 * shapes are added. Moving parts hang from a "Pivot" node, apart from the fixed ones.
 */
#include "tools/models/PropModels.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tools/models/GlbWriter.h"
#include "tools/models/MeshBuilder.h"

using engine::Color;
using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Every prop file paints from the palette through one material; glass and liquids get their own.
struct PropFile {
    // Must stay declared ahead of paint: members are initialised in this order, and paint's
    // initialiser already calls into glb.
    GlbWriter glb;
    int paint;
    PropFile() : paint(glb.AddMaterial("Props", Color(1.0f), glb.PaletteTexture())) {}

    // A node carrying `mesh` drawn with `material` (-1: the palette paint).
    int Add(const std::string& name, int parent, MeshBuilder& mesh, Vector3 at = Vector3(0.0f), int material = -1) {
        // The node's origin is the mesh's own origin, so a part that turns has to be modelled
        // around its axis.
        int node = glb.AddNode(name, parent, at);
        glb.SetMesh(node, glb.AddMesh(mesh.Finish(), material < 0 ? paint : material));
        return node;
    }
};

// Yellow and black hazard bands across a box, `bands` along its longest side.
void HazardBox(MeshBuilder& b, Vector3 centre, Vector3 size, int bands) {
    // On a tie x wins over y and y over z, so a cube is banded along x.
    int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    Vector3 step(0.0f), piece = size;
    // Only the chosen axis is divided; the other two keep the box's full size. For the 0.9 wide
    // bracket with 7 bands a band is about 0.129 wide and the first is centred at -0.386. The
    // bands touch without gaps, and bands must not be zero.
    step[axis] = size[axis] / static_cast<float>(bands);
    piece[axis] = step[axis];
    Vector3 start = centre - size * 0.5f;
    start[axis] += step[axis] * 0.5f;
    Vector3 across = centre;
    for (int i = 0; i < bands; ++i) {
        Vector3 c = across;
        c[axis] = start[axis] + step[axis] * static_cast<float>(i);
        // Even bands are yellow, so an odd count ends in yellow on both sides. The builder is left
        // with the last band's paint, and a caller has to set its own before drawing on.
        b.SetPaint(i % 2 ? Paint::Ink : Paint::HazardYellow);
        b.Box(c, piece);
    }
}

// --- The throwers' bed: a striped cushion on a spring over a steel foot. ---
// Heights: the foot up to 0.1, the spring to 0.45, the cushion to 0.63.
constexpr float kSpringBottom = 0.1f, kCushionBottom = 0.45f, kCushionTop = 0.63f;

// "Down" presses the cushion in, deepest in the middle, and squeezes the spring.
Vector3 Pressed(Vector3 p) {
    // h runs from 0 at the foot to 1 at the cushion's underside and stays 1 above it; top does the
    // same through the cushion's thickness. The spring therefore shortens evenly while the
    // cushion's underside sinks as a whole by 0.12.
    float h = std::clamp((p.y - kSpringBottom) / (kCushionBottom - kSpringBottom), 0.0f, 1.0f);
    float top = std::clamp((p.y - kCushionBottom) / (kCushionTop - kCushionBottom), 0.0f, 1.0f);
    // r is the distance from the middle measured against the cushion's half width and half length,
    // so the dip fades out on an ellipse that touches its sides. On the top surface the exact
    // middle sinks 0.12 + 0.1 = 0.22, from 0.63 to 0.41, while a corner has r * r = 2, no dip, and
    // sinks only 0.12.
    float r = std::sqrt(p.x * p.x / (0.5f * 0.5f) + p.z * p.z / (0.65f * 0.65f));
    float dip = std::max(0.0f, 1.0f - r * r);
    return p - Vector3(0.0f, 0.12f * h + 0.1f * dip * top, 0.0f);
}

// The bend leans everything above the foot towards one side (+1: the engine's left, glTF +x).
std::function<Vector3(Vector3)> Bent(float side) {
    // Returns a function that maps a rest position to its bent one, with side captured by value so
    // that it outlives this call.
    return [side](Vector3 p) {
        // The height drives both the angle and the blend, so the foot end stays exactly in place
        // and the bend grows smoothly upwards. Halfway up, h = 0.5 gives an angle of 0.275 and
        // half of that turn's shift; at the cushion's top the full 0.55 radians apply.
        float h = std::clamp((p.y - kSpringBottom) / (kCushionTop - kSpringBottom), 0.0f, 1.0f);
        float a = 0.55f * side * h;
        Vector3 pivot(0.0f, kSpringBottom, 0.0f);
        Vector3 d = p - pivot;
        // Turn about z through the foot, so the cushion tips over like a catapult's arm.
        Vector3 turned(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), d.z);
        return pivot + glm::mix(d, turned, h);
    };
}

// Lays the 1.0 by 1.3 cushion as a grid of boxes. The stripes need only the split across x; the
// split along z adds vertices inside the cushion, without which the blend shapes could move only
// its ends and the dip in the middle would vanish.
void Cushion(MeshBuilder& b, int across, int along) {
    float w = 1.0f / static_cast<float>(across), l = 1.3f / static_cast<float>(along);
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < along; ++j) {
            b.SetPaint(i % 2 ? Paint::White : Paint::Shoe);
            b.Box({-0.5f + w * (static_cast<float>(i) + 0.5f), (kCushionBottom + kCushionTop) * 0.5f,
                   -0.65f + l * (static_cast<float>(j) + 0.5f)},
                  {w, kCushionTop - kCushionBottom, l});
        }
}

// The visible bed and its collider are separate meshes with the same outline and the same three
// blend shapes, so equal weights give both the same pose.
void WriteBed(const std::filesystem::path& dir) {
    PropFile f;
    MeshBuilder bed("Bed");
    Cushion(bed, 5, 5);
    bed.SetPaint(Paint::Wood);
    bed.Box({0, kCushionBottom + 0.01f, 0}, {1.04f, 0.04f, 1.34f});
    // Four stacked prisms, each 0.0875 high, make the spring. The odd ones start at radius 0.23
    // and narrow to 0.2, which gives the coil its ridges. Splitting the height also gives Pressed
    // and Bent vertices to move between foot and cushion.
    for (int i = 0; i < 4; ++i) {
        float y0 = kSpringBottom + (kCushionBottom - kSpringBottom) * static_cast<float>(i) / 4.0f;
        float y1 = kSpringBottom + (kCushionBottom - kSpringBottom) * static_cast<float>(i + 1) / 4.0f;
        bed.SetPaint(i % 2 ? Paint::Ink : Paint::HazardYellow);
        bed.Prism({0, y0, 0}, {0, y1, 0}, 0.2f + 0.03f * static_cast<float>(i % 2), 0.2f, 8);
    }
    // Added once the cushion, the frame and the spring are all in the mesh, so that one weight
    // moves them together.
    bed.AddTarget("Down", Pressed);
    bed.AddTarget("Bend Left", Bent(1.0f));
    bed.AddTarget("Bend Right", Bent(-1.0f));
    int root = f.glb.AddNode("Thrower", -1);
    int bedNode = f.Add("Bed", root, bed);
    // Sits 0.08 above the resting cushion, at 0.71. A blend shape moves vertices and not child
    // nodes, so this point stays put when the cushion is pressed or bent.
    f.glb.AddNode("Target", bedNode, {0.0f, kCushionTop + 0.08f, 0.0f});

    // A 3 by 3 grid in place of 5 by 5: fewer triangles, but still with inner vertices for the
    // dip. A change to the cushion's size or to the shapes' functions has to reach both meshes.
    MeshBuilder collider("Bed Collider");
    collider.SetPaint(Paint::White);
    Cushion(collider, 3, 3);
    collider.AddTarget("Down", Pressed);
    collider.AddTarget("Bend Left", Bent(1.0f));
    collider.AddTarget("Bend Right", Bent(-1.0f));
    f.Add("Bed Collider", root, collider);

    // The foot is its own mesh without blend shapes, so it stands still while the bed moves; its
    // top meets the spring at kSpringBottom, where both functions leave points unmoved.
    MeshBuilder foot("Bed Foot");
    foot.SetPaint(Paint::SteelDark);
    foot.Prism({0, 0, 0}, {0, kSpringBottom, 0}, 0.42f, 0.34f, 10);
    HazardBox(foot, {0, 0.05f, 0.37f}, {0.5f, 0.06f, 0.04f}, 7);
    f.Add("Bed Foot", root, foot);
    f.glb.Save(dir / "Bed.glb");
}

// --- Gates: a bright arch with an opaque plate behind the picture and the caption, and the places
// the syringes stand. The arch is open: its own renderer takes the see-through material as the
// mutant passes. ---
void Arch(PropFile& f, int root, const std::string& suffix, float x, float width) {
    // Measured to the middle of a post, whose half width is 0.06, so the clear opening is exactly
    // `width`: for 0.75, h is 0.435 and the inner faces stand 0.375 from the centre.
    float h = width * 0.5f + 0.06f;
    MeshBuilder frame("Frame" + suffix);
    frame.SetPaint(Paint::GatePink);
    frame.Box({x - h, 0.95f, 0}, {0.12f, 1.9f, 0.14f});
    frame.Box({x + h, 0.95f, 0}, {0.12f, 1.9f, 0.14f});
    // Seven pieces follow half an ellipse from the +x post over to the -x post, rising 0.3 above
    // the posts' tops. The odd count makes the first and last piece pink, like the posts they
    // meet.
    for (int i = 0; i < 7; ++i) {
        float a0 = kPi * static_cast<float>(i) / 7.0f, a1 = kPi * static_cast<float>(i + 1) / 7.0f;
        Vector3 p0(x + std::cos(a0) * h, 1.9f + std::sin(a0) * 0.3f, 0),
            p1(x + std::cos(a1) * h, 1.9f + std::sin(a1) * 0.3f, 0);
        frame.SetPaint(i % 2 ? Paint::White : Paint::GatePink);
        frame.Prism(p0, p1, 0.075f, 0.075f, 6);
    }
    frame.SetPaint(Paint::White);
    frame.Box({x - h, 0.03f, 0}, {0.2f, 0.06f, 0.22f});
    frame.Box({x + h, 0.03f, 0}, {0.2f, 0.06f, 0.22f});
    // The plates sit just behind the picture (1.55 up) and the caption (1.05 up).
    frame.SetPaint(Paint::White);
    // The front of a gate is its -z side. The white disc reaches forward to z = 0.03 and the
    // larger pink one only to 0.045, so the pink shows as a rim 0.03 wide around the white and the
    // two faces never share a plane.
    frame.Prism({x, 1.55f, 0.05f}, {x, 1.55f, 0.03f}, 0.31f, 0.31f, 16);
    frame.SetPaint(Paint::GatePink);
    frame.Prism({x, 1.55f, 0.06f}, {x, 1.55f, 0.045f}, 0.34f, 0.34f, 16);
    frame.SetPaint(Paint::White);
    frame.Box({x, 1.05f, 0.04f}, {width - 0.05f, 0.2f, 0.02f});
    f.Add("Frame" + suffix, root, frame);

    // Placed just outside the middle of each post and 0.1 in front of it. The suffix keeps these
    // names and the frame's distinct when two arches share one file.
    f.glb.AddNode("Syringes Left" + suffix, root, {x - h - 0.02f, 0.7f, -0.1f});
    f.glb.AddNode("Syringes Right" + suffix, root, {x + h + 0.02f, 0.7f, -0.1f});
}

// Both arches of the double gate hang from one root but keep separate frame meshes, so each can
// change its material alone.
void WriteGates(const std::filesystem::path& dir) {
    {
        PropFile f;
        int root = f.glb.AddNode("Gate", -1);
        Arch(f, root, "", 0.0f, 0.75f);
        f.glb.Save(dir / "Gate.glb");
    }
    {
        PropFile f;
        int root = f.glb.AddNode("Double Gate", -1);
        // The lanes lie 0.8 apart; the glTF +x is the engine's left.
        Arch(f, root, " Left", 0.8f, 0.75f);
        Arch(f, root, " Right", -0.8f, 0.75f);
        f.glb.Save(dir / "Double Gate.glb");
    }
}

// --- The syringe, along +z to its needle: the serum a mesh of its own, whose material takes the
// gate's colour, held by clear glass rings; the plunger, the finger flange, the hub and the needle
// in steel. The body keeps the palette's material, so every syringe's body shares one draw and
// those of one serum share another. "Key 1" empties the serum towards the needle and pushes the
// plunger in.
void WriteSyringe(const std::filesystem::path& dir) {
    PropFile f;
    constexpr float back = -0.2f, front = 0.2f;
    int root = f.glb.AddNode("Syringe", -1);
    MeshBuilder body("Syringe Body");
    // The plunger first: what "Key 1" moves.
    body.SetPaint(Paint::SteelDark);
    body.Prism({0, 0, back - 0.2f}, {0, 0, back - 0.005f}, 0.018f, 0.018f, 6);
    body.Prism({0, 0, back - 0.005f}, {0, 0, back + 0.01f}, 0.058f, 0.058f, 10);
    body.SetPaint(Paint::Steel);
    body.Prism({0, 0, back - 0.23f}, {0, 0, back - 0.2f}, 0.07f, 0.07f, 10);
    // Every vertex so far belongs to the plunger, and the shape below moves just that many.
    // Plunger parts must be added above this line and all others below it.
    const std::size_t plunger = body.Data().positions.size();
    body.SetPaint(Paint::Glass);
    // Rings at the back, the middle and the front, each 0.02 long. Their radius of 0.068 clears
    // the serum's 0.056, so the serum shows between them.
    for (float z : {back - 0.01f, 0.0f, front - 0.015f}) body.Prism({0, 0, z}, {0, 0, z + 0.02f}, 0.068f, 0.068f, 10);
    body.Box({0, 0, back - 0.01f}, {0.22f, 0.03f, 0.02f});
    body.SetPaint(Paint::SteelDark);
    body.Prism({0, 0, front}, {0, 0, front + 0.04f}, 0.065f, 0.02f, 10);
    body.SetPaint(Paint::Steel);
    body.Prism({0, 0, front + 0.04f}, {0, 0, front + 0.2f}, 0.008f, 0.003f, 5);
    std::size_t index = 0;
    // Counting vertices tells the plunger from the rest where position can't: its head lies within
    // the same stretch of z as the rear glass ring. This relies on the function being called once
    // for each vertex in the order they were added. The shift is 0.4 - 0.03 = 0.37, which takes
    // the head's front from -0.19 to 0.18.
    body.AddTarget("Key 1", [&](Vector3 p) { return index++ < plunger ? p + Vector3(0, 0, front - back - 0.03f) : p; });
    MeshBuilder serum("Syringe Serum");
    serum.SetPaint(Paint::White);
    serum.Prism({0, 0, back + 0.01f}, {0, 0, front - 0.01f}, 0.056f, 0.056f, 10);
    // Squeezes the serum to 4 percent of its length against its front end at z = 0.19, which stays
    // fixed. Its back end goes from -0.19 to 0.19 - 0.38 * 0.04 = 0.1748, about where the
    // plunger's head stops. The small remainder keeps the mesh from collapsing flat.
    serum.AddTarget("Key 1",
                    [&](Vector3 p) { return Vector3(p.x, p.y, front - 0.01f - (front - 0.01f - p.z) * 0.04f); });
    f.Add("Syringe Body", root, body);
    f.Add("Syringe Serum", root, serum, Vector3(0.0f), f.glb.AddMaterial("Serum", Color(1.0f), f.glb.PaletteTexture()));
    f.glb.Save(dir / "Syringe.glb");
}

// --- The heal pickup: a plump green cross on a white one, with a shine. ---
void WriteHealPickup(const std::filesystem::path& dir) {
    PropFile f;
    MeshBuilder cross("Cross");
    cross.SetPaint(Paint::White);
    cross.Box({0, 0, 0}, {0.44f, 0.18f, 0.1f});
    cross.Box({0, 0, 0}, {0.18f, 0.44f, 0.1f});
    // The green bars are shorter and narrower than the white ones but deeper, 0.16 against 0.1, so
    // they stand 0.03 proud on both faces and leave a white border all round.
    cross.SetPaint(Paint::HealGreen);
    cross.Box({0, 0, 0}, {0.36f, 0.11f, 0.16f});
    cross.Box({0, 0, 0}, {0.11f, 0.36f, 0.16f});
    cross.SetPaint(Paint::HealLight);
    // The shine is only on the -z face. Its front lies at -0.087, just ahead of the green at
    // -0.08, so the two don't flicker against each other.
    cross.Box({-0.1f, 0.02f, -0.082f}, {0.09f, 0.03f, 0.01f});
    cross.Box({-0.02f, 0.1f, -0.082f}, {0.03f, 0.09f, 0.01f});
    int root = f.glb.AddNode("Heal Pickup", -1);
    f.Add("Cross", root, cross);
    f.glb.Save(dir / "Heal Pickup.glb");
}

// --- Obstacles: a hazard-striped mount and a "Pivot" node that turns or swings the dangerous part. ---
void Teeth(MeshBuilder& b, float radius, int count, float width) {
    for (int i = 0; i < count; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        Vector3 out(0, std::cos(a), std::sin(a));
        Vector3 ahead(0, -std::sin(a), std::cos(a));
        b.Triangle(out * radius * 0.92f + Vector3(width, 0, 0),
                   out * radius * 0.92f + ahead * 0.08f + Vector3(width, 0, 0), out * (radius + 0.07f), Vector3(0.0f));
        b.Triangle(out * radius * 0.92f - Vector3(width, 0, 0),
                   out * radius * 0.92f + ahead * 0.08f - Vector3(width, 0, 0), out * (radius + 0.07f), Vector3(0.0f));
        // Closes the tooth's straight radial side. Both flat faces meet in a single tip, so one
        // corner is shifted by 0.0001 to keep the quad's far edge from having no length.
        b.Quad(out * radius * 0.92f + Vector3(width, 0, 0), out * radius * 0.92f - Vector3(width, 0, 0),
               out * (radius + 0.07f) - Vector3(0.0001f, 0, 0), out * (radius + 0.07f), Vector3(0.0f));
    }
}

void WriteSaw(const std::filesystem::path& dir) {
    PropFile f;
    int root = f.glb.AddNode("Saw", -1);
    MeshBuilder stand("Stand");
    HazardBox(stand, {0, -0.5f, 0}, {0.12f, 0.8f, 0.12f}, 6);
    stand.SetPaint(Paint::SteelDark);
    stand.Box({0, -0.92f, 0}, {0.4f, 0.06f, 0.4f});
    f.Add("Stand", root, stand);
    // The pivot sits at the origin, the disc's centre, so turning it about x spins the blade in
    // place while the stand stays still.
    int pivot = f.glb.AddNode("Pivot", root);
    MeshBuilder disc("Blade");
    disc.SetPaint(Paint::Steel);
    disc.Prism({-0.02f, 0, 0}, {0.02f, 0, 0}, 0.36f, 0.36f, 20);
    Teeth(disc, 0.36f, 20, 0.012f);
    disc.SetPaint(Paint::HazardRed);
    // The red hub and its yellow cap are each longer along x than the part around them, so they
    // show as steps on both sides of the blade.
    disc.Prism({-0.05f, 0, 0}, {0.05f, 0, 0}, 0.1f, 0.1f, 10);
    disc.SetPaint(Paint::HazardYellow);
    disc.Prism({-0.06f, 0, 0}, {0.06f, 0, 0}, 0.04f, 0.04f, 8);
    f.Add("Blade", pivot, disc);
    f.glb.Save(dir / "Saw.glb");
}

// Both forms go into one file as two roots. Their mesh nodes have different names, but each has a
// child called "Pivot", so a pivot has to be looked up under its own root.
void WriteBlade(const std::filesystem::path& dir) {
    PropFile f;
    // The one-sided blade stands up from its pivot; the two-sided one lies across it.
    for (int form = 0; form < 2; ++form) {
        int root = f.glb.AddNode(form == 0 ? "One Sided" : "Two Sided", -1, {form == 0 ? 0.0f : 0.0f, 0, 0});
        MeshBuilder base("Base");
        base.SetPaint(Paint::SteelDark);
        base.Prism({0, -0.1f, 0}, {0, 0.0f, 0}, 0.2f, 0.17f, 10);
        HazardBox(base, {0, -0.05f, 0.2f}, {0.3f, 0.05f, 0.03f}, 5);
        f.Add(form == 0 ? "Base One" : "Base Two", root, base);
        int pivot = f.glb.AddNode("Pivot", root, {0, 0.06f, 0});
        MeshBuilder blade(form == 0 ? "Blade One" : "Blade Two");
        // Adds one arm to the current blade. The upright form ignores sign; the flat one uses it
        // to point the arm along +x or -x. The tip's prism overlaps the arm by 0.02 and ends at
        // 1.0 from the pivot, so the two-sided blade spans 2.0.
        auto edge = [&](float sign) {
            // A long steel leaf with a red cutting edge.
            Vector3 along = form == 0 ? Vector3(0, 1, 0) : Vector3(sign, 0, 0);
            float length = form == 0 ? 0.9f : 0.9f;
            blade.SetPaint(Paint::Steel);
            blade.Box(along * (length * 0.5f), form == 0 ? Vector3(0.05f, length, 0.4f) : Vector3(length, 0.05f, 0.4f));
            blade.SetPaint(Paint::HazardRed);
            Vector3 tip = along * length;
            blade.Prism(tip - along * 0.02f, tip + along * 0.1f, 0.1f, 0.0f, 4, 0.5f);
            blade.Box(along * (length * 0.5f) + Vector3(0, 0, 0.22f),
                      form == 0 ? Vector3(0.03f, length, 0.05f) : Vector3(length, 0.03f, 0.05f));
        };
        edge(1.0f);
        if (form == 1) edge(-1.0f);
        blade.SetPaint(Paint::HazardYellow);
        blade.Prism({0, -0.03f, 0}, {0, 0.08f, 0}, 0.09f, 0.09f, 8);
        f.Add(form == 0 ? "Blade One" : "Blade Two", pivot, blade);
    }
    f.glb.Save(dir / "Blade.glb");
}

void WriteFan(const std::filesystem::path& dir) {
    PropFile f;
    int root = f.glb.AddNode("Fan", -1);
    MeshBuilder cage("Housing");
    for (int i = 0; i < 16; ++i) {
        float a0 = 2.0f * kPi * static_cast<float>(i) / 16.0f, a1 = 2.0f * kPi * static_cast<float>(i + 1) / 16.0f;
        cage.SetPaint(i % 2 ? Paint::Ink : Paint::HazardYellow);
        cage.Prism({std::cos(a0) * 0.78f, std::sin(a0) * 0.78f, 0.0f},
                   {std::cos(a1) * 0.78f, std::sin(a1) * 0.78f, 0.0f}, 0.05f, 0.05f, 6);
    }
    cage.SetPaint(Paint::SteelDark);
    cage.Box({0, 0, -0.12f}, {0.1f, 0.1f, 0.2f});
    f.Add("Housing", root, cage);
    int pivot = f.glb.AddNode("Pivot", root);
    MeshBuilder blades("Blades");
    for (int i = 0; i < 4; ++i) {
        float a = kPi * 0.5f * static_cast<float>(i) + 0.35f;
        // The right-hand turn applies first: the blade is pitched about its own length, then
        // carried round the hub. The other order would tilt the four blades differently from each
        // other. Each Push needs its Pop, or the next blade would start from this one's turn.
        blades.Push(glm::rotate(Matrix4(1.0f), a, Vector3(0, 0, 1)) *
                    glm::rotate(Matrix4(1.0f), 0.35f, Vector3(1, 0, 0)));
        blades.SetPaint(Paint::HazardRed);
        // A blade reaches from 0.07, inside the hub, to 0.69, which leaves it clear of the
        // housing's inner edge at 0.73. The white tip is 0.002 thicker, so it covers the red
        // instead of sharing its faces.
        blades.Box({0.38f, 0, 0}, {0.62f, 0.17f, 0.03f});
        blades.SetPaint(Paint::White);
        blades.Box({0.64f, 0, 0}, {0.08f, 0.17f, 0.032f});
        blades.Pop();
    }
    blades.SetPaint(Paint::Steel);
    blades.Ball({0, 0, 0.02f}, {0.12f, 0.12f, 0.1f}, 8, 4);
    f.Add("Blades", pivot, blades);
    f.glb.Save(dir / "Fan.glb");
}

// A hanging hazard: a striped bracket at the top, the pivot at it, the weapon 2 units below.
int Bracket(PropFile& f, int root) {
    MeshBuilder mount("Mount");
    HazardBox(mount, {0, 0.12f, 0}, {0.9f, 0.12f, 0.16f}, 7);
    mount.SetPaint(Paint::SteelDark);
    mount.Prism({0, 0.06f, -0.1f}, {0, 0.06f, 0.1f}, 0.07f, 0.07f, 8);
    f.Add("Mount", root, mount);
    return f.glb.AddNode("Pivot", root);
}

void WriteAxe(const std::filesystem::path& dir) {
    PropFile f;
    int root = f.glb.AddNode("Axe", -1);
    int pivot = Bracket(f, root);
    MeshBuilder axe("Axe Swing");
    axe.SetPaint(Paint::Wood);
    axe.Prism({0, 0, 0}, {0, -1.95f, 0}, 0.04f, 0.045f, 6);
    HazardBox(axe, {0, -0.35f, 0}, {0.1f, 0.4f, 0.1f}, 4);
    axe.SetPaint(Paint::Steel);
    // A double bit: a broad steel blade either side of the handle's end, red at the edges.
    for (float s : {1.0f, -1.0f}) {
        axe.SetPaint(Paint::Steel);
        axe.Box({0.22f * s, -1.8f, 0}, {0.38f, 0.5f, 0.05f});
        axe.Box({0.38f * s, -1.8f, 0}, {0.08f, 0.68f, 0.04f});
        axe.SetPaint(Paint::HazardRed);
        axe.Box({0.44f * s, -1.8f, 0}, {0.04f, 0.72f, 0.03f});
    }
    axe.SetPaint(Paint::SteelDark);
    axe.Box({0, -1.8f, 0}, {0.12f, 0.45f, 0.09f});
    f.Add("Axe Swing", pivot, axe);
    f.glb.Save(dir / "Axe.glb");
}

void WriteFlail(const std::filesystem::path& dir) {
    PropFile f;
    int root = f.glb.AddNode("Flail", -1);
    int pivot = Bracket(f, root);
    MeshBuilder flail("Flail Swing");
    flail.SetPaint(Paint::Steel);
    // Links 0.16 high sit every 0.2, and each is turned a quarter against the one above by
    // swapping its x and z sizes, so they read as a chain. The last is centred at y = -1.71, above
    // the ball.
    for (int i = 0; i < 9; ++i) {
        float y = -0.11f - 0.2f * static_cast<float>(i);
        flail.Box({0, y, 0}, i % 2 ? Vector3(0.03f, 0.16f, 0.09f) : Vector3(0.09f, 0.16f, 0.03f));
    }
    flail.SetPaint(Paint::SteelDark);
    Vector3 ball(0, -2.1f, 0);
    flail.Ball(ball, Vector3(0.22f), 10, 6);
    flail.SetPaint(Paint::HazardRed);
    // Three rings of six spikes, at 45, 90 and 135 degrees from the top. The first and third ring
    // are turned by half a step, 30 degrees, so that the spikes stagger. Each base starts at 0.18
    // from the centre, inside the ball, and the tip reaches 0.36.
    for (int r = 1; r < 4; ++r)
        for (int s = 0; s < 6; ++s) {
            float theta = kPi * static_cast<float>(r) / 4.0f,
                  phi = 2.0f * kPi * (static_cast<float>(s) + 0.5f * static_cast<float>(r % 2)) / 6.0f;
            Vector3 d(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            flail.Prism(ball + d * 0.18f, ball + d * 0.36f, 0.05f, 0.0f, 4);
        }
    // One more spike points straight down; the top has none, since the chain comes in there.
    flail.Prism(ball - Vector3(0, 0.18f, 0), ball - Vector3(0, 0.36f, 0), 0.05f, 0.0f, 4);
    f.Add("Flail Swing", pivot, flail);
    f.glb.Save(dir / "Flail.glb");
}

// --- The arena: a round stage of unit size (the arena stretches it), the places the fight needs. ---
void WriteArena(const std::filesystem::path& dir) {
    PropFile f;
    int root = f.glb.AddNode("Arena", -1);
    MeshBuilder stage("Cylinder");
    // Each disc starts where the one below ends and has a smaller radius, so a ring of every lower
    // colour stays visible and no two tops share a plane.
    stage.SetPaint(Paint::HazardRed);
    stage.Prism({0, -0.3f, 0}, {0, 0.0f, 0}, 0.5f, 0.5f, 24);
    stage.SetPaint(Paint::White);
    stage.Prism({0, 0.0f, 0}, {0, 0.012f, 0}, 0.49f, 0.49f, 24);
    stage.SetPaint(Paint::CityBlue);
    stage.Prism({0, 0.012f, 0}, {0, 0.02f, 0}, 0.43f, 0.43f, 24);
    stage.SetPaint(Paint::HazardYellow);
    stage.Prism({0, 0.02f, 0}, {0, 0.024f, 0}, 0.08f, 0.08f, 16);
    f.Add("Cylinder", root, stage);
    // Both fighters' points lie on the blue disc's top at y = 0.02, 0.15 either side of the
    // centre. The enemy's quaternion, written w first, is a half turn about y, so the two face
    // each other.
    f.glb.AddNode("Standing Point", root, {0.0f, 0.02f, -0.15f});
    f.glb.AddNode("Enemy Point", root, {0.0f, 0.02f, 0.15f}, Quaternion(0, 0, 1, 0));
    f.glb.AddNode("Punch Camera", root, {-1.6f, 1.2f, -1.2f});
    f.glb.AddNode("Entry Trigger", root, {0.0f, 0.5f, -0.5f});
    f.glb.Save(dir / "Arena.glb");

    PropFile cube;
    MeshBuilder box("Multiplier Cube");
    box.SetPaint(Paint::White);
    // Centred at half its height, so the cube stands on y = 0 and stacks by whole units. Its
    // separate material can be tinted without touching the palette's, and the text node floats
    // 0.01 in front of the -z face.
    box.Box({0, 0.5f, 0}, {1.0f, 1.0f, 1.0f});
    int tint = cube.glb.AddMaterial("Cube", Color(1.0f), cube.glb.PaletteTexture());
    int croot = cube.glb.AddNode("Multiplier Cube", -1);
    cube.Add("Cube", croot, box, Vector3(0.0f), tint);
    cube.glb.AddNode("Text", croot, {0.0f, 0.5f, -0.51f});
    cube.glb.Save(dir / "Multiplier Cube.glb");
}

// --- Backdrops, far off beside the road. ---
void Pyramid(MeshBuilder& b, Vector3 at, float size) {
    Vector3 top = at + Vector3(0, size * 0.75f, 0);
    float h = size * 0.5f;
    Vector3 c[4] = {at + Vector3(-h, 0, -h), at + Vector3(h, 0, -h), at + Vector3(h, 0, h), at + Vector3(-h, 0, h)};
    for (int i = 0; i < 4; ++i) {
        b.SetPaint(i % 2 ? Paint::Sand : Paint::SandDark);
        b.Triangle(c[i], c[(i + 1) % 4], top, at + Vector3(0, size * 0.2f, 0));
    }
}

// The trunk leans 0.3 towards +x whatever its height, and the leaves start from that shifted top.
// Leaves scale with the height: a palm 5 high has leaves reaching 2.25 outwards and dropping about
// 0.79.
void Palm(MeshBuilder& b, Vector3 at, float height) {
    b.SetPaint(Paint::Wood);
    b.Prism(at, at + Vector3(0.3f, height, 0), 0.25f, 0.15f, 5);
    Vector3 top = at + Vector3(0.3f, height, 0);
    b.SetPaint(Paint::Leaf);
    for (int i = 0; i < 5; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
        Vector3 out(std::cos(a), -0.35f, std::sin(a));
        b.Prism(top, top + out * height * 0.45f, 0.35f, 0.0f, 3);
    }
}

void WriteBackdrops(const std::filesystem::path& dir) {
    {
        PropFile f;
        MeshBuilder b("Pyramids");
        Pyramid(b, {-30, 0, 60}, 40);
        Pyramid(b, {12, 0, 85}, 55);
        Pyramid(b, {45, 0, 50}, 28);
        // The remainders by 3 vary depth and height without random numbers, so each run writes the
        // same palms: heights of 5, 6 and 7 in turn, at depths 28, 34 and 40.
        for (int i = 0; i < 6; ++i)
            Palm(b, {-40.0f + 16.0f * static_cast<float>(i), 0, 28.0f + 6.0f * static_cast<float>(i % 3)},
                 5.0f + static_cast<float>(i % 3));
        b.SetPaint(Paint::Sand);
        // The dunes are balls centred 2 below the ground, so only their upper parts show.
        for (int i = 0; i < 5; ++i)
            b.Ball({-50.0f + 25.0f * static_cast<float>(i), -2.0f, 40.0f + 10.0f * static_cast<float>(i % 2)},
                   {14.0f, 5.0f, 8.0f}, 8, 4);
        int root = f.glb.AddNode("Pyramids", -1);
        f.Add("Pyramids", root, b);
        f.glb.Save(dir / "Pyramids.glb");
    }
    {
        PropFile f;
        MeshBuilder b("City");
        for (int i = 0; i < 14; ++i) {
            // Towers stand every 8 and are 6.5 wide, which leaves gaps of 1.5. Heights step
            // through 10 to 30 and depths through 40 to 58 by remainders, so the skyline looks
            // irregular but is the same each time; tower 1 is 10 + 2 * 5 = 20 high.
            float x = -52.0f + 8.0f * static_cast<float>(i);
            float h = 10.0f + static_cast<float>((i * 7) % 5) * 5.0f;
            float d = 40.0f + static_cast<float>((i * 3) % 4) * 6.0f;
            b.SetPaint(i % 3 == 0 ? Paint::CityBlue : (i % 3 == 1 ? Paint::CityGrey : Paint::Cream));
            b.Box({x, h * 0.5f, d}, {6.5f, h, 6.5f});
            b.SetPaint(Paint::Glass);
            // Glass bands every 3 units, on the -z side only, standing 0.15 out from the wall. The
            // strict limit keeps them below the roof: a tower 10 high gets bands at 3 and 6, one
            // 30 high gets nine, the last at 27.
            for (int w = 1; w < static_cast<int>(h / 3.0f); ++w)
                b.Box({x, static_cast<float>(w) * 3.0f, d - 3.3f}, {5.0f, 1.2f, 0.2f});
            if (i % 4 == 1) {
                b.SetPaint(Paint::HazardRed);
                b.Prism({x, h, d}, {x, h + 4.0f, d}, 0.3f, 0.1f, 4);
            }
        }
        int root = f.glb.AddNode("City", -1);
        f.Add("City", root, b);
        f.glb.Save(dir / "City.glb");
    }
}

} // namespace

void PropModels::Write(const std::filesystem::path& resources) {
    std::filesystem::path dir = resources / "Models";
    WriteBed(dir);
    WriteGates(dir);
    WriteSyringe(dir);
    WriteHealPickup(dir);
    WriteSaw(dir);
    WriteBlade(dir);
    WriteFan(dir);
    WriteAxe(dir);
    WriteFlail(dir);
    WriteArena(dir);
    WriteBackdrops(dir);
}
