// The camera's mount on a screen taller than the width it keeps: it swings the camera up around its
// pivot and turns it back up part of the way, by the degrees the taller screen adds; it leaves a 9:16
// or wider screen as built, follows the shape as it changes, and lets go of a camera taken off it.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/camera/TallScreenTilt.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

float PitchOf(const Transform& t) {
    const Vector3 f = t.Forward();
    return glm::degrees(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)));
}

class TallScreenTiltTest : public testing_support::GameFixture {
protected:
    TallScreenTiltTest() {
        LoadScene([this] {
            rig = &GameObject::Create("Rig")->transform();
            rig->SetPosition({3.0f, 0.0f, 10.0f});
            mount = &GameObject::Create("Camera Mount", rig)->transform();
            camera = &GameObject::Create("Main Camera", mount)->transform();
            camera->SetLocalPosition({0.0f, 4.0f, -3.0f});
            camera->LookAt(rig->TransformPoint(pivot));
            lens = camera->gameObject().AddComponent<Camera>();
            lens->fieldOfView = 64.0f;
            lens->keepWidthBelowAspect = 9.0f / 16.0f;
            tilt = mount->gameObject().AddComponent<TallScreenTilt>();
            tilt->camera = camera;
            tilt->pivot = pivot;
            tilt->swingPerDegree = 2.0f;
            tilt->lookUpPerDegree = 1.0f;
        });
        builtPosition = camera->Position();
        builtPitch = PitchOf(*camera);
    }
    /// Degrees a screen of `aspect` adds to half the camera's height of view.
    float ExtraAt(float aspect) {
        lens->aspectOverride = aspect;
        return 0.5f * (lens->DrawnFieldOfView() - lens->fieldOfView);
    }

    const Vector3 pivot{0.0f, 0.7f, 0.3f};
    Transform* rig = nullptr;
    Transform* mount = nullptr;
    Transform* camera = nullptr;
    Camera* lens = nullptr;
    TallScreenTilt* tilt = nullptr;
    Vector3 builtPosition{0.0f};
    float builtPitch = 0.0f;
};

TEST_F(TallScreenTiltTest, ATallerScreenSwingsTheCameraUpAroundThePivotAndBackAsBuilt) {
    const Vector3 centre = rig->TransformPoint(pivot);
    const float distance = glm::length(builtPosition - centre);
    struct Case {
        float aspect;
        bool tilted;
    } cases[] = {{9.0f / 16.0f, false}, {9.0f / 20.0f, true}, {9.0f / 19.5f, true},
                 {3.0f / 4.0f, false},  {9.0f / 20.0f, true}, {9.0f / 16.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const float extra = ExtraAt(c.aspect);
        EXPECT_EQ(extra > 1.0f, c.tilted);
        Step();
        // The same distance from the pivot, higher up by the swing, and looking down by the swing less
        // the turn back up.
        EXPECT_NEAR(glm::length(camera->Position() - centre), distance, 1e-3f);
        const Vector3 from = builtPosition - centre, now = camera->Position() - centre;
        const float swung = glm::degrees(std::atan2(now.y, -now.z) - std::atan2(from.y, -from.z));
        EXPECT_NEAR(swung, 2.0f * extra, 0.05f);
        EXPECT_NEAR(PitchOf(*camera) - builtPitch, extra, 0.05f);
    }
}

TEST_F(TallScreenTiltTest, TheCamerasOwnMovesSwingWithItAndACameraTakenOffIsLeftAlone) {
    const float extra = ExtraAt(9.0f / 20.0f);
    Step();
    // A local move in the rig's frame lands where that point lies swung around the pivot.
    const Vector3 goal(0.8f, 2.5f, -1.0f);
    camera->SetLocalPosition(goal);
    const Quaternion swing = glm::angleAxis(glm::radians(2.0f * extra), Vector3(1.0f, 0.0f, 0.0f));
    const Vector3 expected = rig->TransformPoint(pivot + swing * (goal - pivot));
    EXPECT_LT(glm::length(camera->Position() - expected), 1e-3f);

    camera->SetParent(nullptr, true);
    const Quaternion held = camera->Rotation();
    ExtraAt(9.0f / 16.0f);
    Step();
    EXPECT_GT(std::abs(glm::dot(camera->Rotation(), held)), 1.0f - 1e-6f);
}

} // namespace
