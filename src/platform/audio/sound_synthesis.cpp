/*
 * Builds a named sound from its JSON description by adding layers into one mono buffer.
 * SynthesiseSound finds the entry and passes each layer to Layer, which picks the generator by the
 * layer's single key; a song is itself built from tones. Layers add to what is already there and
 * lengthen the buffer when they need to, and a song also fixes its length at the end. A bad member
 * throws, and SynthesiseSound turns that into a warning and false. Silent runs take the same path
 * and skip only the writing of samples.
 */
#include "platform/audio/sound_synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/log/debug.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr float kTau = 6.2831853f;
constexpr const char* kDescriptions = "audio/sounds.json";

// One tone: start and duration in seconds, a pitch sliding from one frequency to another in hertz,
// and a decay rate per second. `triangle` blends the waveform, from 0 for a pure sine to 1 for a
// pure triangle.
struct Voice {
    float start = 0;
    float duration = 0;
    float from = 0;
    float to = 0;
    float volume = 0;
    float decay = 0;
    float triangle = 0.3f;
};

// A number member of a layer; a missing one is `fallback`, a missing required one (NaN fallback)
// or one of the wrong type throws.
float Number(const Json& layer, const char* key, float fallback = NAN) {
    auto member = layer.find(key);
    if (member == layer.end()) {
        if (std::isnan(fallback)) throw std::runtime_error(std::string("no \"") + key + "\"");
        return fallback;
    }
    if (!member->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
    return member->get<float>();
}

// Longest sound a description may make, in seconds.
constexpr float kLongest = 60;

// A number member that must lie in [low, high].
float Within(const Json& layer, const char* key, float low, float high, float fallback = NAN) {
    const float value = Number(layer, key, fallback);
    // Written as a negated test so that a NaN, which fails both comparisons, is refused as well.
    if (!(value >= low && value <= high)) {
        char range[64];
        std::snprintf(range, sizeof range, "%g..%g", static_cast<double>(low), static_cast<double>(high));
        throw std::runtime_error(std::string("\"") + key + "\" is outside " + range);
    }
    return value;
}

// Clamping bounds the memory a description can ask for: 0.5 s gives 22050 samples, a negative time
// gives none, and anything above a minute counts as 60 s.
std::size_t Samples(float seconds) {
    return static_cast<std::size_t>(std::clamp(seconds, 0.0f, kLongest) * kAudioSampleRate);
}

// Makes room for [first, first + count) and tells whether the samples are to be written.
bool Reserve(std::vector<float>& out, std::size_t first, std::size_t count, bool silent) {
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    return !silent;
}

void Tone(std::vector<float>& out, const Voice& v, bool silent) {
    const std::size_t first = Samples(v.start);
    const std::size_t count = Samples(v.duration);
    if (!Reserve(out, first, count, silent)) return;
    float phase = 0;
    // The decay as a factor per sample: no exponential per sample.
    const float fade = std::exp(-v.decay / kAudioSampleRate);
    float decayed = 1;
    for (std::size_t i = 0; i < count; ++i, decayed *= fade) {
        float t = static_cast<float>(i) / kAudioSampleRate;
        // Phase is counted in cycles and built up step by step, so the wave stays continuous while
        // the pitch slides. At 441 Hz each sample adds 0.01, a full cycle in 100 samples.
        phase += (v.from + (v.to - v.from) * (t / v.duration)) / kAudioSampleRate;
        phase -= std::floor(phase);
        float sine = std::sin(kTau * phase);
        // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
        float tri = 4 * std::abs(phase - 0.5f) - 1;
        // A 4 ms fade-in and a 10 ms fade-out keep the tone from clicking at its edges.
        float attack = std::min(1.0f, t / 0.004f);
        float release = std::min(1.0f, (v.duration - t) / 0.01f);
        out[first + i] +=
            v.volume * attack * release * decayed * ((1 - v.triangle) * sine + v.triangle * tri);
    }
}

Voice ToneLayer(const Json& layer) {
    Voice v;
    v.start = Number(layer, "at", 0);
    v.duration = Number(layer, "length");
    v.from = Number(layer, "from");
    // Without "to" the pitch stays steady.
    v.to = Number(layer, "to", v.from);
    v.volume = Number(layer, "volume");
    v.decay = Number(layer, "decay", 0);
    v.triangle = Number(layer, "triangle", 0.3f);
    // Tone divides by the duration.
    if (v.duration <= 0) throw std::runtime_error("\"length\" is not positive");
    return v;
}

void Noise(std::vector<float>& out, const Json& layer, bool silent) {
    const std::size_t first = Samples(Number(layer, "at", 0));
    const std::size_t count = Samples(Number(layer, "length"));
    const float volume = Number(layer, "volume");
    const float smoothing = std::clamp(Number(layer, "smoothing", 1), 0.0f, 1.0f);
    const float fade = std::exp(-Number(layer, "decay", 0) / kAudioSampleRate);
    // Every member is read before this point, so a faulty description fails in a silent run just
    // as in a heard one.
    if (!Reserve(out, first, count, silent)) return;
    // A fixed starting state makes the same noise each time the sound is built.
    std::uint32_t state = 0x9E3779B9u;
    float filtered = 0;
    float decayed = 1;
    for (std::size_t i = 0; i < count; ++i, decayed *= fade) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and scale to the range from -1 up to, but not
        // including, 1.
        float white = static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 2 - 1;
        // A simple low-pass filter: 1 passes the noise unchanged, 0.1 moves a tenth of the way to
        // each new value and sounds duller.
        filtered += (white - filtered) * smoothing;
        float attack = std::min(1.0f, static_cast<float>(i) / kAudioSampleRate / 0.01f);
        out[first + i] += volume * attack * decayed * filtered;
    }
}

void Hum(std::vector<float>& out, const Json& layer, bool silent) {
    // The period is in samples, so 100 gives a 441 Hz fundamental. A hum has no start time; it
    // fills whole periods from sample 0, which lets it loop without a seam.
    const int period = static_cast<int>(Within(layer, "period", 2, kAudioSampleRate));
    // The limit keeps the total within 60 s: a period of 441 samples allows up to 6000 periods. It
    // also keeps the product below within an int.
    const int periods = static_cast<int>(Within(layer, "periods", 1, kLongest * kAudioSampleRate / period));
    const int pulses = static_cast<int>(Within(layer, "pulses", 1, 64, 1));
    const float depth = Number(layer, "pulseDepth", 0);
    const float volume = Number(layer, "volume");
    const std::vector<float> harmonics = layer.at("harmonics").get<std::vector<float>>();
    if (!Reserve(out, 0, static_cast<std::size_t>(period) * static_cast<std::size_t>(periods), silent))
        return;
    for (std::size_t i = 0; i < static_cast<std::size_t>(period * periods); ++i) {
        // Taking the phase from the remainder makes every period identical, with no rounding
        // building up over a long hum.
        float phase = static_cast<float>(i % static_cast<std::size_t>(period)) / static_cast<float>(period);
        float value = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            value += harmonics[h] * std::sin(kTau * phase * static_cast<float>(h + 1));
        // The pulse swings between 1 - 2 * depth and 1, so a depth of 0.25 moves the level between
        // 0.5 and 1. A whole number of pulses per period keeps the seam smooth.
        float pulse = 1 - depth + depth * std::sin(kTau * phase * static_cast<float>(pulses));
        out[i] += volume * pulse * value;
    }
}

Voice SongVoice(const Json& voice, float beat) {
    Voice v;
    v.duration = Number(voice, "length") * beat;
    v.volume = Number(voice, "volume");
    v.decay = Number(voice, "decay", 0);
    v.triangle = Number(voice, "triangle", 0.3f);
    return v;
}

void Song(std::vector<float>& out, const Json& layer, bool silent) {
    // Seconds per beat: a tempo of 120 gives 0.5. Voice lengths in a song are given in beats and
    // scaled by this.
    const float beat = 60.0f / Within(layer, "tempo", 20, 400);
    const Json& chords = layer.at("chords");
    const Json& pattern = layer.at("pattern");
    if (!chords.is_array() || chords.empty() || !pattern.is_array() || pattern.empty())
        throw std::runtime_error("\"chords\" or \"pattern\" is empty");
    Voice bass = SongVoice(layer.at("bass"), beat);
    Voice arpeggio = SongVoice(layer.at("arpeggio"), beat);
    const float bassOctave = Number(layer.at("bass"), "octave", 1);
    const float arpeggioOctave = Number(layer.at("arpeggio"), "octave", 1);
    // The pattern is spread evenly over a bar of four beats: 8 entries are half a beat apart, or
    // 0.25 s at tempo 120.
    const float step = 4.0f / static_cast<float>(pattern.size());
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const Json& chord = chords[bar];
        const float barStart = static_cast<float>(bar) * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            bass.start = barStart + static_cast<float>(b) * beat;
            // A chord lists frequencies, and the bass repeats its first on each beat. "octave"
            // multiplies the frequency, so 2 is an octave up and 0.5 an octave down.
            bass.from = bass.to = chord.at(0).get<float>() * bassOctave;
            Tone(out, bass, silent);
        }
        for (std::size_t e = 0; e < pattern.size(); ++e) {
            arpeggio.start = barStart + static_cast<float>(e) * step * beat;
            // Each pattern entry is an index into the bar's chord; one past the chord's end throws
            // and the whole sound is dropped.
            arpeggio.from = arpeggio.to =
                chord.at(pattern[e].get<std::size_t>()).get<float>() * arpeggioOctave;
            Tone(out, arpeggio, silent);
        }
    }
    // Cuts notes that ring past the last bar, so the song ends on the bar line and can loop: 4
    // bars at tempo 120 are 8 s, 352800 samples. It resizes the shared buffer, so earlier layers
    // are cut or padded too.
    out.resize(Samples(static_cast<float>(chords.size()) * 4 * beat), 0.0f);
}

void Layer(std::vector<float>& out, const Json& layer, bool silent) {
    if (!layer.is_object() || layer.size() != 1) throw std::runtime_error("a layer is not one kind");
    const std::string& kind = layer.begin().key();
    const Json& body = layer.begin().value();
    if (!body.is_object()) throw std::runtime_error("a " + kind + " layer is not an object");
    if (kind == "tone")
        Tone(out, ToneLayer(body), silent);
    else if (kind == "noise")
        Noise(out, body, silent);
    else if (kind == "hum")
        Hum(out, body, silent);
    else if (kind == "song")
        Song(out, body, silent);
    else
        throw std::runtime_error("unknown layer kind \"" + kind + "\"");
}

}  // namespace

bool SynthesiseSound(std::string_view name, bool silent, std::vector<float>& samples) {
    const Json* descriptions = Resources::LoadJson(kDescriptions);
    if (!descriptions || !descriptions->is_object()) return false;
    auto entry = descriptions->find(std::string(name));
    if (entry == descriptions->end()) return false;
    samples.clear();
    try {
        const Json& layers = entry->at("layers");
        if (!layers.is_array() || layers.empty()) throw std::runtime_error("no \"layers\"");
        for (const Json& layer : layers) Layer(samples, layer, silent);
        // The sound's own length has the last word, cutting or padding whatever the layers made.
        if (entry->contains("length")) samples.resize(Samples(Number(*entry, "length")), 0.0f);
    } catch (const std::exception& error) {
        Debug::LogWarning("The sound '" + std::string(name) + "' in " + kDescriptions +
                          " cannot be made: " + error.what());
        // One bad layer discards the layers before it as well, so no half-made sound is returned.
        samples.clear();
        return false;
    }
    return !samples.empty();
}

}  // namespace platform
