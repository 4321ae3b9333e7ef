/*
 * Tests that a sound source keeps its own time, with or without an output to play on, and that its
 * voices follow the volumes. Chime has 2000 samples at a rate of 1000, so it lasts 2 seconds, and
 * the expected times follow from that.
 */
#include <map>

#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/audio/SoundSource.h"
#include "platform/time/Clock.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

// Notes the voices that are sounding, numbered from 1. Constructing it is enough to make sources
// play into it. `at` throws if a voice is adjusted after its end.
struct RecordingOutput : SoundOutput {
    Voice Start(const Sound&, const Settings& settings, float) override {
        voices[++last] = settings;
        return last;
    }
    void Adjust(Voice voice, const Settings& settings) override { voices.at(voice) = settings; }
    void Stop(Voice voice) override { voices.erase(voice); }

    std::map<Voice, Settings> voices;
    Voice last = 0;
};

struct SoundSourceTest : testing::Test {
    SoundSourceTest() {
        stage.AddAsset("Sound", "Chime", "{rate: 1000, samples: 2000}");
        source = stage.Build("Bell: {components: {SoundSource: {sound: Chime, group: Units}}}")
                     ->FindComponent<SoundSource>();
    }

    Stage stage;
    Ref<SoundSource> source;
};

TEST_F(SoundSourceTest, KeepsTimeWithNoDeviceThroughPitchPauseAndAStoppedGame) {
    Clock::SetScale(0);
    source->Play();
    stage.Run(0.5);
    source->SetPitch(2);
    stage.Run(0.5);
    // 0.5 seconds at pitch 1 and 0.5 at pitch 2, although the game's clock stands still. The half
    // second of sound that is left takes 0.25 seconds at this pitch, so it ends between the runs
    // of 0.2 and 0.1 below.
    EXPECT_NEAR(source->Time(), 1.5, 0.001);

    source->Pause();
    stage.Run(3);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    stage.Run(0.2);
    EXPECT_TRUE(source->IsPlaying());
    stage.Run(0.1);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoops(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundSourceTest, ALoopPlaysUntilItsPassEndsAfterLoopingIsSwitchedOff) {
    source->SetLoops(true);
    source->Play();
    stage.Run(5);
    source->SetLoops(false);
    // Five seconds are two passes of 2 and one second of the third, which is played to its end.
    EXPECT_NEAR(source->Time(), 1, 0.001);
    stage.Run(1.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundSourceTest, VoicesFollowTheVolumesAndEndWithTheObject) {
    RecordingOutput output;
    source->Play();
    source->PlayOnce(source->GetSound(), 0.5f);
    source->SetVolume(0.5f);
    Mixer::SetVolume(SoundGroup::Units, 0.5f);
    Mixer::SetVolume(SoundGroup::Music, 0);
    // Source 0.5 times group 0.5. PlayOnce brings in its own 0.5 as a third factor, and the silent
    // Music group has no part in either. Both voices had started before the volumes changed.
    EXPECT_EQ(output.voices.at(1).volume, 0.25f);
    EXPECT_EQ(output.voices.at(2).volume, 0.125f);

    source->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_THAT(output.voices, testing::IsEmpty());
}

TEST_F(SoundSourceTest, SamplesSurviveTheirEncoding) {
    // The limits of the type, and values that come out wrong if the sign is lost or the two bytes
    // are swapped.
    const std::vector<int16_t> samples{0, 32767, -32768, -1, 255, 256};
    stage.AddAsset("Sound", "Edges", "{rate: 1000, samples: 6}", Sound::Encode(samples));
    EXPECT_EQ(Assets::Find<Sound>("Edges")->ReadSamples(), samples);
}

}  // namespace
}  // namespace duelgate::test
