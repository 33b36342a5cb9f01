// The game's synthesised sounds, made from their descriptions in audio/sounds.json (one entry per
// sound name: a list of layers summed into one mono clip at the mixer's rate, and an optional
// "length" in seconds that pads or trims the result). Layers:
//   tone  {at, length, from, to, volume, decay, triangle}: a note gliding from `from` to `to` Hz
//         (to defaults to from), a short attack, an exponential decay per second, a blend of sine
//         and `triangle` share of triangle wave (default 0.3);
//   noise {at, length, volume, decay, smoothing}: low-passed noise (smoothing 0..1, lower is duller);
//   hum   {period, periods, harmonics, pulses, pulseDepth, volume}: a seamless loop of `periods`
//         cycles of `period` samples, the listed harmonic amplitudes, its loudness pulsing
//         `pulses` times a cycle by pulseDepth;
//   song  {tempo, chords, pattern, bass, arpeggio}: one bar of four beats per chord, the chord's
//         first note on every beat (bass) and its notes in `pattern` order spread over the bar
//         (arpeggio); each voice has octave (a frequency factor), length (in beats), volume, decay
//         and triangle. The clip is exactly the bars long, so it loops.
// A sound whose description cannot be read gives null and one warning naming it.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

// The samples of the described sound `name`, or false when there is no readable description.
// `silent`: only the length is made (the samples are zero).
bool SynthesiseSound(std::string_view name, bool silent, std::vector<float>& samples);

}  // namespace platform
