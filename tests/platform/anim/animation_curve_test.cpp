/*
 * Samples animation curves at chosen times and compares them with values worked out by hand.
 * Curves come from the shape helpers, from key lists, from AddKey or from JSON, and all are judged
 * through ExpectSamples, so the tests depend on what a curve evaluates to more than on how it
 * stores its keys. Malformed JSON is judged by the errors its read context counts.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animation_curve.h"
#include "platform/log/debug.h"
#include "platform/reflect/json_codec.h"

using namespace platform;

namespace {

struct Sample {
    float time;
    float value;
};

void ExpectSamples(const AnimationCurve& curve, const std::vector<Sample>& samples) {
    for (const Sample& sample : samples)
        EXPECT_NEAR(curve.Evaluate(sample.time), sample.value, 1e-5f) << "t=" << sample.time;
}

TEST(AnimationCurveTest, HelpersGiveTheirShapes) {
    // A quarter of the way, 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625. Times outside the keys take
    // the nearest end's value.
    ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 10),
                  {{-1, 0}, {0, 0}, {0.25f, 1.5625f}, {0.5f, 5}, {0.75f, 8.4375f}, {1, 10}, {3, 10}});
    ExpectSamples(AnimationCurve::Linear(0, 2, 4, 10), {{-2, 2}, {1, 4}, {3, 8}, {4, 10}, {9, 10}});
    ExpectSamples(AnimationCurve::Constant(0, 5, 7), {{-1, 7}, {2.5f, 7}, {6, 7}});
    ExpectSamples(AnimationCurve(), {{0, 0}, {5, 0}});
    ExpectSamples(AnimationCurve({{2, 3, 9, 9}}), {{0, 3}, {2, 3}, {4, 3}});
}

// Flat keys give a + (b - a)(3u^2 - 2u^3) between neighbours; tangents bend the segment.
TEST(AnimationCurveTest, HermiteSegmentsUseTheKeysTangents) {
    AnimationCurve acceleration({{0, 0}, {1, 0.2f}, {2, 0.5f}, {3, 1}});
    ExpectSamples(acceleration, {{0.5f, 0.1f}, {1.5f, 0.35f}, {2.25f, 0.578125f}, {3, 1}, {3.5f, 1}});

    // A tangent is scaled by its segment's length: halfway to 0.2 it adds 0.125 * 0.2 * 12.566371
    // = 0.31416 to the flat 0.5.
    AnimationCurve blend({{0, 0, 0, 12.566371f}, {0.2f, 1}, {1, 0}});
    ExpectSamples(blend, {{0.1f, 0.81416f}, {0.2f, 1}, {0.6f, 0.5f}, {1, 0}});

    // An infinite tangent holds the left key's value until the next key is reached.
    const float step = std::numeric_limits<float>::infinity();
    AnimationCurve stairs({{0, 1, 0, step}, {1, 2, step, 0}, {2, 4}});
    ExpectSamples(stairs, {{0.5f, 1}, {0.99f, 1}, {1, 2}, {1.5f, 3}});
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed, so the second, earlier key also gets 0.
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.length(), 3);
    ExpectSamples(curve, {{0, 0}, {1, 10}, {2, 20}});
    AnimationCurve unsorted({{1, 5}, {0, 1}});
    ASSERT_EQ(unsorted.keys().size(), 2u);
    EXPECT_EQ(unsorted.keys().front().time, 0);
}

TEST(AnimationCurveTest, ReadsEveryDataShape) {
    struct Case {
        const char* json;
        std::vector<Sample> samples;
    };
    // The outTangent of 20 lifts the midpoint from 5 by 0.125 * 20 to 7.5.
    const std::vector<Case> cases = {
        {R"([[0, 0], [1, 10]])", {{0.5f, 5}}},
        {R"({"keys": [{"time": 0, "value": 0, "outTangent": 20}, {"time": 1, "value": 10}]})",
         {{0.5f, 7.5f}}},
        {R"([[1, 10, 0, 0], [0, 0, 0, 0]])", {{0, 0}, {0.5f, 5}, {1, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ReadContext context("test/curve");
        AnimationCurve curve;
        JsonCodec<AnimationCurve>::Read(Json::parse(c.json), curve, context);
        EXPECT_EQ(context.errorCount(), 0);
        ExpectSamples(curve, c.samples);
    }

    LogCapture capture;
    const char* const bad[] = {R"(3)", R"([[0]])", R"([{"time": 0, "speed": 1}])",
                               R"({"keys": [], "extra": 1})", R"([["a", 1]])"};
    // A fresh context for each input keeps one input's errors from passing for another's.
    for (const char* json : bad) {
        ReadContext context("test/curve");
        AnimationCurve curve;
        JsonCodec<AnimationCurve>::Read(Json::parse(json), curve, context);
        EXPECT_GE(context.errorCount(), 1) << json;
    }
    EXPECT_TRUE(capture.Contains("test/curve"));
}

}  // namespace
