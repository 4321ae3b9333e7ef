/*
 * Plays a generated tone through the sound library and judges it by what reaches the output, not
 * by the state of the source. The library's wave driver writes the mix to a file, and the tests
 * measure pitch and loudness from the end of that file while it grows. The environment must be set
 * before the speakers are opened, and each test body runs in a child process.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/audio/SoundSource.h"
#include "platform/desktop/Speakers.h"
#include "platform/storage/Files.h"
#include "support/Stage.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

namespace duelgate::test {
namespace {

constexpr int kRate = 32000;
// A tenth of a second: 3200 samples.
constexpr size_t kWindow = kRate / 10;

/// The sound library reads its settings once in a process, so each test runs in a new one.
template <class Body>
void InOwnProcess(Body body) {
    // This style starts the test program anew for the child rather than only forking it. The
    // child's failures reach the parent solely through the exit code, 0 when the body had none.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT((body(), std::exit(testing::Test::HasFailure())), testing::ExitedWithCode(0), "");
}

// 400 Hz fits exactly 40 periods into the 3200 samples, so the loop closes without a jump that
// would disturb the measurement.
Ref<SoundSource> BuildHum(Stage& stage) {
    std::vector<int16_t> samples(kWindow);
    for (size_t i = 0; i < kWindow; ++i)
        samples[i] = static_cast<int16_t>(16000 * std::sin(2 * std::numbers::pi * 400 * i / kRate));
    stage.AddAsset("Sound", "Hum", Format("{{rate: {0}, samples: {1}}}", kRate, kWindow), Sound::Encode(samples));
    return stage.Build("Hum: {components: {SoundSource: {sound: Hum, loop: true}}}")->FindComponent<SoundSource>();
}

struct Heard {
    int hertz = 0;
    // Stays -1 while the recording is too short to judge, so that it cannot pass for silence,
    // whose peak is 0.
    int peak = -1;
};

/// The last tenth of a second of a recording.
Heard Listen(const std::filesystem::path& recording) {
    const std::string bytes = ReadFile(recording).value_or("");
    // Two windows of 16-bit samples, which keeps the file's header well out of the one that is
    // read.
    if (bytes.size() < 4 * kWindow) return {};
    std::vector<int16_t> samples(kWindow);
    // Halving first rounds an odd length down to whole samples: of 12801 bytes it copies those
    // from 6400 up to 12800.
    std::memcpy(samples.data(), bytes.data() + (bytes.size() / 2 - kWindow) * 2, kWindow * 2);
    Heard heard;
    for (size_t i = 1; i < kWindow; ++i) {
        // Counts rising zero crossings. One crossing in a tenth of a second stands for 10 Hz, so
        // 40 of them make 400 Hz.
        if (samples[i - 1] < 0 && samples[i] >= 0) heard.hertz += kRate / kWindow;
        heard.peak = std::max<int>(heard.peak, samples[i]);
    }
    return heard;
}

TEST(Speakers, PlayWithTheSourcesPitchAndVolumeUntilItStops) {
    InOwnProcess([] {
        const TempFolder folder;
        const auto recording = folder / "heard.wav";
        // Mono 16-bit output at the tone's own rate lets the file be read as plain samples.
        // Without dither, silence is exactly zero, as the last check demands.
        const auto settings =
            folder.Write("sound.conf", Format("[general]\nchannels = mono\nsample-type = int16\nfrequency = {0}\n"
                                              "dither = false\n[wave]\nfile = {1}\n",
                                              kRate, recording.string()));
        setenv("ALSOFT_CONF", settings.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        Stage stage;
        const auto speakers = OpenSpeakers();
        ASSERT_TRUE(speakers);
        const auto hears = [&](int hertz, int peak) {
            // The file fills as time passes, so a change is heard only once its last tenth of a
            // second lies wholly after it. The tolerance is one crossing and a tenth of the peak,
            // hence none for silence.
            return WaitFor([&] {
                const Heard heard = Listen(recording);
                return std::abs(heard.hertz - hertz) <= 10 && std::abs(heard.peak - peak) <= peak / 10;
            });
        };

        const auto source = BuildHum(stage);
        source->Play();
        EXPECT_TRUE(hears(400, 16000));
        source->SetPitch(1.5f);
        source->SetVolume(0.25f);
        EXPECT_TRUE(hears(600, 4000));
        source->SetActive(false);
        EXPECT_TRUE(hears(0, 0));
    });
}

TEST(Speakers, WithNoDeviceSourcesPlayOnInSilence) {
    InOwnProcess([] {
        setenv("ALSOFT_DRIVERS", "none", 1);
        Stage stage;
        EXPECT_FALSE(OpenSpeakers());
        const auto source = BuildHum(stage);
        source->Play();
        stage.Run(1);
        EXPECT_TRUE(source->IsPlaying());
    });
}

}  // namespace
}  // namespace duelgate::test
