/*
 * Plays films through a player wired to a sound source and an image on the same object, and checks
 * its picture, clock, sound and end signal. The stage steps time, so seconds of film are run
 * through by the tests' own calls. Most of the tests use the logo film; others give files that
 * cannot be opened, or replace the film opener with one whose film fails while it plays.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "platform/audio/SoundSource.h"
#include "platform/render/Texture.h"
#include "platform/storage/Files.h"
#include "platform/ui/TextureImage.h"
#include "platform/video/Film.h"
#include "platform/video/VideoPlayer.h"
#include "support/Folders.h"
#include "support/Stage.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

// The logo film: three seconds of 480 × 270 at 30 pictures a second, whose white name fades in from 0.1 s and out
// from 2.4 s, with sound in one channel.
struct VideoPlayerTest : testing::Test {
    VideoPlayerTest() {
        const Ref<Object> screen = stage.Build(R"(
Film:
  components:
    VideoPlayer: {loop: false}
    SoundSource: {}
    TextureImage: {}
)");
        player = screen->FindComponent<VideoPlayer>();
        audio = screen->FindComponent<SoundSource>();
        image = screen->FindComponent<TextureImage>();
        // Only names the film: there is no texture until Prepare or Play opens it.
        player->SetUrl((SourceFolder() / "content/videos/Logo.mp4").string());
        player->SetAudioOutput(audio);
        player->SetTarget(image);
    }

    /// Pixels of the picture that are nearly white: those of the name.
    int WhitePixels() const {
        int count = 0;
        // Red is tested as well as blue because the ground is bluish, and blue alone could count
        // it.
        for (const Pixel& pixel : player->GetTexture()->GetBitmap().Pixels()) count += pixel.r > 200 && pixel.b > 200;
        return count;
    }

    Stage stage;
    Ref<VideoPlayer> player;
    Ref<SoundSource> audio;
    Ref<TextureImage> image;
};

TEST_F(VideoPlayerTest, PreparesThePictureAndTheSoundOfAFilm) {
    EXPECT_FALSE(player->GetTexture());
    player->Prepare();
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->Size(), Vec2i(480, 270));
    EXPECT_NEAR(player->Length(), 3, 0.1);
    // The image shows the player's own texture, not a copy of it.
    EXPECT_EQ(image->GetTexture(), player->GetTexture());
    EXPECT_EQ(player->GetTexture()->Size(), Vec2i(480, 270));
    // The first picture is the dark ground alone, already decoded.
    const Pixel corner = player->GetTexture()->GetBitmap().At(0, 0);
    EXPECT_GT(corner.b, corner.r);
    EXPECT_EQ(corner.a, 255);
    EXPECT_EQ(WhitePixels(), 0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(audio->IsPlaying());
}

TEST_F(VideoPlayerTest, PlaysByTheClockWithItsSoundAndEndsOnce) {
    int ends = 0;
    player->onEnded.Add([&] { ++ends; });
    // Play needs no Prepare before it; it opens the film itself and hands the sound to the source.
    player->Play();
    ASSERT_TRUE(player->IsPlaying());
    ASSERT_TRUE(audio->GetSound());
    EXPECT_NEAR(audio->GetSound()->Seconds(), 3, 0.1);
    EXPECT_TRUE(audio->IsPlaying());

    // At 1.8 s the name has faded in and not yet begun to fade out, so its white pixels can be
    // counted.
    stage.Run(1.8);
    EXPECT_NEAR(player->Time(), 1.8, 0.05);
    EXPECT_GT(WhitePixels(), 2000);

    // Paused while inactive, and on from the same place.
    player->SetActive(false);
    // Five seconds are more than the 1.2 s left of the film, so a clock that ran on while inactive
    // would have reached the end.
    stage.Run(5);
    player->SetActive(true);
    // Becoming active again does not resume the film; it takes another Play.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 1.8, 0.05);
    player->Play();
    ASSERT_TRUE(stage.RunUntil([&] { return !player->IsPlaying(); }, 2));
    EXPECT_FALSE(stage.log.Contains("VideoPlayer"));
    EXPECT_EQ(ends, 1);
    // The end rewinds the player to 0 and stops the sound with it.
    EXPECT_EQ(player->Time(), 0);
    EXPECT_FALSE(audio->IsPlaying());
    // Another second shows that the end is not signalled again once the film has stopped.
    stage.Run(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, ALoopStartsAgainWithItsSound) {
    int ends = 0;
    player->onEnded.Add([&] { ++ends; });
    player->SetLoops(true);
    player->Play();
    // Half a second into the second round: the end of a round is signalled even when the film goes
    // on.
    stage.Run(3.5);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(audio->IsPlaying());
    EXPECT_LT(player->Time(), 1);
}

TEST_F(VideoPlayerTest, ASourceElsewhereLosesTheSoundWhenThePlayerGoes) {
    const Ref<SoundSource> speaker =
        stage.Build("Speaker: {components: {SoundSource: {}}}")->FindComponent<SoundSource>();
    // This source sits on an object of its own and outlives the player, so it would play on if the
    // player did not take its sound back.
    player->SetAudioOutput(speaker);
    player->Play();
    ASSERT_TRUE(speaker->IsPlaying());
    player->GetObject()->Destroy();
    // The destruction is checked after a frame has run.
    stage.Frame();
    EXPECT_FALSE(speaker->GetSound());
    EXPECT_FALSE(speaker->IsPlaying());
}

TEST_F(VideoPlayerTest, AFilmThatCannotPlayFailsWithAWarningUntilAnotherIsGiven) {
    const TempFolder folder;
    std::ignore = SaveFile(folder.Path() / "Broken.mp4", "not a film at all");
    for (const std::string& url :
         {std::string(), (folder.Path() / "Missing.mp4").string(), (folder.Path() / "Broken.mp4").string()}) {
        SCOPED_TRACE(url);
        player->SetUrl(url);
        player->Play();
        // A failure shows as a state and a warning, not as an exception. Both the player and its
        // image are left without a texture.
        EXPECT_TRUE(player->HasFailed());
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_FALSE(player->GetTexture());
        EXPECT_FALSE(image->GetTexture());
        EXPECT_TRUE(stage.log.Contains("VideoPlayer: "));
        // Emptied so that the next round has to log a warning of its own.
        stage.log.Clear();
    }
    player->SetUrl((SourceFolder() / "content/videos/Logo.mp4").string());
    // A new address alone clears the failure, before anything is played.
    EXPECT_FALSE(player->HasFailed());
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, AFilmThatBreaksOffMidwayStopsAtOnceAndEndsOnce) {
    // A film of three seconds whose pictures cannot be decoded beyond its first half second.
    struct BrokenFilm final : Film {
        BrokenFilm() { length = 3; }
        bool Advance(double time) override {
            // Opening succeeds and the error comes only from here, so the player is already
            // playing when it has to deal with it.
            if (time > 0.5) throw FilmError{"damaged picture"};
            return true;
        }
        void Rewind() override {}
    };
    // The opener ignores the address, so the logo's, set in the constructor, leads to this film
    // too.
    Film::InstallOpener([](const std::string&) { return std::make_unique<BrokenFilm>(); });
    int ends = 0;
    player->onEnded.Add([&] { ++ends; });
    // Looping is on to show that a damaged film is not started again. Two seconds would leave time
    // for several rounds of half a second, each with its own signal and message.
    player->SetLoops(true);
    player->Play();
    ASSERT_TRUE(player->IsPlaying());
    stage.Run(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 1);
    const std::vector<std::string> messages = stage.log.Messages();
    EXPECT_EQ(
        std::ranges::count_if(
            messages, [](const std::string& line) { return line.find("stops, damaged picture") != std::string::npos; }),
        1);
}

}  // namespace
}  // namespace duelgate::test
