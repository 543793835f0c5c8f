/*
 * Checks the camera noise channel and the profiles it plays. The CameraNoise tests drive bare
 * channels without a scene: Advance moves a channel's clock, then Offsets reads the position and
 * rotation shake at that time, so a new sample needs an Advance before its read. The
 * NoiseProfileFiles tests write JSON under a temporary resource root and load it through
 * NoiseProfile::Load, both for a well-formed profile and for ones that must be refused with a
 * DataError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/camera/CameraRig.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

NoiseProfile Shake() {
    NoiseProfile p;
    p.name = "Shake";
    p.position = {{{1.5f, 2.0f, 0.7f}, {0.3f, 0.2f, 0.1f}}, {{7.0f, 9.0f, 5.0f}, {0.05f, 0.04f, 0.02f}}};
    p.rotation = {{{2.0f, 1.0f, 3.0f}, {2.0f, 1.0f, 0.5f}}};
    return p;
}

// Copies the settings into a fresh channel, so each call starts on a new clock whatever the
// prototype has played. The result alternates position and rotation, two vectors a sample: 300
// samples give 600.
std::vector<Vector3> Trace(const NoiseChannel& prototype, int samples, float dt) {
    NoiseChannel c;
    c.noiseProfile = prototype.noiseProfile;
    c.amplitudeGain = prototype.amplitudeGain;
    c.frequencyGain = prototype.frequencyGain;
    c.seed = prototype.seed;
    std::vector<Vector3> out;
    for (int i = 0; i < samples; ++i) {
        c.Advance(dt);
        Vector3 p, r;
        c.Offsets(p, r);
        out.push_back(p);
        out.push_back(r);
    }
    return out;
}

TEST(CameraNoise, AFixedSeedRepeatsAndAnotherSeedDiffers) {
    NoiseChannel c;
    c.noiseProfile = std::make_shared<const NoiseProfile>(Shake());
    c.seed = 42;
    auto first = Trace(c, 300, 1.0f / 60.0f);
    EXPECT_EQ(first, Trace(c, 300, 1.0f / 60.0f));
    c.seed = 43;
    EXPECT_NE(first, Trace(c, 300, 1.0f / 60.0f));
    // It moves: not stuck at zero.
    float widest = 0.0f;
    for (const Vector3& v : first) widest = std::max(widest, std::abs(v.x));
    EXPECT_GT(widest, 0.1f);
}

TEST(CameraNoise, StaysWithinItsAmplitudeTimesTheGainAndIsSmooth) {
    const NoiseProfile profile = Shake();
    for (float gain : {1.0f, 0.5f, 3.0f}) {
        SCOPED_TRACE(gain);
        NoiseChannel c;
        c.noiseProfile = std::make_shared<const NoiseProfile>(profile);
        c.amplitudeGain = gain;
        c.seed = 7;
        Vector3 reachP = profile.PositionReach() * gain, reachR = profile.RotationReach() * gain;
        Vector3 previousP(0.0f), previousR(0.0f);
        Vector3 peak(0.0f);
        // 20000 steps of 1 ms play 20 s of noise, time enough for the peak on x to pass 0.3 * 0.35
        // = 0.105 at gain 1.
        for (int i = 0; i < 20000; ++i) {
            c.Advance(0.001f);
            Vector3 p, r;
            c.Offsets(p, r);
            for (int a = 0; a < 3; ++a) {
                ASSERT_LE(std::abs(p[a]), reachP[a] + 1e-6f);
                ASSERT_LE(std::abs(r[a]), reachR[a] + 1e-6f);
                peak[a] = std::max(peak[a], std::abs(p[a]));
            }
            // No jumps: a millisecond moves it a small share of its reach.
            if (i > 0) {
                // The first sample is left out because previousP and previousR still hold zero
                // then, which is no earlier sample. The limits grow with the gain, as the shake
                // itself does.
                ASSERT_LT(glm::length(p - previousP), 0.01f * gain);
                ASSERT_LT(glm::length(r - previousR), 0.05f * gain);
            }
            previousP = p;
            previousR = r;
        }
        // And it uses a good part of that reach.
        EXPECT_GT(peak.x, 0.3f * reachP.x);
    }
}

TEST(CameraNoise, TheFrequencyGainSpeedsTheClockAndZeroGainsStill) {
    NoiseChannel slow, fast;
    slow.noiseProfile = fast.noiseProfile = std::make_shared<const NoiseProfile>(Shake());
    fast.frequencyGain = 2.0f;
    // 1 s at gain 1 and 0.5 s at gain 2 both come to the same noise time. The offsets can then
    // match because both channels keep the default seed.
    slow.Advance(1.0f);
    fast.Advance(0.5f);
    EXPECT_DOUBLE_EQ(slow.NoiseTime(), fast.NoiseTime());
    Vector3 a, b, r;
    slow.Offsets(a, r);
    fast.Offsets(b, r);
    EXPECT_EQ(a, b);
    // The amplitude gain counts when the offsets are read, so it takes effect without another
    // Advance.
    slow.amplitudeGain = 0.0f;
    slow.Offsets(a, r);
    EXPECT_EQ(a, Vector3(0.0f));
    EXPECT_EQ(r, Vector3(0.0f));
}

class NoiseProfileFiles : public testing_support::EngineFixture {
protected:
    NoiseProfileFiles() {
        // The process id keeps test runs going on at the same time out of each other's directory.
        root = std::filesystem::temp_directory_path() / ("chimera-noise-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Noise");
        Resources::SetRoot(root);
    }
    ~NoiseProfileFiles() override { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a Load that follows. An existing file is replaced, which lets the refusal cases
        // share one name.
        std::ofstream(root / "Noise" / (name + ".json")) << text;
    }
    std::filesystem::path root;
};

TEST_F(NoiseProfileFiles, LoadsTheOctavesOfAProfile) {
    // A vector may be an array or an object with x, y and z; the position octave uses both forms.
    Write("Handheld", R"({"position": [{"frequency": [1, 2, 3], "amplitude": {"x": 0.1, "y": 0.2, "z": 0.3}}],
                          "rotation": [{"frequency": [0.5, 0.5, 0.5], "amplitude": [1, 2, 0]},
                                       {"frequency": [4, 4, 4], "amplitude": [0.25, 0.25, 0.25]}]})");
    auto p = NoiseProfile::Load("Noise/Handheld");
    ASSERT_EQ(p->position.size(), 1u);
    ASSERT_EQ(p->rotation.size(), 2u);
    EXPECT_EQ(p->position[0].frequency, Vector3(1, 2, 3));
    EXPECT_EQ(p->PositionReach(), Vector3(0.1f, 0.2f, 0.3f));
    // Summed over the two octaves: 1 + 0.25, 2 + 0.25 and 0 + 0.25.
    EXPECT_EQ(p->RotationReach(), Vector3(1.25f, 2.25f, 0.25f));
}

TEST_F(NoiseProfileFiles, RefusesAProfileWithoutOctavesOrWithBadFieldsNamingTheFile) {
    struct Case {
        const char* text;
        // Path of the field the error must name, with the octave's index; empty where the profile
        // has no octaves at all.
        const char* field;
    };
    const Case cases[] = {
        {R"({})", ""},
        {R"({"position": [], "rotation": []})", ""},
        {R"({"position": [{"frequency": [1, 1, 1], "amplitude": [0.1, -0.1, 0]}]})", "position[0].amplitude"},
        {R"({"rotation": [{"frequency": [1, -1, 1], "amplitude": [1, 1, 1]}]})", "rotation[0].frequency"},
        {R"({"rotation": [{"amplitude": [1, 1, 1]}]})", "rotation[0].frequency"},
        {R"({"position": {"frequency": 1}})", "position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("Bad", c.text);
        try {
            NoiseProfile::Load("Noise/Bad");
            // Reached only if Load does not throw. ADD_FAILURE does not end the test, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
            EXPECT_EQ(e.field, c.field);
        }
    }
    try {
        NoiseProfile::Load("Noise/Missing");
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Missing.json"), std::string::npos) << e.what();
    }
}

} // namespace
