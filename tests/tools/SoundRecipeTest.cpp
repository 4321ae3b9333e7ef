/*
 * Renders short sound recipes to samples and measures them: peak, strength of single frequencies,
 * length and smoothness at a loop's end. Most tests go straight from a recipe's text to the
 * synthesiser; the last two go through the packer, to cover recipes that build on others and the
 * refusal of mistakes.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "support/Stage.h"
#include "support/TempFolder.h"
#include "tools/content/Packer.h"
#include "tools/content/sound/Synthesiser.h"

namespace duelgate::test {
namespace {

using Samples = std::vector<int16_t>;
using tools::kSampleRate;

// Also checks on each call that the length foretold from the score is the length that is rendered.
Samples Make(const std::string& recipe) {
    const auto score = tools::Score::Read(DataNode::ParseYaml(recipe, "test.yaml"));
    const Samples samples = tools::Synthesise(score);
    EXPECT_EQ(samples.size(), tools::SampleCount(score));
    return samples;
}

/// The amplitude of one frequency in the tenth of a second from a time on, as a part of full scale.
double Level(const Samples& samples, double hertz, double fromSeconds) {
    // A tenth of a second holds a whole number of periods of any multiple of 10 Hz, 44 of them for
    // 440 Hz, so such tones barely leak into each other's measurement. The window must end within
    // the sound, or at() throws.
    constexpr int kCount = kSampleRate / 10;
    double sine = 0, cosine = 0;
    for (int i = 0; i < kCount; ++i) {
        const double sample = samples.at(static_cast<size_t>(fromSeconds * kSampleRate) + i) / 32767.0;
        sine += sample * std::sin(2 * std::numbers::pi * hertz * i / kSampleRate);
        cosine += sample * std::cos(2 * std::numbers::pi * hertz * i / kSampleRate);
    }
    // A sine of amplitude A sums to A times half the count against its own frequency, hence the
    // factor 2. Taking both sums together makes the result independent of the phase.
    return 2 * std::hypot(sine, cosine) / kCount;
}

// The projection finds the sample farthest from zero, which may be negative, so the result needs
// abs once more. The span must not be empty.
int Peak(std::span<const int16_t> samples) {
    return std::abs(std::ranges::max(samples, {}, [](int sample) { return std::abs(sample); }));
}

// The peak is 0.9 * 32767 = 29490.3, cut to 29490, whatever the gain of 10, the three notes and
// the effects add up to.
TEST(SoundRecipe, EveryWaveKeepsItsVolumeAndBeginsAndEndsInSilence) {
    for (const tools::Wave wave : EnumValues<tools::Wave>()) {
        for (const char* effects : {"", "echo: [0.1, 0.8], room: 1,"}) {
            // The effects bring their own trailing comma, so the recipe stays well formed when
            // they are empty.
            const std::string recipe = std::string("{volume: 0.9, ") + effects + " layers: [{wave: " + NameOf(wave) +
                                       ", gain: 10, notes: C2+C4+C7, slide: 12, attack: 0.002, release: 0.002}]}";
            const Samples samples = Make(recipe);
            EXPECT_EQ(Peak(samples), 29490) << recipe;
            EXPECT_LT(Peak(std::span(samples).first(3)), 100) << recipe;
            EXPECT_LT(Peak(std::span(samples).last(8)), 10) << recipe;
            // Rendering the same recipe twice must give the same samples, so nothing in a wave may
            // vary from run to run.
            EXPECT_EQ(samples, Make(recipe));
        }
    }
}

TEST(SoundRecipe, NotesComeAtTheirPitchAndTime) {
    // At tempo 120 a step of 0.5 beats lasts 0.25 seconds. A4 sounds from 0, the rest begins at
    // 0.25, the chord at 0.5, and "-" holds it up to 1.0; the bar line takes no time. The release
    // follows after that.
    const Samples tune = Make("{tempo: 120, layers: [{notes: ['A4 . | 600+Bb5', '-'], step: 0.5, release: 0.01}]}");
    EXPECT_NEAR(tune.size(), 1.02 * kSampleRate, 1);
    // Each window lies inside its step. A4 alone is as strong as each note of the chord, so the
    // volume is set once for the whole tune and not note by note.
    EXPECT_NEAR(Level(tune, 440, 0.1), 0.25, 0.02);
    EXPECT_LT(Level(tune, 440, 0.3), 0.001);
    EXPECT_NEAR(Level(tune, 600, 0.85), 0.25, 0.02);
    EXPECT_NEAR(Level(tune, 932.3, 0.85), 0.25, 0.02);
}

TEST(SoundRecipe, SlidesFiltersDecayAndEchoShapeTheSound) {
    const Samples slid = Make("layers: [{notes: 100, length: 9.94, slide: 12}]");
    // Twelve semitones double 100 Hz, so halfway the pitch is 100 times the square root of two,
    // 141.4 Hz. The window is centred on 5 seconds.
    EXPECT_GT(Level(slid, 141.4, 4.95), 0.45);

    const Samples low = Make("layers: [{notes: 200+4000, lowpass: 400}]");
    const Samples high = Make("layers: [{notes: 200+4000, highpass: 2000}]");
    // Compares two notes of one sound, because scaling to the volume would hide a loss that both
    // share.
    EXPECT_LT(Level(low, 4000, 0.1), Level(low, 200, 0.1) / 50);
    EXPECT_LT(Level(high, 200, 0.1), Level(high, 4000, 0.1) / 50);

    const Samples struck = Make("{echo: [1, 0.5], layers: [{notes: 300, length: 0.7, decay: 0.5}]}");
    // Half a second of decay leaves a tenth of the level. At 1.05 seconds the note is over, and
    // what sounds is its echo, one second late at half strength.
    EXPECT_NEAR(Level(struck, 300, 0.55) / Level(struck, 300, 0.05), 0.1, 0.005);
    EXPECT_NEAR(Level(struck, 300, 1.05) / Level(struck, 300, 0.05), 0.5, 0.02);
}

TEST(SoundRecipe, ALoopRepeatsItsPatternsAndHasNoSeam) {
    const Samples loop = Make(
        "{tempo: 120, loop: 4, room: 0.3, layers: [{notes: 500 ., step: 1}, "
        "{notes: . . . 163, step: 1, release: 1}]}");
    // Four beats at tempo 120 last two seconds, and nothing is added for the release or the room.
    ASSERT_EQ(loop.size(), 2u * kSampleRate);
    // The pattern of two steps fills only the first second, so a tone at 1.2 seconds comes from
    // its repetition. The 163 Hz note starts at 1.5 seconds; hearing it at 0 shows its release
    // carried round to the beginning.
    EXPECT_GT(Level(loop, 500, 1.2), 0.1);
    EXPECT_GT(Level(loop, 163, 0), 0.1);

    // The slope changes no more across the seam than it does inside.
    const auto bend = [&](size_t i) {
        // The second difference of three neighbouring samples is large at a jump or a kink. The
        // indexes wrap, so that the last samples are followed by the first.
        return std::abs(loop[i % loop.size()] - 2 * loop[(i + 1) % loop.size()] + loop[(i + 2) % loop.size()]);
    };
    int inside = 0;
    for (size_t i = loop.size() - 400; i < loop.size() - 2; ++i) inside = std::max(inside, bend(i));
    // Only the triples that start at the last two samples cross the seam. The 2 allows for samples
    // being whole numbers.
    EXPECT_LE(std::max(bend(loop.size() - 2), bend(loop.size() - 1)), inside + 2);
}

TEST(SoundRecipe, PacksRecipesThatUseOthers) {
    const TempFolder folder;
    folder.Write("content/sounds/all.yaml", R"(
Band: {instruments: {Flute: {wave: triangle, length: 0.5}}}
Call: {use: Band, layers: [{instrument: Flute, notes: A4}]}
High: {use: Call, transpose: 12}
)");
    ASSERT_THAT(tools::PackContent({{folder / "content"}, folder / "cache"}, folder / "pack"), testing::IsEmpty());

    Stage stage;
    ASSERT_TRUE(Assets::OpenPack(folder / "pack"));
    // Band has instruments but no layers, so it serves other recipes and is not packed as a sound.
    EXPECT_FALSE(Assets::Find<Sound>("Band"));
    EXPECT_NEAR(Assets::Find<Sound>("High")->Seconds(), 0.57, 0.001);
    // A4 is 440 Hz, and the 12 semitones of High raise it to 880.
    EXPECT_GT(Level(Assets::Find<Sound>("High")->ReadSamples(), 880, 0.2), 0.4);
}

TEST(SoundRecipe, RefusesMistakes) {
    const std::pair<const char*, const char*> cases[] = {
        {"{layers: [{notes: H4}]}", "expected a note"},
        {"{layers: [{notes: C4+}]}", "expected a note"},
        {"{layers: [{notes: .}]}", "silent"},
        {"{layers: [{instrument: Tuba}]}", "instruments"},
        {"{layers: [{attack: 0}]}", "a number from 0.002"},
        {"{volume: 2, layers: [{}]}", "to 0.9"},
        {"{loop: 4, layers: [{notes: C4 D4 E4, step: 1}]}", "fill the loop"},
        {"{use: A}", "uses itself"},
    };
    // The recipe is always named A, which is what makes "use: A" a loop. Three steps of one beat
    // cannot fill a loop of 4 evenly.
    for (const auto& [recipe, complaint] : cases) {
        const TempFolder folder;
        folder.Write("content/sounds/all.yaml", std::string("A: ") + recipe);
        EXPECT_THAT(tools::PackContent({{folder / "content"}, folder / "cache"}, folder / "pack"),
                    testing::ElementsAre(testing::HasSubstr(complaint)));
    }
}

}  // namespace
}  // namespace duelgate::test
