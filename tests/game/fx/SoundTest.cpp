/*
 * Checks the music, the pooled effect players, the reach of unit sounds and the timed sequence.
 * The tests call SoundManager, let the stage run and then look at what is sounding: the music
 * through the source on the manager's object, the effects through the keys of the active players.
 * Options are changed on the shared option manager while sounds are in use.
 */
#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/fx/EffectSoundController.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundSource.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Sounds : public testing::Test {
protected:
    /// The keys of the effects that are sounding.
    static std::vector<std::string> Heard() {
        // An active player whose source is silent is left out, so an empty result does not show
        // that the players were freed. Tests that need this ask for the active players themselves.
        std::vector<std::string> keys;
        for (const Ref<SfxPlayer> player : Scenes::FindAllActive<SfxPlayer>()) {
            if (player->FindComponent<SoundSource>()->IsPlaying()) keys.push_back(player->SfxKey());
        }
        return keys;
    }

    // Members are initialised in this order, so the stage is loaded before the two managers are
    // asked for.
    LoadedStage stage;
    Ref<GameOptionManager> options = GameOptionManager::Instance();
    Ref<SoundSource> music = SoundManager::Instance()->FindComponent<SoundSource>();
};

TEST_F(Sounds, MusicFadesAndFollowsItsOption) {
    SoundManager::PlayBgm("MainLobby002");
    stage.Run(5);
    // A steady rise of 0.05 a second gives 0.25 after 5 s and reaches 0.5 at 10 s, where it must
    // stay.
    EXPECT_NEAR(music->Volume(), 0.25f, 0.01f);
    stage.Run(6);
    EXPECT_EQ(music->Volume(), 0.5f);

    options->SetOnBGM(false);
    stage.Frames(2);
    EXPECT_FALSE(music->IsPlaying());
    options->SetOnBGM(true);
    stage.Frames(2);
    EXPECT_TRUE(music->IsPlaying());
    // Switching the option back on starts the fade from the bottom again, not at the 0.5 reached
    // before.
    EXPECT_LT(music->Volume(), 0.01f);

    stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
    SoundManager::PlayIngameBgm(SoundManager::EIngameBGM::BattlePhase);
    stage.Run(2);
    // Asking for the music that is already playing must not restart it: its time stays near 2 s
    // instead of dropping to 0.
    SoundManager::PlayIngameBgm(SoundManager::EIngameBGM::BattlePhase);
    EXPECT_NEAR(music->Time(), 2, 0.1f);
    // The fade ends at volume 0 with the source still playing, so IsPlaying does not tell whether
    // music can be heard.
    SoundManager::StopBgm(true);
    stage.Run(3);
    EXPECT_EQ(music->Volume(), 0);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(Sounds, PlayersAreReusedAndFreedWhenNothingCanPlay) {
    SoundManager::PlayUISfx("SFX_5003");
    SoundManager::PlayUISfx("SFX_5004", true);
    EXPECT_THAT(Heard(), ElementsAre("SFX_5003", "SFX_5004"));
    stage.Run(2);

    // An unknown key, and a loop without a function that ends it, must not leave a player active.
    SoundManager::PlayUISfx("missing");
    SoundManager::PlayUISfx_Loop("SFX_5003", nullptr);
    EXPECT_THAT(Scenes::FindAllActive<SfxPlayer>(), IsEmpty());
    bool hasEnded = false;
    // The loop asks this function whether to end. It reads hasEnded by reference, so the test can
    // end the loop from outside.
    const auto loop = SoundManager::PlayUISfx_Loop("SFX_5004", [&] { return hasEnded; });
    stage.Run(3);
    EXPECT_THAT(Heard(), ElementsAre("SFX_5004"));
    EXPECT_EQ(loop->FindComponent<SoundSource>()->Pitch(), 1);
    hasEnded = true;
    stage.Frame();

    options->SetOnSoundEffect(false);
    SoundManager::PlayUISfx("SFX_5003");
    EXPECT_THAT(Heard(), IsEmpty());
    // Two sounds at once made two players; the later calls, refused ones included, must not have
    // added a third.
    EXPECT_EQ(SoundManager::Instance()->SfxPool_ui().size(), 2u);
}

TEST_F(Sounds, UnitsAreHeardNearTheCameraAlsoAfterAnEarlierOneWentAway) {
    stage.Build("Camera: {position: [0, 20, 10], components: {Camera: }}");
    // The camera stands at z 10. A sound at z 52, 42 further on, is silent, while one at 51.9 is
    // heard, so the limit lies between them.
    SoundManager::PlayUnitSfx("SFX_5003", {0, 0, 52});
    EXPECT_THAT(Heard(), IsEmpty());

    options->SetSfxVolume(0.5f);
    // The unit that carries the player is switched off, destroyed or left as it is. The next unit
    // must be heard after each of these, and alone.
    const std::function<void(Ref<Object>)> waysToGo[] = {[](Ref<Object> unit) { unit->SetActive(false); },
                                                         [](Ref<Object> unit) { unit->DestroyNow(); },
                                                         [](Ref<Object>) {}};
    for (const auto& go : waysToGo) {
        const Ref<Object> unit = Object::Create("Unit");
        SoundManager::PlayUnitSfx("SFX_5003", {0, 0, 51.9f}, unit);
        EXPECT_THAT(Heard(), ElementsAre("SFX_5003"));
        EXPECT_FLOAT_EQ(unit->FindInChildren<SfxPlayer>()->Volumn(), 0.15f);
        go(unit);
    }
    // The last unit was left in place, so there is still a sounding player for this call to
    // silence.
    SoundManager::Instance()->InitSfxPool(SoundManager::EMixerGroupType::UNIT_SFX);
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(Sounds, ASequencePlaysEachAfterItsDelayUntilItIsSkipped) {
    EffectSoundController sequence;
    sequence.Add({"SFX_5003", 0});
    sequence.Add({"SFX_5004", 0.62f});
    sequence.Add({"SFX_5006", 1});
    stage.host->StartRoutine(sequence.DoCycle());
    // The first entry has no delay and is heard as soon as the routine starts, before any frame.
    EXPECT_THAT(Heard(), ElementsAre("SFX_5003"));
    // The delay of 0.62 s runs out between the 18th and the 20th frame; by then the first sound
    // has ended.
    stage.Frames(18);
    EXPECT_THAT(Heard(), IsEmpty());
    stage.Frames(2);
    EXPECT_THAT(Heard(), ElementsAre("SFX_5004"));

    sequence.SkipEffectSound();
    // Watches for two seconds, twice the delay of the third entry, so a sequence that went on
    // would be noticed.
    EXPECT_FALSE(stage.RunUntil([] { return Lists::Contains(Heard(), "SFX_5006"); }, 2));
    EXPECT_THAT(Scenes::FindAllActive<SfxPlayer>(), IsEmpty());
}

}  // namespace
}  // namespace duelgate::test
