/*
 * Tests the effects that carry rewards across the screen, and the cells that show them. Money
 * flies as particles that each settle a share of the pending change in UserInfo; an income icon
 * hands its amount to a callback on arrival. The stage drives both frame by frame, and the tests
 * watch the shared user data, the callbacks and the objects' state. The fixture loads the lobby's
 * resources first, which the reward cells need for their templates and pictures.
 */
#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/popups/RewardItemUI.h"
#include "game/ui/shop/GameMoneyUIEffect.h"
#include "game/ui/shop/LobbyGameRewardEffect.h"
#include "platform/object/Object.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

class RewardEffects : public testing::Test {
protected:
    RewardEffects() { stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host)); }

    /// Runs the burst and notes each pending gold change that the bar goes through.
    std::vector<int> Fly(int amount, int particles) {
        user.SetUserInfoData({.MagicInk = 100});
        // The flag has to be set before the money changes. The difference is then held back in
        // amountOfChangeMagicInk for the effect to work off.
        user.UseGoldUfx = true;
        user.SetMagicInk(100 + amount);
        GameMoneyUIEffect effect;
        effect.Play(stage.host, amount, stage.screen->FindComponent<Canvas>(), particles, {}, Vec3(0), 50,
                    Vec3(300, 800, 0), 0.1f, 0);
        std::vector<int> pending{user.amountOfChangeMagicInk};
        EXPECT_TRUE(stage.RunUntil(
            [&] {
                // A value is noted only when it differs from the last one, so a landing that
                // changes nothing, or a landing and the end within one frame, leaves no entry of
                // its own.
                if (pending.back() != user.amountOfChangeMagicInk) pending.push_back(user.amountOfChangeMagicInk);
                return !effect.isPlaying;
            },
            10));
        return pending;
    }

    InterfaceStage stage;
    UserInfo& user = UserInfo::Instance();
};

TEST_F(RewardEffects, FlyingMoneyMovesItsSharesAndTheEndTheRest) {
    // Shares are whole numbers cut towards zero. 10 over 3 particles gives 3 each, so the pending
    // change goes 10, 7, 4 and then 0; 2 over 3 gives shares of 0; and -10 gives -3 each, which
    // ends at -1. With no particles the whole amount is settled at the end.
    EXPECT_THAT(Fly(10, 3), ElementsAre(10, 7, 4, 0)) << "the last landing leaves 1, which the end shows at once";
    EXPECT_THAT(Fly(2, 3), ElementsAre(2, 0)) << "a share of nothing changes nothing until the end";
    EXPECT_THAT(Fly(5, 0), ElementsAre(5, 0));
    EXPECT_THAT(Fly(-10, 3), ElementsAre(-10, -7, -4, -1)) << "a spent remainder is not shown";
}

TEST_F(RewardEffects, AParticleArrivesOnTheFrameAfterItsFifteenthMove) {
    const Ref<GameMoneyUIAnimation> particle =
        stage.Place<GameMoneyUIAnimation>("Coin: {size: [64, 64], components: {GameMoneyUIAnimation: }}");
    int arrivals = 0;
    particle->Play(Vec3(0, 1000, 0), 0.2f, [&] { ++arrivals; });
    int frames = 0;
    // The limit of 100 frames turns a flight that never ends into a failed check instead of an
    // endless loop.
    while (particle->isPlaying && frames < 100) {
        stage.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(arrivals, 1);

    particle->Play(Vec3(0, 0, 0), 0.2f, {});
    // A Play during a flight is ignored, so the end position must still be that of the first call.
    particle->Play(Vec3(0, 500, 0), 0.2f, {});
    EXPECT_EQ(particle->endPos, Vec3(0)) << "a second flight waits for the first";
}

TEST_F(RewardEffects, AnIncomeIconBurstsOutFliesToItsTargetAndHandsBackItsAmount) {
    struct Case {
        int k;
        Vec2 direction;
    };
    // The first argument works like the hour on a clock face: 12 points up, 3 to the right and 6
    // down. The length is 0.2 of 100, which is 20.
    for (const Case& c : {Case{12, {0, 1}}, Case{3, {1, 0}}, Case{6, {0, -1}}}) {
        const Vec2 offset = LobbyGameRewardEffect::BurstOffset(c.k, 0.2f, 0.2f, 100);
        EXPECT_NEAR(offset.x, c.direction.x * 20, 1e-3) << c.k;
        EXPECT_NEAR(offset.y, c.direction.y * 20, 1e-3) << c.k;
    }

    const Ref<LobbyGameRewardEffect> icon = stage.Place<LobbyGameRewardEffect>(
        "Icon: {size: [100, 100], components: {Image: , LobbyGameRewardEffect: {m_RewardImage: .}}}");
    const Ref<Object> target = stage.Build("Target: {position: [400, 900, 0]}");
    std::vector<int> handedBack;
    icon->SetData(nullptr, 25, 0.3f, 0.4f, 0.02f, 0, 0, Vec3(100, 100, 0), target,
                  [&](int amount) { handedBack.push_back(amount); });
    icon->Open();
    target->SetPosition(Vec3(-200, 700, 0));  // It moves before the flight; the flight follows.
    stage.Run(0.6);
    // Nothing may be handed back before the icon has arrived, and then the amount comes once and
    // in full.
    EXPECT_TRUE(handedBack.empty());
    ASSERT_TRUE(stage.RunUntil([&] { return !handedBack.empty(); }, 2));
    EXPECT_THAT(handedBack, ElementsAre(25));
    EXPECT_EQ(icon->Position(), Vec3(-200, 700, 0));
    // The icon outlives its arrival for a moment. Once hidden it must be back at full scale, or
    // its next use would start at the wrong size.
    EXPECT_TRUE(icon->IsActive());
    stage.Run(0.6);
    EXPECT_FALSE(icon->IsActive());
    EXPECT_EQ(icon->GetObject()->LocalScale(), Vec3(1));
}

TEST_F(RewardEffects, AGrowthRewardCellShowsItsKindAndGreysOnceTaken) {
    // Copies the cell's template under the stage's screen and draws it as not yet taken, which is
    // the state the later checks start from.
    const auto cell = [&](std::string_view key, ERewardType type, std::string contents) {
        const Ref<RewardItemUIBase> made =
            MakeCopy(Assets::Find<Template>(Format("lobby/ui/{0}", key))->Root(), stage.screen)
                ->FindComponent<RewardItemUIBase>();
        made->SetData(nullptr, nullptr, {.type = type, .contents = std::move(contents)});
        made->UpdateUI(false);
        return made;
    };
    const auto picture = [](Ref<RewardItemUIBase> made) {
        return made->GetObject()->FindChild("Base/Item")->FindComponent<Image>()->GetSprite()->Name();
    };

    // An amount of "0" is written out and not left blank. The same template serves gold and cash,
    // so the picture must come from the reward's type.
    const auto gold = cell("RewardItem_Money", ERewardType::GAMEMONEY, "0");
    EXPECT_EQ(gold->ContentText()->Text(), "0");
    EXPECT_EQ(picture(gold), "IconMoney");
    EXPECT_EQ(picture(cell("RewardItem_Money", ERewardType::CASH, "30")), "IconCash");
    EXPECT_EQ(picture(cell("RewardItem_Box", ERewardType::BOX, "")), "BOX_001_Full");

    const Ref<Object> check = gold->GetObject()->FindChild("Base/Check");
    gold->UpdateUI(true);
    EXPECT_TRUE(check->IsActive());
    EXPECT_EQ(gold->ContentText()->GetColor(), RewardItemUIBase::kTakenColor);
    EXPECT_EQ(gold->GetObject()->FindChild("Base/Back")->FindComponent<Image>()->GetColor(),
              RewardItemUIBase::kTakenColor);
    // Cells can go back to not taken, so the update has to restore the white text and hide the
    // check mark, not only set the taken look.
    gold->UpdateUI(false);
    EXPECT_FALSE(check->IsActive());
    EXPECT_EQ(gold->ContentText()->GetColor(), kWhite);
}

}  // namespace
}  // namespace duelgate::test
