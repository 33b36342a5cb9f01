/*
 * Turns a profile of noise octaves into position and rotation offsets for a given time. Current
 * passes the game time to Sample, which runs Axes once for position and once for rotation, and
 * Axes has Axis sum the octaves of one axis at a time. Nothing is kept between calls, so equal
 * time, gains, pivot and profile give equal offsets.
 */
#include "platform/camera/camera_noise.h"

#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

namespace platform {

VANTOR_REGISTER_RECORD(NoiseOctave) {
    type.Field("Frequency", &NoiseOctave::Frequency);
    type.Field("Amplitude", &NoiseOctave::Amplitude);
}

VANTOR_REGISTER_RECORD(NoiseAxes) {
    type.Field("X", &NoiseAxes::X);
    type.Field("Y", &NoiseAxes::Y);
    type.Field("Z", &NoiseAxes::Z);
}

VANTOR_REGISTER_RECORD(NoiseSettings) {
    type.Field("PositionNoise", &NoiseSettings::PositionNoise);
    type.Field("OrientationNoise", &NoiseSettings::OrientationNoise);
}

VANTOR_REGISTER_COMPONENT(CameraNoise) {
    type.Field("m_NoiseProfile", &CameraNoise::m_NoiseProfile);
    type.Field("m_AmplitudeGain", &CameraNoise::m_AmplitudeGain);
    type.Field("m_FrequencyGain", &CameraNoise::m_FrequencyGain);
    type.Field("m_PivotOffset", &CameraNoise::m_PivotOffset);
}

namespace {
// Smooth noise centred on 0, in [-1, 1]; each axis and octave reads its own row of the field.
float Axis(const std::vector<NoiseOctave>& octaves, float time, float frequencyGain, float row) {
    float sum = 0;
    for (std::size_t i = 0; i < octaves.size(); ++i) {
        const float x = time * octaves[i].Frequency * frequencyGain;
        // Octaves add up without being normalised, so amplitudes 1 and 0.5 can reach 1.5 together.
        // A noise value of 0.75 becomes 0.5 of the amplitude.
        sum += octaves[i].Amplitude * (Mathf::PerlinNoise(x, row + static_cast<float>(i) * 7.31f) * 2 - 1);
    }
    return sum;
}

// The pivot shifts the row and not the time. With pivot 0 and rowBase 100, the second octave of Y
// reads row 131 + 7.31 = 138.31.
Vector3 Axes(const NoiseAxes& axes, float time, float frequencyGain, const Vector3& pivot, float rowBase) {
    return {Axis(axes.X, time, frequencyGain, pivot.x + rowBase),
            Axis(axes.Y, time, frequencyGain, pivot.y + rowBase + 31),
            Axis(axes.Z, time, frequencyGain, pivot.z + rowBase + 62)};
}
}  // namespace

NoiseSample CameraNoise::Sample(float time) const {
    NoiseSample sample;
    const NoiseSettings* profile = m_NoiseProfile.get();
    if (!profile) return sample;
    sample.position = Axes(profile->PositionNoise, time, m_FrequencyGain, m_PivotOffset, 0) * m_AmplitudeGain;
    // Base 100 starts rotation on other rows than position, so matching octaves do not move in
    // step.
    sample.rotation =
        Axes(profile->OrientationNoise, time, m_FrequencyGain, m_PivotOffset, 100) * m_AmplitudeGain;
    return sample;
}

NoiseSample CameraNoise::Current() const {
    return Sample(Time::time());
}

}  // namespace platform
