// The view measurement on small scenes with known answers, through the OpenGL ES renderer on the
// offscreen backend: a subject alone, behind an opaque wall, half off the screen, behind blended
// plates on either side of half opaque, behind walls that fade near the camera, and sunk into a wall
// with its depth pulled. Skips where no GL context can be made.
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/render/Render.h"
#include "tests/support/OffscreenFixture.h"

using namespace engine;

namespace {

class ViewMeasureTest : public testing_support::OffscreenFixture {
protected:
    /// The subject's view in one frame of the scene `build` makes (the subject a unit box at `at`).
    SubjectView Measure(Vector3 at, const std::function<void()>& build, bool inForeground = false,
                        float depthPull = 0.0f) {
        GameObject* subject = nullptr;
        LoadScene([&] {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->transform().SetPosition({0.0f, 0.0f, -5.0f});
            cam->AddComponent<Camera>()->fieldOfView = 60.0f;
            subject = Make("Subject", at, Color(0.8f, 0.2f, 0.2f, 1.0f), Vector3(1.0f));
            subject->GetComponent<MeshRenderer>()->depthPull = depthPull;
            build();
        });
        RenderModule& render = *engine->GetModule<RenderModule>();
        render.SetViewSubject(0, subject);
        render.SetForeground(inForeground ? subject : nullptr);
        ViewMeasure measure;
        bool measured = false;
        Frames(1, [&] { measured = render.Backend().MeasureViews(render.LastFrame(), measure); });
        EXPECT_TRUE(measured);
        EXPECT_FALSE(measure.subjects[1].present) << "no second subject was named";
        return measure.subjects[0];
    }

    static GameObject* Make(const char* name, Vector3 at, Color color, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto m = std::make_shared<Material>(name, Material::Shader::Unlit);
        m->SetColor(color);
        go->AddComponent<MeshRenderer>(MeshPrimitives::Box(size), m);
        return go;
    }
};

TEST_F(ViewMeasureTest, CountsWhatCoversTheSubjectAndWhatLiesOffTheScreen) {
    // The camera sees 2 tan 30 * 5 = 5.77 units across at the box's depth.
    const float edge = 5.0f * 0.57735f;
    struct Case {
        const char* name;
        Vector3 at;
        float plateAlpha; // a plate over the whole view 3 units ahead of the camera; 0: none
        float visible, onScreen;
        Vector2 plateFade{0.0f}; // the plate's fade near the camera
    } cases[] = {
        {"alone", {0, 0, 0}, 0.0f, 1.0f, 1.0f},
        {"behind an opaque wall", {0, 0, 0}, 1.0f, 0.0f, 1.0f},
        {"half off the screen", {edge, 0, 0}, 0.0f, 1.0f, 0.5f},
        {"behind a plate 0.4 opaque", {0, 0, 0}, 0.4f, 1.0f, 1.0f},
        {"behind a plate 0.6 opaque", {0, 0, 0}, 0.6f, 0.0f, 1.0f},
        {"behind a wall faded out near the camera", {0, 0, 0}, 1.0f, 1.0f, 1.0f, {3.5f, 4.5f}},
        {"behind a wall half faded", {0, 0, 0}, 1.0f, 0.5f, 1.0f, {2.0f, 4.0f}},
        {"behind a wall beyond its fade", {0, 0, 0}, 1.0f, 0.0f, 1.0f, {1.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubjectView v = Measure(c.at, [&] {
            if (c.plateAlpha <= 0.0f) return;
            GameObject* plate = Make("Plate", {0, 0, -2}, Color(0.2f, 0.4f, 0.9f, c.plateAlpha), {20, 20, 0.1f});
            plate->GetComponent<MeshRenderer>()->fadeNearCamera = c.plateFade;
        });
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(v.present);
        EXPECT_NEAR(v.visible, c.visible, 0.04f);
        EXPECT_NEAR(v.onScreen, c.onScreen, 0.05f);
    }
}

TEST_F(ViewMeasureTest, TheBoxIsTheSubjectsDrawnExtentOnTheScreen) {
    // The box's front face, 4.5 units ahead, spans 0.5 / (4.5 tan 30) = 0.192 of the half-view each way.
    SubjectView v = Measure({0, 0, 0}, [] {});
    if (::testing::Test::IsSkipped()) return;
    const float low = 0.5f - 0.5f * 0.19245f, high = 0.5f + 0.5f * 0.19245f;
    EXPECT_NEAR(v.box.x, low, 0.01f);
    EXPECT_NEAR(v.box.y, low, 0.01f);
    EXPECT_NEAR(v.box.z, high, 0.01f);
    EXPECT_NEAR(v.box.w, high, 0.01f);
}

// A subject whose depth is pulled towards the camera shows through a wall it is sunk into by less,
// and not through one further in front.
TEST_F(ViewMeasureTest, APulledDepthShowsTheSubjectThroughAWallItIsSunkInto) {
    struct Case {
        float wallAhead, pull, visible; // the wall's distance in front of the box's face
    } cases[] = {{0.05f, 0.0f, 0.0f}, {0.05f, 0.1f, 1.0f}, {0.3f, 0.1f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a wall " << c.wallAhead << " ahead, pulled " << c.pull);
        SubjectView v = Measure(
            {0, 0, 0},
            [&] {
                Make("Wall", {0, 0, -0.5f - c.wallAhead}, Color(0.2f, 0.4f, 0.9f, 1.0f), {20, 20, 0.02f});
            },
            false, c.pull);
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(v.present);
        EXPECT_NEAR(v.visible, c.visible, 0.04f);
    }
}

// A burst in front of the subject covers it, unless it plays beneath the subject as its foreground.
TEST_F(ViewMeasureTest, ABurstBeneathTheForegroundLeavesItInSight) {
    engine->AddModule<ParticlesModule>();
    for (bool beneath : {false, true}) {
        SCOPED_TRACE(beneath ? "beneath the foreground" : "in front");
        SubjectView v = Measure(
            {0, 0, 0},
            [&] {
                GameObject* go = GameObject::Create("Burst");
                go->transform().SetPosition({0, 0, -1.5f});
                auto* p = go->AddComponent<ParticleSystem>();
                p->looping = false;
                p->rateOverTime = 0.0f;
                p->bursts = {{0.0f, 1}};
                p->startSpeed = MinMaxValue(0.0f);
                p->startSize = MinMaxValue(6.0f); // a soft dot: opaque well past the box's edges
                p->beneathForeground = beneath;
            },
            beneath);
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(v.present);
        EXPECT_NEAR(v.visible, beneath ? 1.0f : 0.0f, 0.04f);
    }
}

// A piece drawn beneath the foreground, in front of it, leaves it whole in sight and still covers
// what lies behind it.
TEST_F(ViewMeasureTest, APieceBeneathTheForegroundLeavesItInSight) {
    for (bool beneath : {false, true}) {
        SCOPED_TRACE(beneath ? "beneath the foreground" : "in front");
        SubjectView v = Measure(
            {0, 0, 0},
            [&] {
                GameObject* piece = Make("Piece", {0, 0, -1.5f}, Color(0.2f, 0.4f, 0.9f, 1.0f), {3, 3, 0.1f});
                piece->GetComponent<MeshRenderer>()->SetBeneathForeground(beneath);
            },
            beneath);
        if (::testing::Test::IsSkipped()) return;
        ASSERT_TRUE(v.present);
        EXPECT_NEAR(v.visible, beneath ? 1.0f : 0.0f, 0.04f);
    }
}

} // namespace
