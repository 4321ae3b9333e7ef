/*
 * Renders a score into 16-bit samples. The notes are added into one buffer that is long enough for
 * the echoes and the room to die out; the effects then run over it, and a loop's tail is folded
 * back onto its start. At the end the result is scaled to the score's peak. `RingingLength` and
 * `AddNote` share `LengthOf`, so no note writes past the buffer. The same score gives the same
 * samples, as the random numbers start from a fixed seed.
 */
#include "tools/content/sound/Synthesiser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/math/Random.h"
#include "platform/math/Scalar.h"

namespace duelgate::tools {
namespace {

using Signal = std::vector<float>;

constexpr double kTurn = 2 * std::numbers::pi;

/// An echo is over when it has fallen to this part of the sound.
constexpr double kInaudible = 0.004;
// The time in which the room's reflections fall to `kInaudible`.
constexpr double kRoomSeconds = 1.1;
constexpr double kEndFadeSeconds = 0.01;
constexpr float kRumbleHertz = 20;

// Overtones fade out between these, which keeps high notes soft and free of aliasing.
constexpr float kSoftenFromHertz = 5000;
constexpr float kSilentFromHertz = 15000;

// A partial of a note: `ratio` is its frequency relative to the note's, and a negative `level`
// turns its phase around.
struct Overtone {
    float ratio;
    float level;

    /// How much faster than the note it dies away, per second.
    float damping = 0;
};

std::vector<Overtone> OvertonesOf(Wave wave) {
    switch (wave) {
        case Wave::triangle: return {{1, 1}, {3, -1 / 9.0f}, {5, 1 / 25.0f}, {7, -1 / 49.0f}};
        case Wave::square: return {{1, 0.9f}, {3, 0.28f}, {5, 0.14f}, {7, 0.07f}, {9, 0.03f}};
        case Wave::saw:
            return {{1, 0.8f}, {2, 0.4f}, {3, 0.25f}, {4, 0.17f}, {5, 0.12f}, {6, 0.08f}, {7, 0.05f}, {8, 0.03f}};
        case Wave::pluck:
            return {{1, 0.9f}, {2, 0.45f, 4}, {3, 0.25f, 9}, {4, 0.14f, 15}, {5, 0.08f, 24}, {6, 0.04f, 34}};
        case Wave::bell: return {{1, 0.9f}, {2, 0.25f, 3}, {2.76f, 0.2f, 7}, {5.4f, 0.09f, 16}, {8.93f, 0.04f, 30}};
        // Noise has no overtones; `AddNote` starts from a random sample instead.
        case Wave::noise: return {};
        case Wave::sine: break;
    }
    return {{1, 1}};
}

size_t ToSamples(double seconds) {
    return static_cast<size_t>(std::llround(seconds * kSampleRate));
}

/// A two-pole filter without resonance, whose cutoff may move.
class Filter {
public:
    struct Output {
        float low;
        float high;
    };

    Output Pass(float input, float hertz) {
        // The tangent is costly, so it is worked out again only when the cutoff moves. At first
        // both `cutoff` and `gain` are 0, which agree.
        if (hertz != cutoff) gain = static_cast<float>(std::tan(std::numbers::pi * (cutoff = hertz) / kSampleRate));
        constexpr float kDamping = std::numbers::sqrt2_v<float>;
        // Solves the filter's feedback for the current sample in one step, instead of using the
        // output of the last one; this keeps it steady while the cutoff moves. `band` and `low`
        // follow from `high`, and both need the old states, so these are updated last.
        const float high = (input - (kDamping + gain) * bandState - lowState) / (1 + gain * (kDamping + gain));
        const float band = gain * high + bandState;
        const float low = gain * band + lowState;
        bandState = gain * high + band;
        lowState = gain * band + low;
        return {low, high};
    }

private:
    float cutoff = 0;
    float gain = 0;
    float bandState = 0;
    float lowState = 0;
};

// Glides by equal ratios, as pitch is heard: half way from 100 to 400 hertz is 200. Both ends must
// be above 0.
float HertzAt(const Sweep& sweep, float part) {
    return sweep.from * std::pow(sweep.to / sweep.from, part);
}

// The attack, release and decay are multiplied, so a note released during its attack does not
// jump. With a decay of 2 seconds the level is a tenth after 2 seconds and a hundredth after 4.
float Envelope(const Timbre& timbre, float seconds, float heldSeconds) {
    return SmoothStep(0, 1, seconds / timbre.attack) * SmoothStep(1, 0, (seconds - heldSeconds) / timbre.release) *
           (timbre.decay ? std::pow(0.1f, seconds / *timbre.decay) : 1);
}

size_t LengthOf(const Note& note, const Timbre& timbre) {
    return ToSamples(note.heldSeconds + timbre.release);
}

void AddNote(Signal& mix, const Note& note, const Timbre& timbre, Random& random) {
    std::vector<Overtone> overtones = OvertonesOf(timbre.wave);
    Filter lowpass, highpass;
    double phase = 0;
    const size_t first = ToSamples(note.start);
    for (size_t i = 0, count = LengthOf(note, timbre); i < count; ++i) {
        const float seconds = static_cast<float>(i) / kSampleRate;
        // Slides and sweeps run over the whole note, release included.
        const float part = static_cast<float>(i) / count;
        const double vibrato = timbre.vibratoSemitones * std::sin(kTurn * timbre.vibratoHertz * seconds);
        const auto hertz = static_cast<float>(note.hertz * std::exp2((timbre.slideSemitones * part + vibrato) / 12));

        float sample = timbre.wave == Wave::noise ? random.Float(-1, 1) : 0;
        for (Overtone& overtone : overtones) {
            // It is 1 at 5000 hertz and 0 at 15000: a 2000 hertz note has its fifth overtone at
            // 10000, at half strength.
            const float softening = InverseLerp(kSilentFromHertz, kSoftenFromHertz, hertz * overtone.ratio);
            sample += overtone.level * softening * static_cast<float>(std::sin(phase * overtone.ratio));
            // Over a second this comes to about e^-damping, so a damping of 4 leaves some 2
            // percent.
            overtone.level *= 1 - overtone.damping / kSampleRate;
        }
        // Adding up the phase keeps the wave unbroken while the pitch moves. It is not wrapped
        // after a turn, because overtones with ratios such as 2.76 would jump there.
        phase += kTurn * hertz / kSampleRate;

        if (timbre.lowpass) sample = lowpass.Pass(sample, HertzAt(*timbre.lowpass, part)).low;
        if (timbre.highpass) sample = highpass.Pass(sample, HertzAt(*timbre.highpass, part)).high;
        mix[first + i] += sample * timbre.gain * Envelope(timbre, seconds, static_cast<float>(note.heldSeconds));
    }
}

/// Adds repeats, each fainter and duller than the last.
void AddRepeats(Signal& signal, size_t delay, float feedback) {
    constexpr float kBrightness = 0.55f;
    float dulled = 0;
    for (size_t i = delay; i < signal.size(); ++i) {
        // A one-pole lowpass in the feedback path. What it reads already holds earlier repeats, so
        // each one is dulled again; the loop must run forwards for that.
        dulled += (signal[i - delay] - dulled) * kBrightness;
        signal[i] += dulled * feedback;
    }
}

/// Smears a signal in time without colouring it.
Signal Diffused(const Signal& signal, size_t delay) {
    constexpr float kGain = 0.6f;
    Signal result(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        // An all-pass filter: it changes the phases but leaves the strength of each frequency as
        // it was. It needs the past of both input and output, hence the separate result.
        result[i] = -kGain * signal[i] + (i < delay ? 0 : signal[i - delay] + kGain * result[i - delay]);
    }
    return result;
}

void AddRoom(Signal& signal, float strength) {
    // In samples, and prime, so that the reflections never line up.
    constexpr size_t kWallDelays[] = {809, 947, 1093, 1187, 1321, 1451};
    constexpr size_t kDiffuserDelays[] = {331, 163, 59};

    Signal reflections(signal.size());
    for (const size_t delay : kWallDelays) {
        Signal wall = signal;
        // A longer delay gets a weaker feedback, so that all walls fade at the same pace: after
        // `kRoomSeconds` worth of repeats the factor has come down to `kInaudible`.
        AddRepeats(wall, delay, static_cast<float>(std::pow(kInaudible, delay / (kRoomSeconds * kSampleRate))));
        // Only the reflections are kept, averaged over the walls; the direct sound is still in
        // `signal`.
        for (size_t i = 0; i < signal.size(); ++i) reflections[i] += (wall[i] - signal[i]) / std::size(kWallDelays);
    }
    for (const size_t delay : kDiffuserDelays) reflections = Diffused(reflections, delay);
    for (size_t i = 0; i < signal.size(); ++i) signal[i] += reflections[i] * strength;
}

/// Until the last note and its echoes are over.
size_t RingingLength(const Score& score) {
    size_t length = 0;
    for (const auto& [timbre, notes] : score.layers) {
        for (const Note& note : notes) length = std::max(length, ToSamples(note.start) + LengthOf(note, timbre));
    }
    // The number of echoes until feedback^n reaches `kInaudible`. For a feedback of 0.5 it is
    // about 8, which at 0.25 seconds each makes 2 seconds.
    const double echoes = score.echoFeedback > 0 ? std::log(kInaudible) / std::log(score.echoFeedback) : 0;
    return length + ToSamples(echoes * score.echoSeconds + (score.room > 0 ? kRoomSeconds : 0) + kEndFadeSeconds);
}

}  // namespace

size_t SampleCount(const Score& score) {
    // A loop has exactly its own length, however long its notes ring.
    return score.loopSeconds ? ToSamples(*score.loopSeconds) : RingingLength(score);
}

std::vector<int16_t> Synthesise(const Score& score) {
    Signal mix(RingingLength(score));
    Random random(1);
    for (const auto& [timbre, notes] : score.layers) {
        for (const Note& note : notes) AddNote(mix, note, timbre, random);
    }
    // The echoes come first, so that they sound in the room too.
    if (score.echoFeedback > 0) AddRepeats(mix, ToSamples(score.echoSeconds), score.echoFeedback);
    if (score.room > 0) AddRoom(mix, score.room);

    Signal folded(SampleCount(score));
    Filter rumble;
    for (size_t i = 0; i < mix.size(); ++i) {
        const float fade = SmoothStep(0, 1, static_cast<float>(mix.size() - 1 - i) / ToSamples(kEndFadeSeconds));
        // In a loop of 4 seconds whose sound lasts 5, the last second is added to the first, so
        // the tail carries over the seam. Without a loop both sizes are equal and nothing wraps.
        // The filter runs before the folding, on the signal in its true order.
        folded[i % folded.size()] += rumble.Pass(mix[i], kRumbleHertz).high * fade;
    }

    // The smallest positive normal float, not 0, so that the division below also works for
    // silence.
    float loudest = std::numeric_limits<float>::min();
    for (const float sample : folded) loudest = std::max(loudest, std::abs(sample));
    std::vector<int16_t> samples;
    samples.reserve(folded.size());
    for (const float sample : folded) {
        // The loudest sample lands on the peak: at 0.5 that is 16383.5, rounded to 16384. A
        // recipe's peak is at most 0.9, which keeps the result within 16 bits.
        samples.push_back(
            static_cast<int16_t>(RoundHalfEven(sample / loudest * score.peak * std::numeric_limits<int16_t>::max())));
    }
    return samples;
}

}  // namespace duelgate::tools
