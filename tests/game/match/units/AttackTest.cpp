/*
 * Drives a unit's attack from the decision to the hit in stepped stage time and reads back what
 * reached the target. The server tests share Duel, which sets up two units in a running battle and
 * records the target's OnAttacked events in hits. They call AttackDecision, after seeding
 * MatchRandom where the damage matters, and run the stage until a hit lands or the attack delay
 * ends. The last two tests call ClientAttack directly on a LoadedStage and look at the effects and
 * sounds that the call brings up.
 */
#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/GameHelper.h"
#include "game/fx/SfxPlayer.h"
#include "game/match/GameManagerBase.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "platform/audio/SoundSource.h"
#include "platform/math/Random.h"
#include "platform/replication/ReplicationManager.h"
#include "platform/time/Clock.h"
#include "support/LoadedStage.h"
#include "support/Stage.h"
#include "support/TestTurn.h"

namespace duelgate::test {
namespace {

using testing::AnyOf;
using testing::Each;
using testing::HasSubstr;

// The first draw of [0, 100) that a seed gives.
uint64_t SeedDrawing(int draw) {
    // Tries seeds upwards from 1 and has no other way out, so draw must lie in 0 to 99; 100 would
    // loop forever. The seed helps only if the attack's critical roll is the first draw after
    // seeding, so tests seed right before AttackDecision.
    for (uint64_t seed = 1;; ++seed) {
        Random random(seed);
        if (random.Int(0, 100) == draw) return seed;
    }
}

/// A melee character of damage 7 and attack time 1.5 s, a tile from its target, on the match server.
struct Duel {
    // Declared first and so destroyed last: the references below are let go while the stage still
    // exists.
    Stage stage;
    TestTurn turn;
    Ref<Character> attacker;
    Ref<Character> target;
    Ref<AttackComponent> attack;
    std::vector<AttackInfo> hits;

    // The component's name goes straight into the scene text, so one setup serves each kind of
    // attack that takes beforeDelayTime. That value is a share of the attack time, not seconds:
    // 0.3 of 1.5 s is 0.45 s.
    explicit Duel(const char* component = "CloseAttackComponent") {
        const auto server =
            stage.Build("Net: {components: {GameNetworkManagerBase: {}}}")->FindComponent<GameNetworkManagerBase>();
        server->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
        stage.Frames(2);
        turn = true;
        attacker = stage
                       .Build(std::string("Attacker:\n  components:\n    Character: {}\n    ") + component +
                              ": {beforeDelayTime: 0.3}\n")
                       ->FindComponent<Character>();
        attack = attacker->FindComponent<AttackComponent>();
        target = stage.Build("Target:\n  components:\n    Character: {}\n")->FindComponent<Character>();
        // Both units share this one row, so a change to it would alter attacker and target alike.
        auto row = std::make_shared<UnitData>();
        row->Damage = 7;
        row->attackSpeed = 1.5f;
        row->attackRange = 1;
        row->hp = 100;
        for (const Ref<Character>& unit : {attacker, target}) {
            unit->SetData(row);
            unit->isActive = true;
            unit->nowHp = 100;
            unit->positionState = EPositionState::Battle;
        }
        attacker->ownerFieldType = FieldType::SOUTH;
        target->ownerFieldType = FieldType::NORTH;
        target->SetPosition({1, 0, 0});
        attacker->SetTargetWithoutCheck(target);
        // The handler keeps this, so a Duel has to stay where it was constructed; a copy's target
        // would still report to the first one's hits.
        target->unitActionEvents.OnAttacked.Add([this](const AttackInfo& info) { hits.push_back(info); });
    }
    // This body runs before the members are destroyed, so the turn's statics are released while
    // the stage is still there.
    ~Duel() { GameTurnBase::ReleaseStatics(); }

    /// The clients' calls cannot go out from these unspawned objects, which is noted, as no error. The stage loads no
    /// resources, so the server finds no player template either.
    void ExpectOnlyCallsLogged() {
        // Any other logged problem fails the test. Each also holds for an empty list, so this does
        // not prove that a call was made.
        EXPECT_THAT(stage.TakeProblems(),
                    Each(AnyOf(HasSubstr("called on client"), HasSubstr("a GenericAssetCollection is missing"))));
    }
};

TEST(UnitAttack, HitsAtItsShareOfTheAttackTimeAndIsFreeAfterIt) {
    Duel duel;
    // A draw of 50 is far from the critical ones, which keeps the damage at the row's plain 7.
    GameManagerBase::MatchRandom().Seed(SeedDrawing(50));
    const double start = Clock::Now();
    duel.attack->AttackDecision();
    ASSERT_TRUE(duel.attack->IsAttackDelay());

    ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.hits.empty(); }, 3));
    // 0.1 s before the wind-up, then 0.3 of 1.5 s; a frame may pass at each step.
    EXPECT_NEAR(Clock::Now() - start, 0.1 + 0.45, 3 * Stage::kFrameSeconds);
    ASSERT_EQ(duel.hits.size(), 1u);
    EXPECT_EQ(duel.hits[0].dmg, 7);
    EXPECT_EQ(duel.hits[0].dmgType, DamageType::Melee);
    EXPECT_FALSE(duel.hits[0].isCriticalDmg);
    EXPECT_EQ(duel.target->nowHp, 93);
    // The hit does not free the attacker: it lands at about 0.55 s, while the delay lasts until
    // about 1.6 s.
    EXPECT_TRUE(duel.attack->IsAttackDelay());

    ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.attack->IsAttackDelay(); }, 3));
    EXPECT_NEAR(Clock::Now() - start, 0.1 + 1.5, 3 * Stage::kFrameSeconds);
    // Still one hit once the whole attack time is over, so a single decision strikes once.
    EXPECT_EQ(duel.hits.size(), 1u);
    duel.ExpectOnlyCallsLogged();
}

TEST(UnitAttack, ADrawOfFourIsCriticalAndFiveIsNot) {
    // The two draws sit on either side of the critical limit. Each gets a new Duel, so the target
    // starts from 100 again and ends at 90 or 93.
    for (const auto& [draw, damage, critical] : {std::tuple{4, 10, true}, std::tuple{5, 7, false}}) {
        Duel duel;
        GameManagerBase::MatchRandom().Seed(SeedDrawing(draw));
        duel.attack->AttackDecision();
        ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.hits.empty(); }, 3));
        EXPECT_EQ(duel.hits[0].dmg, damage) << draw;  // trunc(7 x 1.5)
        EXPECT_EQ(duel.hits[0].isCriticalDmg, critical) << draw;
        EXPECT_EQ(duel.target->nowHp, 100 - damage) << draw;
        duel.ExpectOnlyCallsLogged();
    }
}

TEST(UnitAttack, NoAttackOutOfRangeAndACancelWhenTheTargetDiesOrTheBattleEnds) {
    {
        Duel outOfRange;
        outOfRange.target->SetPosition({5, 0, 0});  // two and a half tiles off, with a reach of one
        outOfRange.attack->AttackDecision();
        // Being out of reach shows at once, with no frame run: the decision starts no delay.
        EXPECT_FALSE(outOfRange.attack->IsAttackDelay());
        outOfRange.ExpectOnlyCallsLogged();
    }

    for (const bool byDeath : {true, false}) {
        Duel duel;
        duel.attack->AttackDecision();
        // At 0.3 s the attack is between the start of its wind-up at 0.1 s and its hit at 0.55 s,
        // so there is still something to cancel.
        duel.stage.Run(0.3);
        if (byDeath) {
            duel.target->isDie = true;
        } else {
            duel.turn = false;
        }
        // The limit of 1 s tells a cancel from a normal end: left alone, the delay would last
        // until 1.6 s, which is 1.3 s from here.
        ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.attack->IsAttackDelay(); }, 1));
        // Runs past 0.55 s, when the hit would have landed, so that a hit still pending after the
        // cancel would show.
        duel.stage.Run(1);
        EXPECT_TRUE(duel.hits.empty()) << byDeath;
        // The cancel goes to the clients; these objects are not spawned, so the server notes it unsent.
        EXPECT_TRUE(duel.stage.log.Contains("RpcCancelAttack")) << byDeath;
        duel.ExpectOnlyCallsLogged();
    }
}

// A warp may park either of the two away from the field in the wind-up: the hit that would land at once then lands
// nowhere, as for a target that is gone.
TEST(UnitAttack, AHitThatLandsAtOnceNeedsBothOnTheField) {
    struct Case {
        const char* component;
        const char* parked;
        size_t hits;
    };
    // The rows that park nobody are the control: the same steps do land a hit, so a count of 0 in
    // the others comes from the parking.
    const Case cases[] = {
        {"CloseAttackComponent", nullptr, 1},
        {"CloseAttackComponent", "target", 0},
        {"CloseAttackComponent", "attacker", 0},
        {"StandoffReverseAttackComponent", nullptr, 1},
        {"StandoffReverseAttackComponent", "target", 0},
        {"StandoffReverseAttackComponent", "attacker", 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.component) + ", parked: " + (each.parked ? each.parked : "none"));
        Duel duel(each.component);
        GameManagerBase::MatchRandom().Seed(SeedDrawing(50));
        duel.attack->AttackDecision();
        ASSERT_TRUE(duel.attack->IsAttackDelay());
        duel.stage.Run(0.3);  // Into the wind-up, which ends at 0.55 s.
        // Proves that the parking below comes before the hit and not after it.
        ASSERT_TRUE(duel.hits.empty());
        if (each.parked) {
            const Ref<Character> unit = std::string(each.parked) == "target" ? duel.target : duel.attacker;
            unit->SetPosition(GameHelper::OffenceStayPos);
        }
        // Waits for the end of the delay and not for a hit, since most cases expect none; by then
        // the count is final.
        ASSERT_TRUE(duel.stage.RunUntil([&] { return !duel.attack->IsAttackDelay(); }, 3));
        EXPECT_EQ(duel.hits.size(), each.hits);
        EXPECT_EQ(duel.target->nowHp, each.hits == 0 ? 100 : 93);
        duel.ExpectOnlyCallsLogged();
    }
}

TEST(UnitAttack, AReverseAttackShowsItsTemplatesSideEffectsWhereTheTemplatePlacesThem) {
    LoadedStage stage;
    const Ref<Object> attacker = stage.Build(R"(
Attacker:
  position: [0, 0, -4]
  components:
    Character: {}
    StandoffReverseAttackComponent:
      subFxInfos:
        - {fxKey: TestFlash, fxSpawnTf: Hand, fxOffset: [0, 0.5, 0], isFollowingSpawnTf: true}
        - {fxKey: TestFlash, fxSpawnTf: Hand, fxOffset: [1, 0, 0]}
        - {fxSpawnTf: Hand}
  children:
    Hand: {position: [0.5, 1, 0]}
)");
    const Ref<Character> target = stage.Build("Target: {components: {Character: {}}}")->FindComponent<Character>();
    const Ref<Object> hand = attacker->FindChild("Hand");
    ASSERT_TRUE(hand);

    attacker->FindComponent<AttackComponent>()->ClientAttack(target);
    // Only the first follows the hand; the second stays where it was shown, and the third names no effect.
    const std::vector<Ref<Object>> following = hand->Children();
    ASSERT_EQ(following.size(), 1u);
    EXPECT_EQ(following[0]->LocalPosition(), Vec3(0, 0.5f, 0));
    // The attacker's (0, 0, -4), the hand's (0.5, 1, 0) and the offset (0, 0.5, 0) add up to this.
    EXPECT_EQ(following[0]->Position(), Vec3(0.5f, 1.5f, -4));
}

TEST(UnitAttack, AHitThatLandsAtOnceSoundsOnTheTargetUnlessItsTemplateSaysOtherwise) {
    struct Case {
        const char* component;
        // Null means that no sound at all may play.
        const char* heard;
    };
    const Case cases[] = {
        {"CloseAttackComponent: {}", "SFX_1001"},
        {"StandoffReverseAttackComponent: {}", "SFX_1001"},
        {"CloseAttackComponent: {hitSfxKey: SFX_5003}", "SFX_5003"},
        {"CloseAttackComponent: {hitSfxKey: \"\"}", nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.component);
        // A new stage for each case, so that no sound of the case before is counted.
        LoadedStage stage;
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        stage.Build("Camera: {position: [0, 20, 10], components: {Camera: }}");
        const Ref<Object> attacker =
            stage.Build(std::string("Attacker: {components: {Character: {}, ") + each.component + "}}");
        const Ref<Character> target =
            stage.Build("Target: {position: [0, 0, 3], components: {Character: {}}}")->FindComponent<Character>();
        attacker->FindComponent<AttackComponent>()->ClientAttack(target);

        std::vector<std::string> heard;
        // Collects the key of each active player whose source is playing. The whole list is
        // compared, so a second sound fails the test just as a missing one does.
        for (const Ref<SfxPlayer> player : Scenes::FindAllActive<SfxPlayer>()) {
            if (player->FindComponent<SoundSource>()->IsPlaying()) heard.push_back(player->SfxKey());
        }
        EXPECT_EQ(heard, each.heard ? std::vector<std::string>{each.heard} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace duelgate::test
