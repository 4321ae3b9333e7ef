/*
 * Reads a sound recipe into a `Score`, in which times are in seconds and pitches in hertz. Tempo,
 * transposition and loop apply to the whole recipe, so they are read first into a `Frame` that
 * `ReadNotes` uses for each layer. A layer is merged with its instrument before its keys are
 * checked and read. Values are held to ranges here, and the synthesiser relies on that: ramps are
 * never zero and echoes always fade.
 */
#include "tools/content/sound/Score.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate::tools {
namespace {

constexpr float kLongestSeconds = 180;
constexpr float kLowestHertz = 20;
constexpr float kHighestHertz = 14000;
constexpr float kConcertHertz = 440;

// A note that began or ended faster would click.
constexpr float kShortestRampSeconds = 0.002f;

float Within(const DataNode& node, float low, float high) {
    const float value = node.AsFloat();
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    if (!(value >= low && value <= high)) node.Expected(Format("a number from {0} to {1}", low, high));
    return value;
}

// Empty if the key is absent, which leaves the default to the caller; a value that is present but
// out of range is an error.
std::optional<float> Given(const DataNode& map, std::string_view key, float low, float high) {
    const DataNode* node = map.Find(key);
    return node ? std::optional(Within(*node, low, high)) : std::nullopt;
}

const std::vector<DataNode>& Pair(const DataNode& node, std::string_view what) {
    if (!node.IsList() || node.Items().size() != 2) node.Expected(what);
    return node.Items();
}

std::optional<Sweep> ReadSweep(const DataNode* node) {
    if (!node) return std::nullopt;
    // A single number is a sweep that stays where it is.
    const auto ends = node->IsScalar() ? std::vector{*node, *node} : Pair(*node, "hertz or [from, to]");
    return Sweep{Within(ends[0], kLowestHertz, kHighestHertz), Within(ends[1], kLowestHertz, kHighestHertz)};
}

Timbre ReadTimbre(const DataNode& layer) {
    Timbre timbre;
    if (const DataNode* wave = layer.Find("wave")) timbre.wave = ReadValue<Wave>(*wave);
    timbre.gain = Given(layer, "gain", 0, 10).value_or(timbre.gain);
    timbre.attack = Given(layer, "attack", kShortestRampSeconds, 10).value_or(timbre.attack);
    // Left without a default, as an absent decay means a level note.
    timbre.decay = Given(layer, "decay", kShortestRampSeconds, 60);
    timbre.release = Given(layer, "release", kShortestRampSeconds, 10).value_or(timbre.release);
    timbre.slideSemitones = Given(layer, "slide", -72, 72).value_or(0);
    if (const DataNode* vibrato = layer.Find("vibrato")) {
        const auto& numbers = Pair(*vibrato, "[hertz, semitones]");
        timbre.vibratoHertz = Within(numbers[0], 0, 200);
        timbre.vibratoSemitones = Within(numbers[1], 0, 24);
    }
    timbre.lowpass = ReadSweep(layer.Find("lowpass"));
    timbre.highpass = ReadSweep(layer.Find("highpass"));
    return timbre;
}

/// "C4", "F#3", "Bb5", a number of hertz, or "x" where the pitch does not matter.
float ReadHertz(const std::string& word, const DataNode& place) {
    if (word == "x") return kConcertHertz;
    if (word.find_first_of("0123456789") == 0)
        return Within(DataNode::Scalar(word, place.Place()), kLowestHertz, kHighestHertz);

    // The place in this string is the number of semitones above C: D is at 2, F at 5, A at 9. The
    // gaps stand for the black keys.
    const size_t letter = word.empty() ? std::string::npos : std::string_view("C D EF G A B").find(word.front());
    const int accidental = word.size() != 3 ? 0 : word[1] == '#' ? 1 : word[1] == 'b' ? -1 : 0;
    // A third character counts only if it is an accidental, so "Cx4" fails on its length. Octaves
    // go from 0 to 8.
    if (letter == std::string::npos || word.size() != (accidental ? 3 : 2) || word.back() < '0' || word.back() > '8') {
        place.Fail(Format("expected a note such as C4, F#3 or 440, found \"{0}\"", word));
    }
    // Counted from A4. For "F#3" this is -12 + 5 - 9 + 1 = -15, which gives 440 * 2^(-15/12),
    // about 185 hertz.
    const int fromConcert = (word.back() - '4') * 12 + static_cast<int>(letter) - 9 + accidental;
    return kConcertHertz * std::exp2(static_cast<float>(fromConcert) / 12);
}

std::vector<std::string> ReadSteps(const DataNode& notes) {
    std::vector<std::string> steps;
    for (const DataNode& line : notes.IsList() ? notes.Items() : std::vector{notes}) {
        std::istringstream text(line.AsText());
        for (std::string word; text >> word;) {
            // Bar lines are only for the reader and take no time.
            if (word != "|") steps.push_back(word);
        }
    }
    // `ReadNotes` divides by the number of steps, so there must be one.
    if (steps.empty()) notes.Expected("at least one note");
    return steps;
}

/// What a recipe sets for all its layers.
struct Frame {
    double beatSeconds = 1;
    float transpose = 0;
    std::optional<float> loopBeats;
};

// Lays the steps out in time. "." is a rest, "-" holds the note before it, and "+" joins notes
// that start together. Lengths are in beats until they are multiplied by `beatSeconds`.
std::vector<Note> ReadNotes(const DataNode& layer, const Frame& frame) {
    const DataNode notes = layer.Find("notes") ? layer.At("notes") : DataNode::Scalar("x", layer.Place());
    const std::vector<std::string> steps = ReadSteps(notes);
    const auto length = Given(layer, "length", 0.001f, 1000);
    // Without a step, notes follow each other at their own length, or every quarter beat if that
    // is absent too.
    const double step = Given(layer, "step", 0.005f, 1000).value_or(length.value_or(0.25f));
    const double at = Given(layer, "at", 0, 1000).value_or(0);
    // Semitones of the recipe and the layer add up to one factor for the frequency; 12 of them
    // double it.
    const float shift = std::exp2((frame.transpose + Given(layer, "transpose", -48, 48).value_or(0)) / 12);

    // How often the steps repeat to fill the loop: 8 steps of 0.5 beats fit a loop of 16 beats 4
    // times. The tolerance allows for steps such as 0.1 that have no exact binary form.
    const double passes = frame.loopBeats ? *frame.loopBeats / (step * steps.size()) : 1;
    if (passes < 0.5 || std::abs(passes - std::round(passes)) > 0.001 * passes) {
        notes.Fail(Format("{0} steps of {1} beats do not fill the loop evenly", steps.size(), step));
    }

    std::vector<Note> result;
    for (size_t i = 0, count = steps.size() * std::lround(passes); i < count; ++i) {
        const std::string& word = steps[i % steps.size()];
        if (word == "." || word == "-") continue;
        // In "C4 - . E4" with steps of 0.5 beats, C4 is held for 2 steps, or 1 beat, and E4 starts
        // at beat 1.5. A hold may run on into the next pass of the loop, but not past the last
        // one.
        size_t held = 1;
        while (i + held < count && steps[(i + held) % steps.size()] == "-") ++held;
        for (const auto& name : Text::Split(word, "+")) {
            const Note note{(at + step * i) * frame.beatSeconds,
                            (length.value_or(step) + step * (held - 1)) * frame.beatSeconds,
                            ReadHertz(name, notes) * shift};
            // This limits how much the synthesiser has to allocate. It is twice the longest loop,
            // because notes in a loop may ring or start beyond its end.
            if (note.start + note.heldSeconds > 2 * kLongestSeconds) notes.Fail("the sound is too long");
            result.push_back(note);
        }
    }
    return result;
}

/// The layer over the keys of its instrument.
DataNode WithInstrument(const DataNode& layer, const DataNode& recipe) {
    const DataNode* name = layer.Find("instrument");
    if (!name) return layer;
    const DataNode* instruments = recipe.Find("instruments");
    const DataNode* instrument = instruments ? instruments->Find(name->AsText()) : nullptr;
    if (!instrument) name->Expected("one of the recipe's instruments");

    // The layer's own keys win. "instrument" has to go, as it is not among the keys that a layer
    // may have in the end; for the same reason an instrument cannot name another.
    DataNode merged = layer;
    merged.Remove("instrument");
    for (const auto& [key, value] : instrument->Entries()) {
        if (!merged.Find(key)) merged.Set(key, value);
    }
    return merged;
}

}  // namespace

Score Score::Read(const DataNode& recipe) {
    recipe.AllowOnly({"volume", "tempo", "loop", "transpose", "echo", "room", "instruments", "layers"});
    // A tempo of 120 makes a beat 0.5 seconds.
    const Frame frame{60.0 / Given(recipe, "tempo", 10, 600).value_or(60),
                      Given(recipe, "transpose", -48, 48).value_or(0), Given(recipe, "loop", 0.1f, 1000)};
    Score score;
    score.peak = Given(recipe, "volume", 0.01f, 0.9f).value_or(score.peak);
    score.room = Given(recipe, "room", 0, 1).value_or(0);
    if (frame.loopBeats) score.loopSeconds = *frame.loopBeats * frame.beatSeconds;
    // An empty optional compares less than any number, so this is false without a loop and "loop"
    // is there to be blamed.
    if (score.loopSeconds > kLongestSeconds) recipe.At("loop").Fail("the loop is too long");
    if (const DataNode* echo = recipe.Find("echo")) {
        const auto& numbers = Pair(*echo, "[beats, strength]");
        score.echoSeconds = static_cast<float>(Within(numbers[0], 0.01f, 4) * frame.beatSeconds);
        // Must stay below 1, or the echoes would never die away and their number could not be
        // worked out.
        score.echoFeedback = Within(numbers[1], 0.01f, 0.8f);
    }

    for (const DataNode& written : recipe.At("layers").Items()) {
        const DataNode layer = WithInstrument(written, recipe);
        layer.AllowOnly({"wave", "gain", "attack", "decay", "release", "slide", "vibrato", "lowpass", "highpass",
                         "notes", "at", "step", "length", "transpose"});
        score.layers.push_back({ReadTimbre(layer), ReadNotes(layer, frame)});
    }
    const auto isSilent = [](const ScoreLayer& layer) { return layer.notes.empty() || layer.timbre.gain == 0; };
    // True for an empty list of layers as well.
    if (std::ranges::all_of(score.layers, isSilent)) recipe.Fail("the sound is silent");
    return score;
}

}  // namespace duelgate::tools
