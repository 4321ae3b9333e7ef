#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GameSetting.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/tutorial/InGameManager_Tutorial.h"
#include "game/tutorial/IngameNetworkLayer_PersonalMatch_Tutorial.h"
#include "game/tutorial/NormalGameTurn_Tutorial.h"
#include "platform/replication/NetConnection.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "support/LoadedStage.h"
#include "support/RawPeer.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;

/// The tutorial match as a new player's device hosts it, with its own client, on no port and without the backend.
class TutorialMatch : public testing::Test {
protected:
    TutorialMatch() {
        UserInfo& user = UserInfo::Instance();
        user.Id = "alice";
        user.inGameStartType = EInGameStart::Tutorial;
        stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
        Scenes::Load("InGameIntro_Tutorial");
        stage.Frames(2);
        stage.TakeProblems();  // The scene looks for a matched server, as the tutorial step is set only now.
        user.tutorialFlag = 1;
        // The rules that the backend would give: a standby of 30 s, and nexuses of 15.
        auto rules = std::make_shared<GameSettingData>();
        rules->AllocateTimeLength = 30;
        rules->MaxAllocateCount = 8;
        rules->StartCost = 6;
        rules->IncreaseCost = 4;
        rules->NexusHp = 15;
        rules->Round = 15;
        GameSetting::GetGameSetting()->Initialize(rules);
        network = GameNetworkManagerBase::GetGameNetworkManager<InGameNetworkManager>();
        network->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::TUTORIAL, false, "");
    }

    ~TutorialMatch() override {
        GameManagerBase::Release();
        UserInfo::Instance().tutorialFlag = 0;
    }

    /// Runs until the first standby has begun, with the board laid out.
    void StartMatch() {
        ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::NowTurn() == 11; }, 120));
        stage.Run(4);
    }

    static std::vector<std::string> Hand(FieldType side) {
        std::shared_ptr<DeckBase> deck;
        DeckBase::TryGetDeck(side, deck);
        std::vector<std::string> keys;
        for (int slot = 0; deck && slot < 5; ++slot) keys.push_back(deck->PeekHandCard(slot).cardKey);
        return keys;
    }

    static int Units(FieldType side, std::string_view key) {
        return static_cast<int>(std::ranges::count_if(Unit::GetAllCharacters(), [&](const Ref<Character>& unit) {
            return unit && unit->isActive.Get() && !unit->isDie.Get() && unit->ownerFieldType.Get() == side &&
                   unit->unitKey == key;
        }));
    }

    LoadedStage stage;
    Ref<InGameNetworkManager> network;
};

// The opening hand is the tutorial's, whatever the shuffle, though C0003 and C0005 are not in the deck; each queued
// card that the deck holds takes one copy out of it.
TEST_F(TutorialMatch, TheHostsOwnPlayerSitsNorthWithTheTutorialsDeckAndHand) {
    StartMatch();
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    EXPECT_EQ(north->id.Get(), "alice");
    EXPECT_EQ(south->id.Get(), "AiPlayer");
    EXPECT_FALSE(south->playerNetConn);
    EXPECT_EQ(Hand(FieldType::NORTH), (std::vector<std::string>{"S0001", "C0013", "C0003", "C0005", "C0025"}));
    std::shared_ptr<DeckBase> deck;
    DeckBase::TryGetDeck(FieldType::NORTH, deck);
    EXPECT_EQ(deck->DeckCardsCount(), 19);
    EXPECT_EQ(deck->PeekHandCard(0).level, 11);
    EXPECT_EQ(GameManagerBase::Instance()->MatchType(), EMatchType::TUTORIAL);
    GameManagerBase::Instance()->SetMatchType(EMatchType::PERSONAL);
    EXPECT_EQ(GameManagerBase::Instance()->MatchType(), EMatchType::TUTORIAL);
}

// Another device that reaches the host's port gets no seat and no answer of true, whatever it asks; the host's own
// client keeps its seat.
TEST_F(TutorialMatch, OnlyTheHostsOwnClientIsAdmitted) {
    StartMatch();
    IngameNetworkLayer_PersonalMatch* layer = nullptr;
    ASSERT_TRUE(GameNetworkManagerBase::TryGetNetworkLayer(layer));
    const Ref<NetConnection> own = network->Connections().front();
    struct Case {
        EInGameStart type;
        bool accepted;
    };
    for (const Case& c : {Case{EInGameStart::Tutorial, true}, Case{EInGameStart::Reconnect_InGameSceneStay, true},
                          Case{EInGameStart::Reconnect, false}, Case{EInGameStart::Observe, false}}) {
        SCOPED_TRACE(NameOf(c.type));
        EXPECT_EQ(layer->AcceptConnectProcess(own, ConnectMessage{c.type, "alice", ""}), c.accepted);
    }
    EXPECT_TRUE(stage.log.Contains("Already Set User PlayerInfo Id(alice)"));

    // Another program on the device, as a second new player's game, whatever it claims.
    for (const EInGameStart type : {EInGameStart::Tutorial, EInGameStart::NewGame,
                                    EInGameStart::Reconnect_InGameSceneStay, EInGameStart::Reconnect_NewStartApp}) {
        SCOPED_TRACE(NameOf(type));
        RawPeer stranger;
        network->Serve(stranger.NearEnd());
        stranger.Send(GameNetMsgType::C2S_ConnectRequest, ConnectMessage{type, "alice", ""});
        stage.Frames(2);
        EXPECT_THAT(stranger.Take(), ElementsAre(MessageOf(GameNetMsgType::S2C_ConnectResult, BooleanMessage{false})));
    }
    EXPECT_EQ(PlayerInfo::GetPlayerInfo(FieldType::NORTH)->id.Get(), "alice");
    EXPECT_EQ(PlayerInfo::GetPlayerInfo(FieldType::NORTH)->playerNetConn, own);
    stage.TakeProblems();
}

// The board of turn 10: every preset character of both sides, the south nexus at 4, the stones' spells, and the
// changed monster and spell rows, which go back to the tables' values when the match ends.
TEST_F(TutorialMatch, TheScriptedBoardIsLaidOutAndItsRowsDoNotOutliveTheMatch) {
    StorageMaster& storages = StorageMaster::Instance();
    const int monsterHp = storages.monsterStorage.GetData("M0007", 1)->hp;
    const int monsterHpAt6 = storages.monsterStorage.GetData("M0007", 6)->hp;
    const int spellPower = storages.spellStorage.GetData("S0001", 11)->effectors.front().dmageSEModule.power;
    StartMatch();

    for (const auto& [side, key, count] : {std::tuple{FieldType::SOUTH, "C0003", 6},
                                           {FieldType::SOUTH, "C0005", 4},
                                           {FieldType::SOUTH, "C2002", 2},
                                           {FieldType::NORTH, "C0044", 2},
                                           {FieldType::NORTH, "C0015", 2},
                                           {FieldType::NORTH, "C0024", 2},
                                           {FieldType::NORTH, "C0020", 2},
                                           {FieldType::NORTH, "C0011", 2},
                                           {FieldType::NORTH, "C0016", 2},
                                           {FieldType::NORTH, "C2008", 2}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Units(side, key), count);
    }
    // Enough that the guided play of battle 12 leaves the opponent standing and battle 13 brings it down.
    EXPECT_EQ(IngameMapGroup::OfMatch()->GetPortal(FieldType::SOUTH)->NowHp(), 15);
    EXPECT_EQ(SpellStone::GetSpellStone(FieldType::SOUTH, ESpellStonePosition::Left)->spellKey.Get(), "S0003");
    EXPECT_EQ(SpellStone::GetSpellStone(FieldType::SOUTH, ESpellStonePosition::Right)->spellKey.Get(), "S0004");
    EXPECT_EQ(SpellStone::GetSpellStone(FieldType::NORTH, ESpellStonePosition::Left)->spellKey.Get(), "S0001");
    EXPECT_TRUE(SpellStone::GetSpellStone(FieldType::NORTH, ESpellStonePosition::Right)->isAllocatable());
    EXPECT_EQ(storages.monsterStorage.GetData("M0007", 1)->hp, monsterHp / 10 * 5);
    EXPECT_EQ(storages.spellStorage.GetData("S0001", 11)->effectors.front().dmageSEModule.power, spellPower + 1500);

    GameManagerBase::Release();
    Scenes::Load("LoadingScene");
    stage.Frames(3);
    EXPECT_EQ(storages.monsterStorage.GetData("M0007", 1)->hp, monsterHp);
    EXPECT_EQ(storages.monsterStorage.GetData("M0007", 6)->hp, monsterHpAt6);
    EXPECT_EQ(storages.spellStorage.GetData("S0001", 11)->effectors.front().dmageSEModule.power, spellPower);
    stage.TakeProblems();
}

// A standby has no time limit: it ends when the player completes it, and turn 11 leads to the monster.
TEST_F(TutorialMatch, AStandbyWaitsForThePlayer) {
    StartMatch();
    stage.Run(90);
    EXPECT_EQ(GameTurnBase::CurrentState(), EStateType::Allocateable);
    EXPECT_EQ(GameTurnBase::NowTurn(), 11);
    PlayerInfo::GetPlayerInfo(FieldType::NORTH)->StandbyEnd();
    ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::CurrentState() == EStateType::MonsterPhase; }, 5));
    stage.TakeProblems();
}

// The top bar's skip wins the match by the nexuses, and the tutorial moves on as after a played one.
TEST_F(TutorialMatch, TheSkipWinsAndMovesTheTutorialOn) {
    StartMatch();
    PlayerInfo::GetPlayerInfo(FieldType::NORTH)->SkipTutorial();
    ASSERT_TRUE(stage.RunUntil([] { return GameTurnBase::CurrentState() == EStateType::EndGame; }, 5));
    stage.Run(2);
    EXPECT_EQ(PlayerInfo::GetPlayerInfo(FieldType::NORTH)->Field()->gameResult, EGameResult::WIN);
    EXPECT_EQ(UserInfo::Instance().tutorialFlag, 2);
    EXPECT_TRUE(stage.log.Contains("RpcGameEnd, Result(WIN), MatchType(TUTORIAL)"));
    stage.TakeProblems();
}

// A later tutorial match takes the player's data from the backend; without it the room breaks at once after 45 s,
// and the tutorial step stays as it was.
TEST_F(TutorialMatch, WithoutThePlayersDataTheHostStopsAfter45Seconds) {
    GameManagerBase::Release();
    Scenes::Load("LoadingScene");
    stage.Frames(2);
    UserInfo::Instance().tutorialFlag = 9997;
    Scenes::Load("InGameIntro_Tutorial");
    stage.Frames(2);
    network = GameNetworkManagerBase::GetGameNetworkManager<InGameNetworkManager>();
    network->StartNetHost("127.0.0.1", ReplicationManager::kNoPort, EMatchType::TUTORIAL, false, "");
    stage.Run(44);
    EXPECT_TRUE(Replication::IsServerActive());
    stage.Run(2);
    EXPECT_TRUE(stage.log.Contains("IngameNetworkLayer_PersonalMatch_Tutorial : ServerBreakRoom"));
    EXPECT_FALSE(Replication::IsServerActive());
    EXPECT_EQ(UserInfo::Instance().tutorialFlag, 9997);
    stage.TakeProblems();
}

TEST(tutorial_match_turn, the_end_reports_the_next_tutorial_step) {
    struct Case {
        int flag;
        FieldType winner;
        int next;
    };
    for (const Case& c :
         {Case{1, FieldType::NORTH, 2}, Case{1, FieldType::SOUTH, 2}, Case{9997, FieldType::NORTH, 9999},
          Case{9997, FieldType::NONE, 9998}, Case{9997, FieldType::SOUTH, 9998}, Case{2, FieldType::NORTH, 2},
          Case{111, FieldType::NORTH, 111}}) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(NormalGameTurn_Tutorial::NextTutorialFlag(c.flag, c.winner), c.next);
    }
}

TEST(tutorial_match_root, the_scripted_opponent_has_30_cards_14_draws_and_turns_1_to_6) {
    LoadedStage stage;
    const Ref<InGameManager_Tutorial> root = Object::Create("Root")->AddComponent<InGameManager_Tutorial>();
    const NormalGameAIDataRecorder::PlayerData& opponent = root->aiPlayerData;
    int cards = 0;
    for (const DeckData& entry : opponent.datas) cards += entry.cardCount;
    EXPECT_EQ(cards, 30);
    EXPECT_EQ(opponent.handCardDatas.size(), 14u);
    std::vector<int> turns;
    for (const auto& [turn, actions] : opponent.allocatedCardDatas) turns.push_back(turn);
    EXPECT_THAT(turns, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(opponent.endGameTurn, 99);
    EXPECT_EQ(opponent.id, "aiPlayer");
    for (const DamageType type : {DamageType::Melee, DamageType::Spell}) EXPECT_EQ(root->OnAttacked(500, type), 0);
    GameManagerBase::Release();
}

}  // namespace
}  // namespace duelgate::test
