// Every built-in ease at 0, 0.5 and 1 against reference values worked out by hand from the
// standard easing equations (Back's overshoot 1.70158, Elastic's amplitude 1.70158 and period 0.3).
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;

namespace {

// Checks each ease through EvaluateEase in two ways: a table of rows, run as one parameterised
// test per ease, and separate tests that pass the overshoot and period explicitly. EaseName labels
// both failures and the generated test names, and the last test proves that ParseEase reverses it.
struct EaseCase {
    Ease ease;
    float at0, atHalf, at1;
};

class EaseTable : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, MatchesReferenceAtZeroHalfAndOne) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.0f), c.at0, 1e-5f) << engine::EaseName(c.ease);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-4f) << engine::EaseName(c.ease);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 1.0f), c.at1, 1e-5f) << engine::EaseName(c.ease);
}

// In and Out partners mirror each other, so outside Elastic and Flash their middles add up to 1,
// as with InQuad 0.25 and OutQuad 0.75. The lambda names each test after its ease; GoogleTest
// needs those names unique and made of letters, digits or underscores, which binds EaseName too.
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseTable,
    testing::Values(EaseCase{Ease::Linear, 0, 0.5f, 1}, EaseCase{Ease::InSine, 0, 0.2928932f, 1},
                    EaseCase{Ease::OutSine, 0, 0.7071068f, 1}, EaseCase{Ease::InOutSine, 0, 0.5f, 1},
                    EaseCase{Ease::InQuad, 0, 0.25f, 1}, EaseCase{Ease::OutQuad, 0, 0.75f, 1},
                    EaseCase{Ease::InOutQuad, 0, 0.5f, 1}, EaseCase{Ease::InCubic, 0, 0.125f, 1},
                    EaseCase{Ease::OutCubic, 0, 0.875f, 1}, EaseCase{Ease::InOutCubic, 0, 0.5f, 1},
                    EaseCase{Ease::InQuart, 0, 0.0625f, 1}, EaseCase{Ease::OutQuart, 0, 0.9375f, 1},
                    EaseCase{Ease::InOutQuart, 0, 0.5f, 1}, EaseCase{Ease::InQuint, 0, 0.03125f, 1},
                    EaseCase{Ease::OutQuint, 0, 0.96875f, 1}, EaseCase{Ease::InOutQuint, 0, 0.5f, 1},
                    EaseCase{Ease::InExpo, 0, 0.03125f, 1}, EaseCase{Ease::OutExpo, 0, 0.96875f, 1},
                    EaseCase{Ease::InOutExpo, 0, 0.5f, 1}, EaseCase{Ease::InCirc, 0, 0.1339746f, 1},
                    EaseCase{Ease::OutCirc, 0, 0.8660254f, 1}, EaseCase{Ease::InOutCirc, 0, 0.5f, 1},
                    EaseCase{Ease::InElastic, 0, -0.0528837f, 1}, EaseCase{Ease::OutElastic, 0, 0.9783663f, 1},
                    EaseCase{Ease::InOutElastic, 0, 0.5f, 1}, EaseCase{Ease::InBack, 0, -0.0876975f, 1},
                    EaseCase{Ease::OutBack, 0, 1.0876975f, 1}, EaseCase{Ease::InOutBack, 0, 0.5f, 1},
                    EaseCase{Ease::InBounce, 0, 0.234375f, 1}, EaseCase{Ease::OutBounce, 0, 0.765625f, 1},
                    EaseCase{Ease::InOutBounce, 0, 0.5f, 1},
                    // With the default parameter the Flash family makes 1.70158 flashes.
                    EaseCase{Ease::Flash, 0, 0.85079f, 0.29842f}, EaseCase{Ease::InFlash, 0, 0.7238436f, 0.0890545f},
                    EaseCase{Ease::OutFlash, 0, 0.9777364f, 0.5077855f},
                    EaseCase{Ease::InOutFlash, 0, 0.9554728f, 0.178109f}),
    [](const testing::TestParamInfo<EaseCase>& info) { return std::string(engine::EaseName(info.param.ease)); });

// Two flashes split the time into a rising and a falling leg, each half as long. At 0.75 the
// second leg is half done, so the value is back at 0.5, and it ends on 0 rather than 1.
TEST(Ease, FlashWithTwoFlashesGoesThereAndBack) {
    EXPECT_NEAR(engine::EvaluateEase(Ease::Flash, 0.25f, 2, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(Ease::Flash, 0.5f, 2, 0), 1.0f, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(Ease::Flash, 0.75f, 2, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(Ease::Flash, 1.0f, 2, 0), 0.0f, 1e-5f);
    // InFlash squares the progress within the leg: 0.25 is halfway up the first one, and 0.5 * 0.5
    // = 0.25.
    EXPECT_NEAR(engine::EvaluateEase(Ease::InFlash, 0.25f, 2, 0), 0.25f, 1e-5f);
}

TEST(Ease, BackOvershootAndElasticPeriodAreParameters) {
    // A zero overshoot turns Back into a cubic.
    EXPECT_NEAR(engine::EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // InOutBack multiplies the overshoot by 1.525: its dip below 0 at 0.25 is deeper than InBack's scaled.
    float s = 1.70158f * 1.525f;
    // The first half runs at double speed, so time 0.25 becomes 0.5. With s about 2.5949 the
    // expected value is 0.125 * (1.7975 - 2.5949), about -0.0997.
    float u = 0.5f;
    EXPECT_NEAR(engine::EvaluateEase(Ease::InOutBack, 0.25f), 0.5f * u * u * ((s + 1) * u - s), 1e-6f);
    // An explicit period replaces the default.
    EXPECT_NE(engine::EvaluateEase(Ease::OutElastic, 0.5f, 1.70158f, 0.5f),
              engine::EvaluateEase(Ease::OutElastic, 0.5f));
}

TEST(Ease, NamesRoundTrip) {
    // The casts rely on the enumerators running from 0 without gaps and on InOutFlash being the
    // last; an ease added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        Ease e = static_cast<Ease>(i), back = Ease::Linear;
        ASSERT_TRUE(engine::ParseEase(engine::EaseName(e), back));
        EXPECT_EQ(back, e);
    }
    // Left unset because only the return value is checked. The name is a valid one plus a letter,
    // so matching a prefix is not enough.
    Ease unused;
    EXPECT_FALSE(engine::ParseEase("OutQuadd", unused));
}

} // namespace
