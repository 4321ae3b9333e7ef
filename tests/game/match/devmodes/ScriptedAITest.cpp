#include <set>

#include <gmock/gmock.h>

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/devmodes/AiDataAsset.h"
#include "game/match/devmodes/PlayerAiBase.h"
#include "platform/text/Json.h"
#include "support/SeededMatch.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// South's script for turn 1: a character, a second on its cell, a spell card where a character belongs, a spell for
/// the stones while the cost allows it; in the battle, the spell on the own side's best-covered unit after 1 s.
constexpr std::string_view kScript = R"(
id: rampart
mapSkinIdx: 2
isUpdate: true
data:
  Sequences:
    - standbyPhaseSequence:
        behaviourSequence:
          - {card: {key: C0005}, pos: {x: 3, y: 3}}
          - {card: {key: C0005}, pos: {x: 3, y: 3}}
          - {card: {key: S0001}, pos: {x: 5, y: 3}}
          - {behaviourType: AllocateAiSpell, card: {key: S0001},
             condition: {conditionType: MyCost, compareType: EqualOver}}
      battlePhaseSequence:
        behaviourSequence:
          - {behaviourType: UseSpellAllyDeffencer, card: {key: S0001}, time: 1}
)";

/// The host of a scripted side: the steps of the script's life, on the match root's turn changes and every step.
struct ScriptedSouth {
    explicit ScriptedSouth(SeededMatch& match) : match(match) {
        match.policies.pop_back();
        match.stage.AddAsset("AiDataAsset", "tests/Rampart", kScript);
        asset = Assets::Find<AiDataAsset>("tests/Rampart");
        ai = Object::Create("ScriptedSouth")->AddComponent<PlayerAiBase>();
        ai->SetPlayer(match.players[1]);
        ai->aiNexus = match.root->ingameMapGroup->GetPortal(FieldType::SOUTH);
        ai->SetAiSequence(asset->data.Sequences);
        ai->StartRoutine(ai->StartSequenceInit());
        ai->aiNexus->onNexusDamaged.Add(ai.Get(), &PlayerAiBase::OnDamagedNexus);
        match.root->onChangedGameTurn.Add(ai.Get(), [this](const TurnData& turn) {
            const bool isFight = turn.turnState == EStateType::Battleable || turn.turnState == EStateType::MonsterPhase;
            if (turn.turnState == EStateType::Allocateable && turn.transitionType == EStateTransitionType::Begin) {
                costAtStandby = ai->aiInfo->HaveCost();
                ai->StartRoutine(ai->StandbySequenceProcess());
            } else if (isFight && turn.transitionType == EStateTransitionType::After) {
                ai->SequenceEnd();
            }
        });
    }

    void Step() {
        for (const Ref<Unit>& unit : Unit::GetAllUnits()) {
            if (!unit || watched.contains(unit.Get())) continue;
            watched.insert(unit.Get());
            unit->unitActionEvents.OnUnitDie.Add(ai.Get(), &PlayerAiBase::OnUnitDie);
            unit->unitActionEvents.OnAttackNexus.Add(ai.Get(), &PlayerAiBase::OnAttackNexus);
        }
        if (GameTurnBase::IsBattleTurn()) ai->BattleSequenceProcess();
        match.Step();
    }

    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        for (double t = 0; t < seconds; t += Stage::kFrameSeconds) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }

    SeededMatch& match;
    Ref<AiDataAsset> asset;
    Ref<PlayerAiBase> ai;
    std::set<const Unit*> watched;
    int costAtStandby = 0;
};

TEST(devmodes, scripted_ai_plays_its_side_from_the_asset_and_writes_it_as_json) {
    // Decks of the script's cards, so that cards added to the tables change nothing that north plays.
    SeededMatch match(5, {"C0005", "S0001"});
    ScriptedSouth south(match);
    const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    ASSERT_TRUE(south.StepUntil([] { return GameTurnBase::IsStandbyTurn(); }, 30));
    ASSERT_TRUE(south.StepUntil([&] { return !south.ai->leftSpellStone->isAllocatable(); }, 5));

    // One character on its cell, paid twice for the refused second; the spell on the left stone, paid once.
    std::vector<IntVector2> cells;
    for (const Ref<Character>& each : Unit::GetAllCharacters()) {
        if (each && each->ownerFieldType == FieldType::SOUTH && !each->IsSpellStone && each->unitKey == "C0005") {
            cells.push_back(FieldArea::GetGridPosFromAllocatePos(each->GetObject()->Position(), FieldType::SOUTH));
        }
    }
    EXPECT_THAT(cells, UnorderedElementsAre(IntVector2(3, 3)));
    EXPECT_EQ(south.ai->leftSpellStone->spellKey.Get(), "S0001");
    EXPECT_EQ(info->HaveCost(), south.costAtStandby - 2 * StorageMaster::GetCardCost("C0005") * 10 -
                                    StorageMaster::GetCardCost("S0001") * 10);
    const std::vector<std::string> problems = match.stage.TakeProblems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_THAT(problems[0], HasSubstr("3/3 위치에 유닛이 이미 배치되어 있음."));
    EXPECT_THAT(problems[1], HasSubstr("Character가 아닌 카드를 소환하려고 시도함! (S0001)"));
    // The cost condition took the card's cost as its value, in the script's own step.
    EXPECT_EQ(south.asset->data.Sequences[0].standbyPhaseSequence.behaviourSequence[3].condition.conditionValue,
              StorageMaster::GetCardCost("S0001") * 10);

    // In the battle the spell goes where it reaches the most of the own side, and the step is done.
    ASSERT_TRUE(south.StepUntil([] { return GameTurnBase::IsBattleTurn(); }, 60));
    AiBattleBehaviourSequence& cast = south.asset->data.Sequences[0].battlePhaseSequence.behaviourSequence[0];
    ASSERT_TRUE(south.StepUntil([&] { return cast.IsSuccessedSequence; }, 10));
    EXPECT_TRUE(south.ai->leftSpellStone->isAllocatable());
    EXPECT_GE(south.ai->timer, 1.0f);
    ASSERT_TRUE(south.StepUntil([&] { return south.ai->nowSequence == 1; }, 90));
    EXPECT_EQ(south.ai->timer, 0);

    // The script as JSON: one line, by field name, enumerations as numbers, with the marks the match wrote.
    const std::string json = south.asset->GetJson();
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_THAT(json, HasSubstr(R"("conditionType":128)"));
    EXPECT_THAT(json, HasSubstr(R"("behaviourType":4)"));
    EXPECT_THAT(json, HasSubstr(R"("IsSuccessedSequence":true)"));
    const PlayerAiData read = FromJson<PlayerAiData>(json);
    ASSERT_EQ(read.Sequences.size(), 1u);
    EXPECT_EQ(read.Sequences[0].standbyPhaseSequence.behaviourSequence[0].pos, IntPosition(3, 3));
    EXPECT_EQ(read.Sequences[0].battlePhaseSequence.behaviourSequence[0].time, 1.0f);

    // Past its last turn script the side places nothing more.
    const auto southCharacters = [] {
        return std::ranges::count_if(Unit::GetAllCharacters(), [](const Ref<Character>& each) {
            return each && each->ownerFieldType == FieldType::SOUTH && each->unitKey == "C0005";
        });
    };
    const auto before = southCharacters();
    ASSERT_TRUE(south.StepUntil([] { return GameTurnBase::IsStandbyTurn(); }, 30));
    for (int i = 0; i < 120; ++i) south.Step();
    EXPECT_LE(southCharacters(), before);
    EXPECT_THAT(match.stage.TakeProblems(), IsEmpty());
}

TEST(devmodes, scripted_ai_conditions_compare_their_measure_with_the_value) {
    Stage stage;
    const Ref<PlayerAiBase> ai = Object::Create("AI")->AddComponent<PlayerAiBase>();
    ai->myPrevTurnKillMonsterCount = 2;
    ai->myKillMonsterCount = 5;
    ai->myTotalKillMonsterCount = 7;
    ai->myNexusDamage = 3;
    using C = EBehaviourConditionType;
    using O = ECompareType;
    struct Case {
        C type;
        O compare;
        int value;
        bool holds;
    };
    for (const Case& c : {Case{C::None, O::None, 0, true}, Case{C::None, O::Less, -5, true},
                          Case{C::MyKillMonster, O::Equal, 2, true}, Case{C::MyKillMonster, O::None, 2, false},
                          Case{C::MyKillMonster, O::Over, 2, false}, Case{C::MyTotalKillMonster, O::EqualOver, 7, true},
                          Case{C::MyNexusHpDamage, O::Less, 4, true}, Case{C::MyNexusHpDamage, O::EquelLess, 2, false},
                          Case{C::OtherKillMonster, O::Equal, 0, true}, Case{C::OtherCost, O::Over, 0, false}}) {
        AiBehaviourSequence step;
        step.condition = {c.type, c.compare, c.value};
        EXPECT_EQ(ai->CheckSequenceCondition(step), c.holds)
            << NameOf(c.type) << " " << NameOf(c.compare) << " " << c.value;
    }

    // A turn's end keeps its kills for the next turn's conditions and moves to the next turn script.
    ai->SequenceEnd();
    EXPECT_EQ(ai->myPrevTurnKillMonsterCount, 5);
    EXPECT_EQ(ai->myKillMonsterCount, 0);
    EXPECT_EQ(ai->nowSequence, 1);
}

}  // namespace
}  // namespace duelgate::test
