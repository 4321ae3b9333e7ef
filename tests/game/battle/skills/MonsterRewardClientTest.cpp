#include <string>

#include <gmock/gmock.h>

#include "game/battle/skills/catalogue/SkillType_MonsterReward.h"
#include "game/match/ClientMatch.h"
#include "game/ui/match/InGameUI_CardEffect.h"
#include "game/ui/match/InGameUI_CardParticle.h"
#include "game/ui/match/InGameUI_CostEffect2.h"
#include "platform/scene/Scenes.h"

namespace duelgate::test {
namespace {

// The client of the south side hears who takes the boss's reward: a winner or a draw shows the win and flies the
// reward from the boss, the card's arrival 2.45 s later for the taker alone; the other side's win shows the loss.
TEST(monster_reward_client, the_reward_shows_as_won_or_lost_from_the_local_side) {
    struct Case {
        bool isCard;
        FieldType taker;
        bool isDraw;
        bool won;
        bool cardArrives;
    };
    for (const Case& c :
         {Case{false, FieldType::NORTH, false, false, false}, Case{false, FieldType::SOUTH, false, true, false},
          Case{false, FieldType::NORTH, true, true, false}, Case{true, FieldType::SOUTH, false, true, true},
          Case{true, FieldType::NORTH, true, true, false}, Case{true, FieldType::NORTH, false, false, false}}) {
        SCOPED_TRACE(std::string(c.isCard ? "card " : "gold ") + std::string(NameOf(c.taker)) +
                     (c.isDraw ? " draw" : ""));
        ClientMatch match(FieldType::SOUTH);
        LoadedStage& stage = match.world.stage;
        const Ref<SkillType_MonsterReward> reward =
            stage.Build("Boss: {components: {NetObject: {}, SkillType_MonsterReward: {}}}")
                ->FindComponent<SkillType_MonsterReward>();
        const SyncPosInt at({2, 0, -4}, false);
        if (c.isCard) {
            reward->RpcTakeCard(at, c.taker, "C0001", 1, c.isDraw);
        } else {
            reward->RpcTakeGold(at, c.taker, 30, c.isDraw);
        }
        stage.Run(0.5);
        EXPECT_EQ(match.ui->Ufx_BossWin()->IsActive(), c.won);
        EXPECT_EQ(match.ui->Ufx_BossLose()->IsActive(), !c.won);
        const bool flies = c.isCard ? static_cast<bool>(Scenes::FindActive<InGameUI_CardParticle>())
                                    : static_cast<bool>(Scenes::FindActive<InGameUI_CostEffect2>());
        EXPECT_EQ(flies, c.won);
        if (c.won && !c.isCard) EXPECT_EQ(Scenes::FindActive<InGameUI_CostEffect2>()->ChangedAmount(), 30);
        stage.Run(1.9);  // 2.4 s
        EXPECT_FALSE(Scenes::FindActive<InGameUI_CardEffect>());
        stage.Run(0.1);
        EXPECT_EQ(static_cast<bool>(Scenes::FindActive<InGameUI_CardEffect>()), c.cardArrives);
        stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
