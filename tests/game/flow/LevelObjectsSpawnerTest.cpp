// Placement along the road: lanes, heights, rotations, the first matching obstacle row, blade
// forms, and the road itself stretched to the level's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Core.h"
#include "engine/core/MeshHolder.h"
#include "engine/path/Path.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelObjectsSpawner.h"
#include "game/flow/RoadCreator.h"
#include "game/hazards/Blade.h"
#include "game/run/DoubleGate.h"
#include "tests/game/flow/FlowFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

// The object takes its template's name, so a test can tell from Name() which template made it. The
// lambda keeps the bare pointer, so the text must outlive the template; string literals do.
ObjectTemplate Named(const char* name) {
    return ObjectTemplate(name, [name](Transform* parent) { return GameObject::Create(name, parent); });
}

class LevelObjectsSpawnerTest : public testing_support::FlowFixture {
protected:
    // These files have to be on disk before a test loads a scene. The level file is not written
    // here, because each test supplies its own.
    void SetUp() override {
        WriteGameInfo(1);
        WriteGateSprites();
    }

    // A scene of its own: a road that bends sideways (so the path's own x varies) and rises, and
    // templates named after what they are.
    void Load(const json& level, std::vector<LevelObjectsSpawner::ObstacleInfo> rows = {}) {
        // The level is written before the scene loads, since tests read
        // GameManager::currentLevelInfo as soon as Load returns.
        WriteLevel(1, level);
        LoadScene([&, rows] {
            holder = GameObject::Create("RoadMesh")->AddComponent<MeshHolder>();
            GameObject* p = GameObject::Create("RoadPath");
            // The turn of -90 about y lays the path's local x along world z, and local z along
            // world -x. A control with local z = 3 therefore lies at world x = 5 - 3 = 2, away
            // from all three lanes' x values.
            p->transform().SetPosition({5.0f, 0.5f, 0.0f});
            p->transform().SetEulerAngles({0, -90, 0});
            path = p->AddComponent<BezierPath>();
            // One cubic segment: an anchor, two controls, an anchor. Local z of 3 and -3 gives the
            // sideways bend, and local y going from 0 to 2 gives the rise.
            path->SetPoints({{0, 0, 0}, {10, 0, 3}, {20, 2, -3}, {30, 2, 0}});
            p->AddComponent<RoadMeshGenerator>()->meshHolder = holder;
            auto* road = GameObject::Create("RoadCreator")->AddComponent<RoadCreator>();
            // The creator and the mesh generator on the path must share one holder, so that the
            // mesh built from the path is the one the creator works with.
            road->roadMeshHolder = holder;
            road->actualPath = path;

            GameObject* s = GameObject::Create("Spawner");
            spawner = s->AddComponent<LevelObjectsSpawner>();
            // Each sort of object gets a parent of its own at the origin with no turn. Tests can
            // then count and index the children, and world rotations are not altered by the
            // parent.
            spawner->gateParent = &GameObject::Create("Gates")->transform();
            spawner->healPickupsParent = &GameObject::Create("Pickups")->transform();
            spawner->obstaclesParent = &GameObject::Create("Obstacles")->transform();
            // Gate sits on a child and not on the root, so tests have to look it up with
            // GetComponentInChildren, while the root carries the name that identifies the
            // template.
            spawner->gatePf = ObjectTemplate("gatePf", [](Transform* parent) {
                GameObject* root = GameObject::Create("gate", parent);
                GameObject::Create("logic", &root->transform())->AddComponent<Gate>();
                return root;
            });
            spawner->doubleGatePf = ObjectTemplate("doubleGatePf", [](Transform* parent) {
                GameObject* root = GameObject::Create("double-gate", parent);
                GameObject::Create("logic", &root->transform())->AddComponent<DoubleGate>();
                return root;
            });
            spawner->healthPickupPf = Named("pickup");
            // The side lanes use the first offset and the middle lane the second. They differ, so
            // a pickup that took the wrong one lands 1.5 too high or too low.
            spawner->healPickupNormalYOffset = 1.0f;
            spawner->healPickupMiddleYOffset = 2.5f;
            // An empty list stands for the default rows, so a test that wants a kind to lack its
            // row must pass at least one other row.
            spawner->obstacleInfos = rows.empty() ? DefaultRows() : rows;

            // The manager's Awake uses both references to stretch the road and place the level;
            // one test later calls it again by hand with the path unset.
            auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
            gm->roadCreator = road;
            gm->levelObjectsSpawner = spawner;
        });
    }

    static std::vector<LevelObjectsSpawner::ObstacleInfo> DefaultRows() {
        // Both blade forms must exist as separate children, because the spawned Blade shows one
        // and hides the other according to its lane.
        ObjectTemplate blade("bladePf", [](Transform* parent) {
            GameObject* root = GameObject::Create("blade", parent);
            auto* b = root->AddComponent<Blade>();
            b->oneSidedBlade = &GameObject::Create("one", &root->transform())->transform();
            b->twoSidedBlade = &GameObject::Create("two", &root->transform())->transform();
            return root;
        });
        // The rows follow the numeric order of ObstacleChoice, which the first test relies on when
        // it indexes its own name and offset tables by kind. Each offset is different, so a
        // mixed-up row shows as a wrong height.
        return {{ObstacleChoice::Saw, Named("saw"), 0.5f},
                {ObstacleChoice::Blade, blade, 1.25f},
                {ObstacleChoice::Fan, Named("fan"), 1.5f},
                {ObstacleChoice::Axe, Named("axe"), 2.0f},
                {ObstacleChoice::Flail, Named("flail"), 3.0f}};
    }

    // The rotation is Euler angles in degrees, in x, y, z order; leaving it out means no turn.
    static json Obstacle(float t, const char* lane, const char* kind, json rotation = {0, 0, 0}) {
        return {{"timeOnPath", t}, {"whereOnPath", lane}, {"obstacleChoice", kind}, {"rotation", rotation}};
    }
    // The second option is filled in even for a single gate, so a spawner that wrongly used it
    // would be noticed. A test makes a double gate by changing only gateType on the result.
    static json SingleGate(float t, const char* lane, const char* part, const char* animal) {
        return {{"timeOnPath", t},
                {"whereOnPath", lane},
                {"gateType", "Single"},
                {"injectionOption", {{"part", part}, {"mutantAnimal", animal}}},
                {"secondInjectionOption", {{"part", "Head"}, {"mutantAnimal", "Eagle"}}}};
    }

    MeshHolder* holder = nullptr;
    BezierPath* path = nullptr;
    LevelObjectsSpawner* spawner = nullptr;
};

// The expected list is built from the parsed level and not from the JSON, so its times and lanes
// are the very values the spawner worked from. Names, offsets and lane positions are written out
// here independently.
TEST_F(LevelObjectsSpawnerTest, EveryKindStandsAtItsLanesXWithTheRoadsHeightAndDistance) {
    json level = EmptyLevel(60);
    const char* lanes[] = {"Left", "Right", "Middle"};
    const char* kinds[] = {"Saw", "Blade", "Fan", "Axe", "Flail"};
    // Times stay below 1, so nothing wraps. The left lane has gates at 0.05 and 0.06, a pickup at
    // 0.07 and obstacles from 0.10 to 0.30; the right lane starts at 0.35, and the middle lane's
    // last obstacle is at 0.90.
    float t = 0.05f;
    for (const char* lane : lanes) {
        level["gateObjects"].push_back(SingleGate(t, lane, "Arms", "Rhino"));
        json dbl = SingleGate(t + 0.01f, lane, "Legs", "Shark");
        dbl["gateType"] = "Double";
        level["gateObjects"].push_back(dbl);
        level["healPickupObjects"].push_back({{"timeOnPath", t + 0.02f}, {"whereOnPath", lane}});
        for (const char* kind : kinds)
            level["obstacleObjects"].push_back(Obstacle(t += 0.05f, kind == kinds[0] ? lane : lane, kind));
        t += 0.05f;
    }
    Load(level);
    const LevelInfo& info = GameManager::currentLevelInfo;

    struct Expect {
        const char* name;
        WhereOnPath lane;
        float time, x, yOffset;
    };
    std::vector<Expect> expected;
    auto laneX = [](WhereOnPath w) { return w == WhereOnPath::Left ? -0.8f : w == WhereOnPath::Right ? 0.8f : 0.0f; };
    // Gates, then pickups, then obstacles: the same order in which the parents are walked below,
    // because the two lists are compared index by index.
    for (const auto& g : info.gateObjects)
        expected.push_back({g.gateType == GateType::Double ? "double-gate" : "gate", g.whereOnPath, g.timeOnPath,
                            laneX(g.whereOnPath), 0.0f});
    for (const auto& h : info.healPickupObjects)
        expected.push_back({"pickup", h.whereOnPath, h.timeOnPath, laneX(h.whereOnPath),
                            h.whereOnPath == WhereOnPath::Middle ? 2.5f : 1.0f});
    const float offsets[] = {0.5f, 1.25f, 1.5f, 2.0f, 3.0f};
    const char* names[] = {"saw", "blade", "fan", "axe", "flail"};
    for (const auto& o : info.obstacleObjects) {
        int k = static_cast<int>(o.obstacleChoice);
        // Blades stand at twice the lane's x: -1.6 on the left, 1.6 on the right and still 0 in
        // the middle.
        float x = laneX(o.whereOnPath) * (o.obstacleChoice == ObstacleChoice::Blade ? 2.0f : 1.0f);
        expected.push_back({names[k], o.whereOnPath, o.timeOnPath, x, offsets[k]});
    }

    std::vector<Transform*> placed;
    for (Transform* parent : {spawner->gateParent, spawner->healPickupsParent, spawner->obstaclesParent})
        for (Transform* c : parent->Children()) placed.push_back(c);
    // This has to be fatal: the loop below indexes expected by the position in placed, so a longer
    // placed list would read past the end.
    ASSERT_EQ(placed.size(), expected.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const Expect& e = expected[i];
        SCOPED_TRACE(std::string(e.name) + " " + std::string(EnumName(e.lane)));
        EXPECT_EQ(placed[i]->gameObject().Name(), e.name);
        // The path supplies only height and distance here. Its x is left out of the expectations
        // on purpose, as the lane alone decides it.
        Vector3 road = path->GetPointAtTime(e.time);
        Vector3 p = placed[i]->Position();
        EXPECT_NEAR(p.x, e.x, 1e-5f);
        EXPECT_NEAR(p.y, road.y + e.yOffset, 1e-4f);
        EXPECT_NEAR(p.z, road.z, 1e-4f);
    }
    // The bend is real: the path's own x is not the lane's.
    EXPECT_GT(std::fabs(path->GetPointAtTime(0.3f).x), 0.1f);
}

TEST_F(LevelObjectsSpawnerTest, GatesAndPickupsTakeTheRoadsTurnObstaclesTheirOwn) {
    json level = EmptyLevel(60);
    level["gateObjects"].push_back(SingleGate(0.3f, "Left", "Head", "Crab"));
    level["healPickupObjects"].push_back({{"timeOnPath", 0.3}, {"whereOnPath", "Right"}});
    // The obstacle shares its time with the gate and the pickup but has a turn unlike the road's,
    // so taking the wrong rotation would show.
    level["obstacleObjects"].push_back(Obstacle(0.3f, "Right", "Fan", {0, 90, 30}));
    Load(level);
    Quaternion road = path->GetRotationAtTime(0.3f);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 is the cosine of half the angle between them, so the two may differ by about 1.6
    // degrees at most.
    auto same = [](Quaternion a, Quaternion b) { return std::fabs(glm::dot(a, b)) > 0.9999f; };
    EXPECT_TRUE(same(spawner->gateParent->GetChild(0)->Rotation(), road));
    EXPECT_TRUE(same(spawner->healPickupsParent->GetChild(0)->Rotation(), road));
    EXPECT_TRUE(same(spawner->obstaclesParent->GetChild(0)->Rotation(), EulerToQuaternion({0, 90, 30})));
}

TEST_F(LevelObjectsSpawnerTest, TheFirstOfTwoRowsForAKindIsUsed) {
    json level = EmptyLevel(60);
    level["obstacleObjects"].push_back(Obstacle(0.5f, "Left", "Saw"));
    // The Fan row comes first to show that the search goes by kind and not by position. The second
    // Saw row differs in both name and offset, so either check would reveal it.
    Load(level, {{ObstacleChoice::Fan, Named("fan"), 9.0f},
                 {ObstacleChoice::Saw, Named("first saw"), 0.7f},
                 {ObstacleChoice::Saw, Named("second saw"), 4.0f}});
    Transform* saw = spawner->obstaclesParent->GetChild(0);
    EXPECT_EQ(saw->gameObject().Name(), "first saw");
    EXPECT_NEAR(saw->Position().y, path->GetPointAtTime(0.5f).y + 0.7f, 1e-4f);
}

TEST_F(LevelObjectsSpawnerTest, AKindWithoutARowIsASetUpErrorNamingTheSetting) {
    json level = EmptyLevel(60);
    level["obstacleObjects"].push_back(Obstacle(0.3f, "Left", "Saw"));
    // The kind without a row stands between two saws. If the error ended the loop, the saw at 0.7
    // would be lacking and the count below would be 1 instead of 2.
    level["obstacleObjects"].push_back(Obstacle(0.5f, "Left", "Axe"));
    level["obstacleObjects"].push_back(Obstacle(0.7f, "Right", "Saw"));
    level["healPickupObjects"].push_back({{"timeOnPath", 0.9}, {"whereOnPath", "Left"}});
    Load(level, {{ObstacleChoice::Saw, Named("saw"), 0.7f}});
    EXPECT_TRUE(log.Contains("LevelObjectsSpawner.obstacleInfos: has no row for Axe")) << log.Lines().size();
    // The error stops that obstacle alone: the rest of the level is placed and the analytics start.
    EXPECT_EQ(spawner->obstaclesParent->ChildCount(), 2);
    EXPECT_EQ(spawner->healPickupsParent->ChildCount(), 1);
    EXPECT_NE(std::find(calls->begin(), calls->end(), "initialise"), calls->end());
    // The first analytics call is made during the load, the second only once a frame has run.
    Step();
    EXPECT_NE(std::find(calls->begin(), calls->end(), "main_menu_loaded"), calls->end());
}

TEST_F(LevelObjectsSpawnerTest, AnUnsetRoadStopsTheRoadAndThePlacementButNotTheAnalytics) {
    json level = EmptyLevel(60);
    level["obstacleObjects"].push_back(Obstacle(0.3f, "Left", "Saw"));
    Load(level);
    // The first load succeeds and leaves its own entries behind. Clearing both records means that
    // what follows comes from the second Awake alone.
    log.Clear();
    calls->clear();
    GameManager::instance->roadCreator->actualPath = nullptr;
    GameManager::instance->Awake();
    EXPECT_TRUE(log.Contains("RoadCreator.actualPath: is not set"));
    // Comparing the whole list also shows that the call was made exactly once.
    EXPECT_EQ(*calls, std::vector<std::string>{"initialise"});
}

TEST_F(LevelObjectsSpawnerTest, TimesBeyondTheRoadWrapAsThePathDoes) {
    json level = EmptyLevel(60);
    // Only the fraction counts: 1.25 becomes 0.25, and -0.25 counts back from the end to 0.75.
    level["healPickupObjects"] = {{{"timeOnPath", 1.25}, {"whereOnPath", "Left"}},
                                  {{"timeOnPath", -0.25}, {"whereOnPath", "Left"}}};
    Load(level);
    ASSERT_EQ(spawner->healPickupsParent->ChildCount(), 2);
    float wrapped[] = {0.25f, 0.75f};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Vector3 at = spawner->healPickupsParent->GetChild(i)->Position();
        EXPECT_NEAR(at.z, path->GetPointAtTime(wrapped[i]).z, 1e-4f);
        // The added 1.0 is the side lanes' pickup offset set in Load.
        EXPECT_NEAR(at.y, path->GetPointAtTime(wrapped[i]).y + 1.0f, 1e-4f);
    }
}

TEST_F(LevelObjectsSpawnerTest, SideBladesShowTheTurnedSingleBladeMiddleBladesTheDouble) {
    json level = EmptyLevel(60);
    for (const char* lane : {"Left", "Right", "Middle"})
        level["obstacleObjects"].push_back(Obstacle(0.5f, lane, "Blade"));
    Load(level);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* blade = spawner->obstaclesParent->GetChild(i)->gameObject().GetComponent<Blade>();
        bool side = i < 2;
        // The children come in level order, so indexes 0 and 1 are the left and right blades and 2
        // is the middle one. BladeTransform() must return the form that is active.
        EXPECT_EQ(blade->BladeTransform(), side ? blade->oneSidedBlade : blade->twoSidedBlade);
        EXPECT_EQ(blade->oneSidedBlade->gameObject().ActiveSelf(), side);
        EXPECT_EQ(blade->twoSidedBlade->gameObject().ActiveSelf(), !side);
        // 270 degrees is the same turn as -90; the middle blade keeps its double form unturned.
        EXPECT_NEAR(blade->BladeTransform()->LocalEulerAngles().z, side ? 270.0f : 0.0f, 1e-3f);
    }
}

TEST_F(LevelObjectsSpawnerTest, SingleGatesIgnoreTheSecondOptionDoubleGatesTakeBoth) {
    json level = EmptyLevel(60);
    level["gateObjects"].push_back(SingleGate(0.2f, "Left", "Arms", "Shark"));
    json dbl = SingleGate(0.4f, "Middle", "Legs", "Crab");
    dbl["gateType"] = "Double";
    level["gateObjects"].push_back(dbl);
    Load(level);
    auto* single = spawner->gateParent->GetChild(0)->gameObject().GetComponentInChildren<Gate>();
    EXPECT_EQ(single->FirstGateOptions().injectionOption, InjectionOption(Parts::Arms, MutantAnimals::Shark));
    // A double gate is also a Gate, so finding a Gate does not prove which sort was spawned. The
    // cast giving null does.
    EXPECT_EQ(dynamic_cast<DoubleGate*>(single), nullptr);
    auto* two = spawner->gateParent->GetChild(1)->gameObject().GetComponentInChildren<DoubleGate>();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->FirstGateOptions().injectionOption, InjectionOption(Parts::Legs, MutantAnimals::Crab));
    EXPECT_EQ(two->SecondGateOptions().injectionOption, InjectionOption(Parts::Head, MutantAnimals::Eagle));
}

TEST_F(LevelObjectsSpawnerTest, TheGameScenesRoadEndsAtTheLevelsLengthUnderBothSideLanes) {
    WriteLevel(1, EmptyLevel(137.5f));
    LoadGame();
    // LoadGame builds the game's own scene and not the one from Load, so the fixture's path and
    // holder are still null and are taken from the manager here.
    path = GameManager::actualPath.Get();
    ASSERT_NE(path, nullptr);
    holder = GameManager::instance->roadCreator->roadMeshHolder;
    EXPECT_EQ(path->transform().Position().x, 0.0f);
    // Time 1 is the end of the road and not a wrap back to its start, although larger times do
    // wrap.
    EXPECT_NEAR(path->GetPointAtTime(1.0f).z, 137.5f, 1e-3f);
    float maxZ = -1e9f;
    for (Vector3 v : holder->mesh->positions) maxZ = std::max(maxZ, v.z);
    // Mesh positions are local to the holder, so its own z is added to compare the far edge with
    // the level's length in world space.
    EXPECT_NEAR(holder->transform().Position().z + maxZ, 137.5f, 1e-3f);
    // The right lane's surface and its copy under the left lane, sharing the mesh.
    std::vector<MeshHolder*> surfaces;
    for (Transform* root : engine->scene->Roots())
        if (auto* m = root->gameObject().GetComponent<MeshHolder>()) surfaces.push_back(m);
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[0]->mesh, surfaces[1]->mesh);
    std::vector<float> xs = {surfaces[0]->transform().Position().x, surfaces[1]->transform().Position().x};
    // Sorting keeps the check free of the order in which the scene lists its roots.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-0.8f, 0.8f}));
    EXPECT_EQ(holder->transform().Position().y, path->transform().Position().y);
}

} // namespace

namespace {

// The smallest step along local x between the vertices the engine samples on `path`, once point 3
// is moved to x = length as the road is stretched: below 0 the road folds back.
float SmallestStep(BezierPath& path, float length) {
    Vector3 end = path.GetPoint(3);
    path.MovePoint(3, {length, end.y, end.z});
    // Vertices are read after the move, so the samples belong to the stretched shape.
    const VertexPath& v = path.Vertices();
    float smallest = 1e9f;
    for (int i = 1; i < v.VertexCount(); ++i) smallest = std::min(smallest, v.Point(i).x - v.Point(i - 1).x);
    return smallest;
}

} // namespace

// The expected lengths fit an end control that keeps its gap to the end anchor when that anchor
// moves. With a the start control's x distance from its anchor and c the end's, local x never runs
// back while length >= a + c - sqrt(a * c). The first road gives 10 + 10 - 10 = 10, the uneven one
// 4 + 9 - 6 = 7. The bent road has the same x values as the first, so its answer is also 10. A
// negative a runs backward at the start whatever the length, hence infinity.
TEST_F(LevelObjectsSpawnerTest, TheShortestRoadIsWhereThePathStopsRunningForward) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        float shortest;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"the game scene's road", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 10.0f},
        {"uneven controls", {{0, 0, 0}, {4, 0, 0}, {20, 0, 0}, {29, 0, 0}}, 7.0f},
        {"a bent road", {{0, 0, 0}, {10, 0, 3}, {20, 2, -3}, {30, 2, 0}}, 10.0f},
        {"a control behind its anchor", {{0, 0, 0}, {-1, 0, 0}, {20, 0, 0}, {30, 0, 0}}, inf},
    };
    LoadScene([] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("path");
        auto* p = holder->AddComponent<BezierPath>();
        p->SetPoints(c.points);
        auto expectShortest = [&](float got) {
            // Infinity needs its own check, because the difference of two infinities is not a
            // number and a NEAR comparison would fail.
            if (std::isinf(c.shortest)) EXPECT_TRUE(std::isinf(got)) << got;
            else EXPECT_NEAR(got, c.shortest, 1e-4f);
        };
        expectShortest(RoadCreator::ShortestLength(*p));
        // The same after the stretch: the answer holds for the path the game has already moved.
        p->MovePoint(3, {55.0f, c.points[3].y, c.points[3].z});
        expectShortest(RoadCreator::ShortestLength(*p));
        // No finite length keeps this road running forward, so there is no border to test from
        // both sides.
        if (std::isinf(c.shortest)) continue;
        // Close samples are needed because just below the limit only a short stretch runs
        // backward, and wide spacing could step over it.
        p->vertexSpacing = 0.02f;
        // At the limit itself the forward speed touches zero, so the lengths tried stand clear of
        // it: 10.05 and 9.5 for a shortest length of 10.
        EXPECT_GE(SmallestStep(*p, c.shortest + 0.05f), 0.0f);
        EXPECT_LT(SmallestStep(*p, c.shortest - 0.5f), 0.0f) << "folds back below it";
    }
}
