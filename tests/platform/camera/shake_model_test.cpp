// The camera's noise stage and impulses as models: no profile gives no noise, gains scale it, an
// impulse lives for its envelope, fades with distance, and a full ring replaces its oldest.
#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/camera_impulse.h"
#include "platform/camera/camera_noise.h"
#include "platform/camera/virtual_camera.h"
#include "platform/object/game_object.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// An empty fixture of its own groups these tests under one name. The unnamed namespace opened
// again further down is the same one, so the last test can use it too.
class ShakeModelTest : public EngineTest {};

TEST_F(ShakeModelTest, NoiseNeedsAProfileAndScalesWithItsGains) {
    auto& noise = scene().CreateGameObject("VCam").AddComponent<CameraNoise>();
    EXPECT_EQ(noise.Sample(1.3f).position, Vector3(0));
    auto profile = std::make_shared<NoiseSettings>();
    // The second number of a wave is its amplitude, which bounds the offset at 0.4 below. Only x
    // is given a position wave, so y has to stay exactly 0.
    profile->PositionNoise.X = {{1.5f, 0.4f}};
    profile->OrientationNoise.Z = {{0.7f, 2.0f}};
    noise.m_NoiseProfile = AssetRef<NoiseSettings>(profile);
    float largest = 0;
    bool moves = false;
    // 200 samples 0.05 s apart cover about ten seconds, enough to find the peak.
    for (int i = 0; i < 200; ++i) {
        const NoiseSample sample = noise.Sample(0.05f * static_cast<float>(i));
        largest = std::max(largest, std::abs(sample.position.x));
        EXPECT_EQ(sample.position.y, 0);
        moves = moves || sample.rotation.z != 0;
    }
    EXPECT_TRUE(moves);
    EXPECT_LE(largest, 0.4f + 1e-4f);
    // Sample depends on the time passed in and not on earlier calls, so asking for 0.77 twice
    // isolates the effect of the gain.
    const float before = noise.Sample(0.77f).position.x;
    noise.m_AmplitudeGain = 3;
    EXPECT_NEAR(noise.Sample(0.77f).position.x, before * 3, 1e-5f);
}

TEST_F(ShakeModelTest, AnImpulseLastsItsEnvelopeAndFadesWithDistance) {
    auto& source = scene().CreateGameObject("Blast").AddComponent<CameraImpulseSource>();
    source.m_ImpulseDefinition.m_ImpactRadius = 10;
    source.m_ImpulseDefinition.m_DissipationDistance = 20;
    const CameraImpulseDefinition& shape = source.m_ImpulseDefinition;
    // The envelope is 0 before the start and already 0 at Duration itself. Attenuation is full
    // within the radius of 10 and gone at 10 + 20 = 30.
    EXPECT_EQ(shape.Envelope(-0.1f), 0);
    EXPECT_EQ(shape.Envelope(0.1f), 1);
    EXPECT_EQ(shape.Envelope(shape.Duration()), 0);
    EXPECT_EQ(shape.Attenuation(5), 1);
    EXPECT_EQ(shape.Attenuation(30), 0);
    source.GenerateImpulse(2);
    // No frame has run yet, so the impulse starts at time 0 and the times asked for count from
    // there.
    EXPECT_EQ(source.ActiveImpulseCount(0), 1);
    EXPECT_EQ(source.ActiveImpulseCount(shape.Duration() + 0.01f), 0);
    GameObject& camera = scene().CreateGameObject("Camera");
    // Source and listener both sit at the origin, so distance takes nothing off the impulse.
    auto& listener = camera.AddComponent<CameraImpulseListener>();
    float largest = 0;
    // The loop ends on the first frame past the envelope, which is why the offset read afterwards
    // has to be zero.
    while (Time::time() <= shape.Duration()) {
        largest = std::max(largest, glm::length(listener.CurrentOffset()));
        engine.Frame();
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 2.0f + 1e-4f) << "never more than the velocity times the gain";
    EXPECT_EQ(listener.CurrentOffset(), Vector3(0)) << "over after its envelope";
    for (int i = 0; i < CameraImpulseSource::MAX_ACTIVE + 3; ++i) source.GenerateImpulse();
    EXPECT_EQ(source.ActiveImpulseCount(Time::time()), CameraImpulseSource::MAX_ACTIVE)
        << "a full ring replaces its oldest";
}

}  // namespace

namespace {

TEST_F(ShakeModelTest, TheBrainAddsTheLiveCamerasNoiseAndTheImpulsesItHears) {
    GameObject& cameraObject = scene().CreateGameObject("Main");
    cameraObject.AddComponent<Camera>();
    auto& brain = cameraObject.AddComponent<CameraBrain>();
    GameObject& vcamObject = scene().CreateGameObject("VCam");
    vcamObject.transform().SetPosition({0, 5, -10});
    auto& vcam = vcamObject.AddComponent<VirtualCamera>();
    // The first frame is a cut to the virtual camera, so the position matches exactly and gives
    // the base that the noise is measured against.
    engine.Frame();
    ASSERT_TRUE(brain.IsLive(&vcam));
    EXPECT_EQ(cameraObject.transform().position(), Vector3(0, 5, -10));
    auto profile = std::make_shared<NoiseSettings>();
    profile->PositionNoise.Y = {{2, 0.5f}};
    vcamObject.AddComponent<CameraNoise>().m_NoiseProfile = AssetRef<NoiseSettings>(profile);
    float largest = 0;
    // The noise is added afresh to the pose on each of these frames. If it built up in the
    // transform, the distance from 5 would grow past the amplitude of 0.5.
    for (int i = 0; i < 50; ++i) {
        engine.Frame();
        largest = std::max(largest, std::abs(cameraObject.transform().position().y - 5));
        EXPECT_NEAR(cameraObject.transform().position().x, 0, 1e-4f);
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.5f + 1e-4f);
}

}  // namespace
