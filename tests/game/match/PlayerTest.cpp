/*
 * Drives the server commands of a player object, and the match code around them, on a staged
 * match, then compares the side's cost, deck, stones, units, match record and the packets sent.
 * PlayerWorld puts a bound player on the south side in the standby phase, and SpawningWorld adds a
 * match root and the spawner that character placements need. The phase, the turn and the unit list
 * are shared by the whole world, so looped cases build a fresh world and set the phase before they
 * issue the command. Wire tests serve a RawPeer, send Ready, run a frame and empty the peer with
 * Take, so that what is read afterwards comes from the step under test.
 */
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "game/assets/Collections.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GlobalGameData.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/MatchWorld.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/IngameRecordData.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/replication/Protocol.h"
#include "platform/replication/Replication.h"
#include "platform/text/Format.h"
#include "support/RawPeer.h"
#include "support/ScopedSettings.h"
#include "support/Stage.h"

namespace duelgate::test {
namespace {

// NaN compares false with any number, so a check written as "below the minimum or above the
// maximum" lets it through. The cases that use it hold the code to checks that refuse it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// A match root of no particular kind, for the turn-changed events.
class TestMatchRoot final : public GameManagerBase {
public:
    // The type is kept in a plain field so that a case can turn the match into a tutorial or a
    // friendship match through SetMatchType, while the manager's kind stays InGameManager.
    EMatchType MatchType() const override { return matchType; }
    void SetMatchType(EMatchType type) override { matchType = type; }
    EMatchType matchType = EMatchType::PERSONAL;
    EGameManagerType ManagerType() const override { return EGameManagerType::InGameManager; }
};

/// The south half with its two spell stones, and the north half without any.
constexpr std::string_view kMap = R"(
Map:
  components:
    IngameMapGroup:
      playerFields: [South, North]
      portals: [South/Nexus, North/Nexus]
      ingameFieldArea: Grid
  children:
    South:
      components: {PlayerField: {type: SOUTH, portal: Nexus, leftSpellStone: Left, rightSpellStone: Right}}
      children:
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: SOUTH, portalFx: Portal}}
          children: {Portal: {}}
        Left: {position: [-9, 0, 30], components: {NetObject: {}, SpellStone: {ownerField: SOUTH, position: Left}}}
        Right: {position: [9, 0, 30], components: {NetObject: {}, SpellStone: {ownerField: SOUTH, position: Right}}}
    North:
      components: {PlayerField: {type: NORTH, portal: Nexus}}
      children:
        Nexus:
          components: {NetObject: {}, Nexus: {ownerField: NORTH, portalFx: Portal}}
          children: {Portal: {}}
    Grid:
      components:
        BoxCollider: {size: [24, 0, 20]}
        FieldArea: {tileXcount: 12, tileZcount: 10, fieldGrid: Lines}
      children: {Lines: {}}
)";

/// A server with the field, the south side dealt a hand of Fireballs (2 points each) and its player object bound to
/// it, in the standby phase.
struct PlayerWorld : MatchWorld {
    // Builds the map first, then the player object, and runs a frame before the player is used.
    // The phase ends up as Allocateable, in which placements are legal, so a test of another phase
    // has to change it. The problems are taken last, to keep those of the setup apart from the
    // test's own.
    PlayerWorld() {
        map = stage.Build(kMap);
        const Ref<Object> me = stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
        Replication::SpawnSceneObjects();
        Replication::Spawn(me);
        stage.Frame();
        player = me->FindComponent<Player>();
        // Thirty copies of one card at level 1. InitHandCard deals five of them, which leaves 25
        // in the deck, and a placement that refills its slot leaves 24. As the cards are all
        // alike, slot 0 holds S0001 whatever the order of the deal.
        GiveDeck(*south, {{"S0001", 30, 1}});
        south->Deck()->InitHandCard();
        notifier->ChangeNextState(EStateType::Allocateable);
        // These two values are the binding to a side. Tests undo it by setting the type to
        // Observer, after which the commands must change nothing, although the side is still
        // SOUTH.
        player->playerType = EPlayerType::Player;
        player->fieldType = FieldType::SOUTH;
        stage.TakeProblems();
    }

    // Only the south side can be asked for, as the map gives the north half no stones.
    Ref<SpellStone> Stone(ESpellStonePosition pos) const { return SpellStone::GetSpellStone(FieldType::SOUTH, pos); }

    Ref<Object> map;
    Ref<Player> player;
};

/// The player's world with a match root that keeps the record, the spawner, and templates for the character "C0001"
/// and the spell-stone tower.
struct SpawningWorld : PlayerWorld {
    // Runs after the constructor of PlayerWorld, so the map, the south side and the bound player
    // already exist. The unit templates are added before the collection that names their folder,
    // and the spawner has had its first frame before the two keys are registered with it.
    SpawningWorld() {
        root = Object::Create("Root")->AddComponent<TestMatchRoot>();
        root->ingameMapGroup = map->FindComponent<IngameMapGroup>();
        stage.AddAsset("Template", "units/C0001", "components: {NetObject: {}, Character: {unitKey: C0001}}");
        // The tower test expects a SpellStoneAI on the units made from this template, hence the
        // aiType, which the plain character above does without.
        stage.AddAsset("Template", "units/C2008",
                       "components: {NetObject: {}, Character: {unitKey: C2008, aiType: SpellStone}}");
        stage.AddAsset("SceneObjectCollection", "UnitTemplates", "folders: [units]");
        ResourceManager::Instance().AddToDictionary(ResourceManager::ETarget::Ingame,
                                                    ResourceManager::ECollectionType::SceneObjectCollection,
                                                    Assets::Find<Asset>("UnitTemplates"));
        const Ref<Object> spawner = stage.Build("Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}");
        Replication::Spawn(spawner);
        stage.Frame();
        NetworkSpawner::RegistTemplate("C0001", TemplateType::Ingame_Character);
        NetworkSpawner::RegistTemplate("C2008", TemplateType::Ingame_Character);
        // Replaces the deck of spells from PlayerWorld and deals again, so that slot 0 now holds
        // C0001. Its cost of 3 points is 30 in HaveCost, which counts tenths of a point.
        GiveDeck(*south, {{"C0001", 30, 1}});
        south->Deck()->InitHandCard();
        stage.TakeProblems();
    }
    // The templates were registered through static calls and would outlast this world, while
    // looped tests build one world after another. A derived destructor runs before its base's, so
    // the stage still exists at this point.
    ~SpawningWorld() { NetworkSpawner::ReleaseSpawner(true); }

    Ref<TestMatchRoot> root;
};

/// Two ready peers of the world's server: the player's own, to which its object is bound, and the other's.
struct OwnAndOtherPeer {
    // Both peers report Ready and a frame passes before the player object is bound, so the server
    // has taken in both lines by then. The peers belong to this struct and must outlive the
    // packets that a test reads from them.
    explicit OwnAndOtherPeer(SpawningWorld& world) {
        for (RawPeer* peer : {&own, &other}) {
            world.manager->Serve(peer->NearEnd());
            peer->Send(WireMessage::Ready);
        }
        world.stage.Frame();
        // Index 0 is the line of `own` because the loop above serves it first. With the loop's
        // order changed, the player object would go to the other peer and the tests of who is told
        // would be turned round.
        world.manager->SetPlayerObject(world.manager->Connections()[0], world.player->GetObject());
    }

    RawPeer own;
    RawPeer other;
};

/// The client calls `call` that the peer has taken, each read by `read` from what follows the object's id; each must
/// come before the reconnect's end.
template <class Read>
auto CallsBeforeReconnectEnd(RawPeer& peer, std::string_view call, Read read) {
    // The element type is whatever `read` returns: a float for the boss's share, a pair of floats
    // for the standby's timer. Calling this empties the peer through Take, so a test can ask one
    // peer only once per step.
    std::vector<decltype(read(std::declval<WireReader&>()))> values;
    bool hasEnded = false;
    for (const std::string& packet : peer.Take()) {
        OpenedMessage message = OpenMessage(packet);
        if (message.type != WireMessage::ClientCall) continue;
        // Reading moves the payload on, so the parts must be read in the order they were written:
        // the call's id, the object's id, then the arguments. The object's id is therefore read
        // below even though its value is not used.
        const auto id = message.payload.Read<uint32_t>();
        // Once set, the flag stays set. A wanted call found after the end fails the expectation
        // below, but its value is still collected, so the caller's comparison also shows what was
        // sent.
        hasEnded |= id == CallIdOf("Player:Rpc:RpcReconnectEnd");
        if (id != CallIdOf(call)) continue;
        EXPECT_FALSE(hasEnded);
        message.payload.Read<uint32_t>();  // The object's id.
        values.push_back(read(message.payload));
    }
    return values;
}

// The limit counts locked characters and does not bar a placement: with a limit of 0 the character
// is still placed and paid for, and merely stays unlocked. Both cases therefore share all the
// expectations but the one on the lock.
TEST(PlayerTest, a_character_placed_with_its_exact_cost_is_paid_locked_recorded_and_counted) {
    struct Case {
        const char* name;
        int limit;
        bool locked;
    };
    const Case cases[] = {{"room under the limit", 5, true}, {"limit reached", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, because GetAllCharacters is a static list and the test
        // expects exactly one unit in it.
        SpawningWorld world;
        world.south->ServerChangeMaxAllocateUnitCount(c.limit);
        world.south->SetHaveCost(30);  // C0001 costs 3 points.
        // The height of 0.5 is deliberate: the request's own height must not be kept, and the unit
        // is expected at height 0 with x and z unchanged.
        world.player->CmdAllocateCharacter(EPositionState::Standby, "C0001", Vec3{-3, 0.5f, 17}, Quat{kNoRotation}, 0);
        // An assertion that stops the test, since calling front() on an empty vector below would
        // be undefined.
        ASSERT_EQ(Unit::GetAllCharacters().size(), 1u);
        const Ref<Character> placed = Unit::GetAllCharacters().front();
        EXPECT_EQ(placed->ownerFieldType, FieldType::SOUTH);
        EXPECT_EQ(placed->Position(), Vec3(-3, 0, 17));  // On the ground.
        EXPECT_EQ(world.south->HaveCost(), 0);
        EXPECT_EQ(placed->isLocked.Get(), c.locked);
        EXPECT_EQ(world.south->Deck()->DeckCardsCount(), 24);  // The slot was refilled.
        EXPECT_TRUE(world.stage.log.Contains("CardKey(C0001) Lv(1) Class("));

        UserQuestData& quests = world.south->userQuestData;
        EXPECT_EQ(quests.UsedUnitCardsCount, 1);
        EXPECT_EQ(quests.UsedBuildingCardsCount, 0);
        // The table by cost is keyed in whole points, so the character that took 30 from HaveCost
        // is found under 3. The find is asserted first because its result is dereferenced on the
        // next line.
        ASSERT_TRUE(quests.UsedCardsCountByCost.Find(3));
        EXPECT_EQ(quests.UsedCardsCountByCost.Find(3)->count, 1);
        ASSERT_TRUE(quests.UsedCardsCountByCardNo.Find("C0001"));
        EXPECT_EQ(quests.UsedCardsCountByCardNo.Find("C0001")->count, 1);
        EXPECT_THAT(world.root->ingameRecordData.ToJson(), testing::HasSubstr("C0001"));
        world.stage.TakeProblems();
    }
}

// HaveCost is 29 against a cost of 30. A refusal has to leave all of it as it was: the cost is not
// spent, the deck stays at 25 because no card is drawn, and the card is still in slot 0.
TEST(PlayerTest, a_character_a_tenth_of_a_point_short_of_its_cost_is_not_placed) {
    SpawningWorld world;
    world.south->SetHaveCost(29);
    world.player->CmdAllocateCharacter(EPositionState::Standby, "C0001", Vec3{-3, 0, 17}, Quat{kNoRotation}, 0);
    EXPECT_TRUE(Unit::GetAllCharacters().empty());
    EXPECT_EQ(world.south->HaveCost(), 29);
    EXPECT_EQ(world.south->Deck()->DeckCardsCount(), 25);
    EXPECT_EQ(world.south->Deck()->PeekHandCard(0).cardKey, "C0001");
    world.stage.TakeProblems();
}

// The id that is not in the side's slots is logged and still raises the root's event, while the
// record takes only the equipped one. So two ids are raised, in the order of the calls, and one is
// recorded.
TEST(PlayerTest, an_equipped_emoticon_is_shown_and_recorded_and_any_request_reaches_the_match_root) {
    SpawningWorld world;
    world.south->SetEmoticonSlots({"EMC001_1"});
    std::vector<std::string> raised;
    world.root->onShowEmoticon.Add([&](FieldType /*side*/, const std::string& id) { raised.push_back(id); });
    world.player->CmdShowEmoticon("EMC001_2");
    EXPECT_TRUE(world.stage.log.Contains("Player : CmdShowEmoticon, Emoticon(EMC001_2) is not found."));
    world.player->CmdShowEmoticon("EMC001_1");
    EXPECT_THAT(raised, testing::ElementsAre("EMC001_2", "EMC001_1"));
    // Looks the side up with at(), which throws if the record has no entry for it, where
    // operator[] on a standard map would add an empty one and hide the mistake.
    const std::vector<UsedEmoticonInfo>& used =
        world.root->ingameRecordData.playerDatas.at(FieldType::SOUTH).usedEmoticons;
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].key, "EMC001_1");
    world.stage.TakeProblems();
}

// The picker lets seven out in a burst, each adding 2.5 s to a window, and counts afresh once the window has run out;
// the server holds a side to the same, a second early, and the record keeps no more than its bound.
TEST(PlayerTest, emoticons_past_the_pickers_window_are_neither_shown_nor_recorded) {
    SpawningWorld world;
    world.south->SetEmoticonSlots({"EMC001_1"});
    int raised = 0;
    world.root->onShowEmoticon.Add([&](FieldType, const std::string&) { ++raised; });
    const auto used = [&] {
        return world.root->ingameRecordData.playerDatas.at(FieldType::SOUTH).usedEmoticons.size();
    };

    // All fifty requests come at the same instant. Seven are let through and fill the window with
    // 7 x 2.5 = 17.5 s; the other 43 are dropped and must not lengthen it, or the later burst
    // would be refused as well.
    for (int i = 0; i < 50; ++i) world.player->CmdShowEmoticon("EMC001_1");
    EXPECT_EQ(raised, 7);
    EXPECT_EQ(used(), 7u);
    world.stage.Run(15);  // Of the window's 17.5 s.
    world.player->CmdShowEmoticon("EMC001_1");
    EXPECT_EQ(used(), 7u);
    // Brings the wait to 15 + 1.6 = 16.6 s, just past the 16.5 s at which the server, a second
    // early, lets the window end, yet short of the picker's 17.5 s. The next burst of fifty then
    // adds seven more, which makes 14.
    world.stage.Run(1.6);
    for (int i = 0; i < 50; ++i) world.player->CmdShowEmoticon("EMC001_1");
    EXPECT_EQ(used(), 14u);

    // The bound is lowered only now, with 14 emoticons already recorded, so that the next burst
    // has to cross it. Read then takes the changed setting into MatchLimits.
    ScopedSettings bound("backend.matchRecordedEmoticons: 16");
    MatchLimits::Read();
    // Longer than the full 17.5 s, so the window cannot be what holds back any of the seven
    // requests that follow.
    world.stage.Run(20);
    for (int i = 0; i < 7; ++i) world.player->CmdShowEmoticon("EMC001_1");
    // The bound limits the record and not the showing: all seven are raised, 14 + 7 = 21, while
    // the record has room for only two more and stops at 16.
    EXPECT_EQ(raised, 21);
    EXPECT_EQ(used(), 16u);
    world.stage.TakeProblems();
}

// Turns 3 and 4 lie on either side of the first turn that allows a surrender, and turn 9 shows
// that it stays allowed. The tutorial case uses turn 1, which is refused in a personal match, so
// only the match type can explain its success.
TEST(PlayerTest, a_surrender_is_taken_from_the_turn_that_shows_the_flag_on_and_in_the_tutorial_at_once) {
    struct Case {
        int turn;
        EMatchType matchType;
        bool taken;
    };
    for (const Case& c : {Case{1, EMatchType::PERSONAL, false}, Case{3, EMatchType::PERSONAL_AI, false},
                          Case{4, EMatchType::PERSONAL, true}, Case{9, EMatchType::FRIENDSHIP, true},
                          Case{1, EMatchType::TUTORIAL, true}}) {
        // The cases carry no name, so the trace is put together from the turn and the type to tell
        // which one failed.
        SCOPED_TRACE(Format("turn {0} of {1}", c.turn, NameOf(c.matchType)));
        SpawningWorld world;
        world.root->SetMatchType(c.matchType);
        // The turn is written straight into the notifier, so that no turns have to be played to
        // reach it.
        world.notifier->nowTurn = c.turn;
        world.player->CmdSurrender();
        EXPECT_EQ(world.south->IsSurrender(), c.taken);
        world.stage.TakeProblems();
    }
}

// A server's rules reach a client with each side's data. Rules that the game could not hold would have the client
// loop for as long as they say, as a refund paid over 20,000,000 turns: they are logged and refused, and the client
// keeps the rules that it had.
TEST(PlayerTest, a_client_takes_a_servers_rules_only_within_what_the_game_can_hold) {
    // A refused case names just one field and leaves the others at their defaults, so a failure
    // points to a single bound.
    struct Case {
        const char* name;
        GameSettingData rules;
        bool taken;
    };
    const Case cases[] = {
        {"the rules table's",
         {.AllocateTimeLength = 30, .NexusHp = 15, .Round = 15, .LoseCharacterCostRatio = 5},
         true},
        {"a refund over 20,000,000 turns", {.LoseCharacterCostRatio = 20'000'000}, false},
        {"a refund over no number of turns", {.LoseCharacterCostRatio = kNaN}, false},
        {"a standby of a day", {.AllocateTimeLength = 86'400}, false},
        {"a negative unit limit", {.MaxAllocateCount = -1}, false},
        {"a fast forward of a thousand", {.MonsterStatCoefficient = 1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare stage with a root and one side is enough here, because the test plays the
        // receiving client: it calls the Rpc method directly instead of sending it over a line.
        Stage stage;
        const Ref<TestMatchRoot> root = Object::Create("Root")->AddComponent<TestMatchRoot>();
        const Ref<PlayerInfo> side =
            stage.Build("South: {components: {PlayerInfo: {fieldType: SOUTH}}}")->FindComponent<PlayerInfo>();
        // Set to 3 beforehand as a marker. Rules that are taken bring it to 5, while refused ones
        // must leave the 3, which shows that nothing of them was applied.
        root->IngameSetting().IncomeCostRatio = 3;
        side->RpcSetPlayerData(EIngameDeckType::Player, c.rules, IngameUserInfoData("u1", "Kim", "C0001", 0, 0, 0), {});
        EXPECT_EQ(root->IngameSetting().IncomeCostRatio, c.taken ? 5 : 3);
        const std::vector<std::string> problems = stage.TakeProblems();
        // Counts the refusals rather than only looking for one, so logging the same refusal twice
        // fails the test too, as does a refusal logged for rules that were taken.
        EXPECT_EQ(std::ranges::count_if(problems,
                                        [](const std::string& line) {
                                            return line.find("the match rules are refused") != std::string::npos;
                                        }),
                  c.taken ? 0 : 1);
    }
}

// The towers come from the turn driver and not from a player's command. The test lets the driver
// open the first standby, checks one tower per stone, then moves on to turn 2 and checks that the
// number of units has not grown.
TEST(PlayerTest, the_first_standby_puts_a_tower_on_each_spell_stone_and_later_ones_none) {
    SpawningWorld world;
    // PlayerWorld has already moved on to the standby, so the phase and the turn are put back for
    // the driver to begin with the first standby itself.
    world.notifier->ChangeNextState(EStateType::Start);
    world.notifier->nowTurn = 0;
    const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
    driver->StartGameTurn();
    // A reference to the live list and not a copy: the wait below and the count at the end both
    // depend on seeing units as they are added.
    const std::vector<Ref<Character>>& units = Unit::GetAllCharacters();
    ASSERT_TRUE(world.stage.RunUntil([&] { return !units.empty(); }, 30));
    // The wait ends as soon as the list holds one unit. One more frame gives the second tower time
    // to appear before the units are counted.
    world.stage.Frame();
    ASSERT_EQ(units.size(), 2u);  // The north half of this field has no stones.
    for (const ESpellStonePosition pos : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
        SCOPED_TRACE(NameOf(pos));
        const Ref<SpellStone> stone = world.Stone(pos);
        // Finds the tower by its position, compared exactly, so the tower must stand at the very
        // position of its stone. The order in which the two were added does not matter.
        const auto tower = std::ranges::find_if(
            units, [&](const Ref<Character>& unit) { return unit->Position() == stone->GetObject()->Position(); });
        // Has to stop the test, as the iterator is dereferenced below and the end of the list has
        // no element.
        ASSERT_NE(tower, units.end());
        EXPECT_EQ((*tower)->unitKey, "C2008");
        EXPECT_TRUE((*tower)->isActive.Get());
        EXPECT_EQ((*tower)->ownerFieldType, FieldType::SOUTH);
        EXPECT_EQ((*tower)->level.Get(), GlobalGameData::GetLevelByRankScore(0));
        // A pointer of another type casts to null, so this checks the kind of AI before its stone
        // is compared.
        const auto ai = std::dynamic_pointer_cast<SpellStoneAI>((*tower)->BattleAI());
        ASSERT_TRUE(ai);
        EXPECT_EQ(ai->spellStone, stone);
        // The tower's own skill, which marks it as a stone's, is not on this test template.
        (*tower)->IsSpellStone = true;
    }
    world.south->StandbyEnd();
    ASSERT_TRUE(world.stage.RunUntil([] { return GameTurnBase::NowTurn() == 2; }, 120));
    // Five seconds into turn 2, so that a tower wrongly added at the start of the later standby
    // would have time to show up in the count.
    world.stage.Run(5);
    EXPECT_EQ(units.size(), 2u);
    world.stage.TakeProblems();
}

// The first case is legal and the ones after it depart from it in one respect, so a refusal can be
// laid to that respect alone. A refusal must leave the cost at 20, the stone free and the deck at
// 25.
TEST(PlayerTest, spell_placement_takes_only_the_slots_own_spell_on_a_free_stone_in_the_standby) {
    struct Case {
        const char* name;
        std::string key;
        ESpellStonePosition pos;
        int handIdx;
        EStateType state;
        bool bound;
        bool placed;
    };
    // The hand has five slots, 0 to 4, so index 5 is the first one past its end.
    const Case cases[] = {
        {"legal", "S0001", ESpellStonePosition::Left, 0, EStateType::Allocateable, true, true},
        {"unbound object", "S0001", ESpellStonePosition::Left, 0, EStateType::Allocateable, false, false},
        {"key not in the slot", "S0002", ESpellStonePosition::Left, 0, EStateType::Allocateable, true, false},
        {"character key", "C0001", ESpellStonePosition::Left, 0, EStateType::Allocateable, true, false},
        {"no stone", "S0001", ESpellStonePosition::None, 0, EStateType::Allocateable, true, false},
        {"slot out of range", "S0001", ESpellStonePosition::Left, 5, EStateType::Allocateable, true, false},
        {"battle phase", "S0001", ESpellStonePosition::Left, 0, EStateType::Battleable, true, false},
        {"before the first standby", "S0001", ESpellStonePosition::Left, 0, EStateType::Start, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld world;
        world.south->SetHaveCost(20);  // Exactly the cost.
        world.notifier->ChangeNextState(c.state);
        // Only the type changes. The object still names SOUTH as its side, so a command that went
        // by the side alone would wrongly be carried out.
        if (!c.bound) world.player->playerType = EPlayerType::Observer;
        world.player->CmdAllocateSpell(c.key, c.pos, c.handIdx);
        const Ref<SpellStone> left = world.Stone(ESpellStonePosition::Left);
        EXPECT_EQ(world.south->HaveCost(), c.placed ? 0 : 20);
        EXPECT_EQ(left->spellKey.Get(), c.placed ? "S0001" : std::string(SpellStone::kFree));
        EXPECT_EQ(world.south->Deck()->DeckCardsCount(), c.placed ? 24 : 25);  // The slot was refilled.
        world.stage.TakeProblems();
    }
}

// Two refusals with one cause each: first the stone is taken while there is cost enough for two
// spells, then the stone is free while the cost is a tenth of a point short.
TEST(PlayerTest, spell_placement_on_an_occupied_stone_or_short_of_cost_spends_nothing) {
    PlayerWorld world;
    // Sets the spell directly, without cost or hand, with a key and a level that differ from the
    // card's. An overwritten stone would show in either value.
    world.Stone(ESpellStonePosition::Left)->SetSpell("S0002", 3, 4);
    world.south->SetHaveCost(40);
    world.player->CmdAllocateSpell("S0001", ESpellStonePosition::Left, 0);
    EXPECT_EQ(world.south->HaveCost(), 40);
    EXPECT_EQ(world.Stone(ESpellStonePosition::Left)->spellKey.Get(), "S0002");
    EXPECT_EQ(world.Stone(ESpellStonePosition::Left)->level.Get(), 3);

    // 19 against the spell's 20. The right stone is used because the left one is still occupied
    // and would be refused for that reason.
    world.south->SetHaveCost(19);
    world.player->CmdAllocateSpell("S0001", ESpellStonePosition::Right, 0);
    EXPECT_EQ(world.south->HaveCost(), 19);
    EXPECT_EQ(world.Stone(ESpellStonePosition::Right)->spellKey.Get(), std::string(SpellStone::kFree));
    world.stage.TakeProblems();
}

// A cast as the caster makes it: in a battle, on the field's ground (here the grid spans x -12 to 12, z -10 to 10).
TEST(PlayerTest, a_cast_needs_the_stones_own_key_a_battle_and_a_point_on_the_field_and_frees_the_stone_for_nothing) {
    // The phase comes last and has a default, so a case can leave it out; only the standby case
    // names one.
    struct Case {
        const char* name;
        std::string key;
        ESpellStonePosition pos;
        Vec3 target;
        bool cast;
        EStateType state = EStateType::Battleable;
    };
    // The field's edge counts as inside: x = -12 and z = 10 are taken, while 12.5 is not. The
    // infinite value is in the height, which has to be finite too. The case of the free stone's
    // key asks for what the empty right stone really holds, so comparing keys alone would let it
    // pass.
    const Case cases[] = {
        {"legal", "S0001", ESpellStonePosition::Left, Vec3{1, 0, 3}, true},
        {"on the field's edge", "S0001", ESpellStonePosition::Left, Vec3{-12, 0, 10}, true},
        {"other key", "S0002", ESpellStonePosition::Left, Vec3{1, 0, 3}, false},
        {"free stone's key", std::string(SpellStone::kFree), ESpellStonePosition::Right, Vec3{1, 0, 3}, false},
        {"no stone", "S0001", ESpellStonePosition::None, Vec3{1, 0, 3}, false},
        {"NaN point", "S0001", ESpellStonePosition::Left, Vec3{kNaN, 0, 3}, false},
        {"infinite point", "S0001", ESpellStonePosition::Left, Vec3{1, std::numeric_limits<float>::infinity(), 3},
         false},
        {"beside the field", "S0001", ESpellStonePosition::Left, Vec3{12.5f, 0, 3}, false},
        {"far beyond it", "S0001", ESpellStonePosition::Left, Vec3{1, 0, 1e30f}, false},
        {"in the standby", "S0001", ESpellStonePosition::Left, Vec3{1, 0, 3}, false, EStateType::Allocateable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld world;
        world.notifier->ChangeNextState(c.state);
        // Placed directly, so neither the hand nor the cost takes part, and the 7 set next must
        // come out unchanged whether or not the spell is cast.
        world.Stone(ESpellStonePosition::Left)->SetSpell("S0001", 1, 2);
        world.south->SetHaveCost(7);
        world.player->CmdUseSpell(c.key, c.pos, c.target);
        // A successful cast makes the stone allocatable again, and a refused one must leave the
        // spell on it. The left stone is checked even where the request named another one.
        EXPECT_EQ(world.Stone(ESpellStonePosition::Left)->isAllocatable(), c.cast);
        EXPECT_EQ(world.south->userQuestData.UsedSpellCardsCount, c.cast ? 1 : 0);
        EXPECT_EQ(world.south->HaveCost(), 7);  // Paid when it was placed.
        world.stage.TakeProblems();
    }
}

// This client is served but not bound to the player object, and still receives the answer. The
// test checks both the order of the calls and that a second request brings nothing.
TEST(PlayerTest, a_reconnect_resends_costs_and_nexuses_by_field_then_the_turn_the_stones_and_its_end_once) {
    PlayerWorld world;
    RawPeer client;
    world.manager->Serve(client.NearEnd());
    client.Send(WireMessage::Ready);
    world.stage.Frame();
    // Discards what the server sent when the client joined, so that the next Take holds only the
    // reconnect's answer.
    client.Take();

    world.player->CmdReconnect();
    world.stage.Frame();
    // Only these five calls are looked for. Other packets are passed over, so the order is checked
    // among these alone.
    const std::pair<const char*, uint32_t> calls[] = {
        {"cost", CallIdOf("PlayerInfo:Rpc:RpcUpdateHaveCostUi")},
        {"nexus", CallIdOf("Nexus:Rpc:RpcUpdateNexusHpUi")},
        {"turn", CallIdOf("NetworkGameTurnNotifier:Rpc:RpcUpdateNowTurn")},
        {"stone", CallIdOf("SpellStone:Rpc:RpcSetSpellButton")},
        {"end", CallIdOf("Player:Rpc:RpcReconnectEnd")},
    };
    std::vector<std::string> sent;
    for (const std::string& packet : client.Take()) {
        for (const auto& [name, id] : calls) {
            // After the two bytes of length: the message type and the call's id.
            const std::string head = MessageOf(WireMessage::ClientCall, id);
            // The length bytes are left out because a real call also carries its object and
            // arguments and is longer than this bare head. A packet that is too short for the head
            // compares as unequal and is not read past its end.
            if (packet.compare(2, head.size() - 2, head, 2) == 0) sent.emplace_back(name);
        }
    }
    // The map lists the south field first; only the south half has stones here.
    EXPECT_THAT(sent, testing::ElementsAre("cost", "nexus", "cost", "nexus", "turn", "stone", "stone", "end"));

    // The answer goes to every client, so a player object gets it once, however often its client asks.
    for (int i = 0; i < 100; ++i) world.player->CmdReconnect();
    world.stage.Frame();
    EXPECT_THAT(client.Take(), testing::IsEmpty());
    world.stage.TakeProblems();
}

// The boss of a monster phase takes its totals with it when it falls: a client that comes back before the phase ends
// learns on its own line alone, before the reconnect's end, north's share that they gave. While the boss stands its
// totals come with it, and outside the phase nothing is sent.
TEST(PlayerTest, a_reconnect_after_the_boss_fell_tells_its_client_the_share_that_it_left) {
    // An empty `fallen` stands for a boss that is still alive. Only the first case has both the
    // monster phase and a share that was left, and the other two lack one of them.
    struct Case {
        const char* name;
        EStateType state;
        std::optional<float> fallen;
        bool told;
    };
    const Case cases[] = {{"after the boss fell", EStateType::MonsterPhase, 0.41f, true},
                          {"while the boss stands", EStateType::MonsterPhase, {}, false},
                          {"in the standby after the phase", EStateType::Allocateable, 0.41f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpawningWorld world;
        OwnAndOtherPeer peers(world);
        const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
        world.notifier->ChangeNextState(c.state);
        // The share is written straight into the driver, so no boss has to be spawned and beaten.
        driver->fallenBossNorthShare = c.fallen;
        for (RawPeer* peer : {&peers.own, &peers.other}) peer->Take();

        world.player->CmdReconnect();
        world.stage.Frame();
        const auto told = [](RawPeer& peer) {
            return CallsBeforeReconnectEnd(peer, "Player:Rpc:RpcFallenBossShare",
                                           [](WireReader& payload) { return payload.Read<float>(); });
        };
        // Being told is expected on the own line only. Each peer is asked once, because asking
        // empties it.
        EXPECT_THAT(told(peers.other), testing::IsEmpty());
        if (c.told) {
            // An exact comparison is right here, as the float is carried over the wire without any
            // arithmetic. ElementsAre also demands that it was sent just once.
            EXPECT_THAT(told(peers.own), testing::ElementsAre(0.41f));
        } else {
            EXPECT_THAT(told(peers.own), testing::IsEmpty());
        }
        world.stage.TakeProblems();
    }
}

// A client that comes back during a standby has missed the start of its countdown: its own line alone learns what the
// standby's timer has left, before the reconnect's end. Before the timer starts that is its length and the wait until
// it does; after the standby nothing is sent.
TEST(PlayerTest, a_reconnect_in_a_standby_tells_its_client_what_the_timer_has_left) {
    struct Case {
        const char* name;
        double afterTheCall;  // Below 0: once the standby is over.
        std::optional<float> left;
    };
    // The standby lasts 30 s and its timer starts 3 s after it is called. One second after the
    // call 30 + 3 - 1 = 32 s are left, more than the full length because the wait is included;
    // after 13 s it is 33 - 13 = 20.
    const Case cases[] = {{"before its timer starts", 1, 32}, {"as its timer runs", 13, 20}, {"after it", -1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpawningWorld world;
        world.setting.MakeCurrent();  // The root made its own, of no length, current.
        OwnAndOtherPeer peers(world);
        world.notifier->ChangeNextState(EStateType::Start);
        world.notifier->nowTurn = 0;
        const Ref<NormalGameTurn> driver = GameTurnBase::CreateGameTurn<NormalGameTurn>();
        driver->StartGameTurn();
        // The moment when the driver knows its timer's due time is the zero point from which the
        // seconds of `afterTheCall` are counted.
        ASSERT_TRUE(world.stage.RunUntil([&] { return driver->standbyTimerDue.has_value(); }, 30));
        if (c.afterTheCall >= 0) {
            world.stage.Run(c.afterTheCall);
        } else {
            // Ends the standby through the side and then waits for the phase to pass, since the
            // request alone does not prove that the standby is over.
            world.south->StandbyEnd();
            ASSERT_TRUE(world.stage.RunUntil([] { return !GameTurnBase::IsStandbyTurn(); }, 120));
        }
        for (RawPeer* peer : {&peers.own, &peers.other}) peer->Take();

        world.player->CmdReconnect();
        world.stage.Frame();
        const auto told = [](RawPeer& peer) {
            return CallsBeforeReconnectEnd(peer, "Player:Rpc:RpcStandbyTimeLeft", [](WireReader& payload) {
                // The first value is read in a statement of its own. With both reads as arguments
                // of one call their order would be unspecified, and the length and the time left
                // could change places.
                const auto time = payload.Read<float>();
                return std::pair(time, payload.Read<float>());
            });
        };
        // Kept in a variable because the values are looked at several times, while the peer's
        // packets can be taken only once.
        const std::vector<std::pair<float, float>> ownValues = told(peers.own);
        EXPECT_THAT(told(peers.other), testing::IsEmpty());
        if (!c.left) {
            EXPECT_THAT(ownValues, testing::IsEmpty());
        } else {
            ASSERT_EQ(ownValues.size(), 1u);
            EXPECT_EQ(ownValues[0].first, 30);
            // The tolerance covers the step of the frames: the wait above can notice the due time
            // a little after it was set.
            EXPECT_NEAR(ownValues[0].second, *c.left, 0.1f);
        }
        world.stage.TakeProblems();
    }
}

// The south side's object pings its client every 20 s; a reply is measured and logged once, and only while its ping
// is out, so that a client cannot write more lines than the server pings.
TEST(PlayerTest, only_the_reply_to_the_ping_that_is_out_is_logged_and_once) {
    PlayerWorld world;
    // Counts over the whole log, so the numbers add up: one line after the first ping, two after
    // the second.
    const auto lines = [&] {
        return std::ranges::count_if(world.stage.log.Messages(),
                                     [](const std::string& line) { return line.starts_with("#### Now("); });
    };
    // The first ping went out with the object's first frame; each of these replies would move the counter on.
    for (int i = 0; i < 100; ++i) world.player->CmdRTTChkS2C(i, 0, 0, 0);
    EXPECT_EQ(lines(), 1);

    // One second more than the interval, so a second ping is surely out, but not yet a third.
    world.stage.Run(Player::kPingIntervalSeconds + 1);
    // The number 100 lies beyond the 0 to 99 of the first round, so these calls do not repeat an
    // earlier one. The first of them answers the ping that is out, and the other 99 find none.
    for (int i = 0; i < 100; ++i) world.player->CmdRTTChkS2C(100, 0, 0, 0);
    EXPECT_EQ(lines(), 2);
    world.stage.TakeProblems();
}

// A stone's spell reaches its side's own client alone, in its values and in the button call, as the hand does; the
// other client learns only that the stone is filled. A client that becomes the side's later, as on a rejoin, gets
// every value again.
TEST(PlayerTest, a_stones_spell_reaches_only_its_sides_own_client) {
    using namespace std::string_literals;
    // Three lines are served in a fixed order, so index 0 below is `own` and index 2 is
    // `rejoiner`. The rejoiner is at first just another stranger, which lets the test watch one
    // line change from the hidden values to the real ones.
    PlayerWorld world;
    RawPeer own, other, rejoiner;
    for (RawPeer* peer : {&own, &other, &rejoiner}) {
        world.manager->Serve(peer->NearEnd());
        peer->Send(WireMessage::Ready);
    }
    world.stage.Frame();
    const std::vector<Ref<NetConnection>> lines = world.manager->Connections();
    // The field's owner and the connection's player object are both set, and a frame is run,
    // before the spell is placed. The stone's messages then already differ between the side's
    // client and the others.
    world.map->FindComponent<IngameMapGroup>()->GetField(FieldType::SOUTH)->owner = world.player;
    world.manager->SetPlayerObject(lines[0], world.player->GetObject());
    world.stage.Frame();
    for (RawPeer* peer : {&own, &other, &rejoiner}) peer->Take();

    const Ref<SpellStone> stone = world.Stone(ESpellStonePosition::Left);
    stone->SetSpell("S0003", 2, 3.5f);
    world.stage.Frame();
    const uint32_t id = stone->NetId();
    const uint32_t button = CallIdOf("SpellStone:Rpc:RpcSetSpellButton");
    // One bit for each value of the stone, in the order in which they are written: side 1, key 2,
    // level 4, position 8, area 16. SetSpell changes key, level and area, so the mask is 2 + 4 +
    // 16 = 22, and the side and position are not sent.
    constexpr uint32_t kKeyLevelArea = 2 | 4 | 16;
    // The whole content is compared: first the changed values, then the button call, and nothing
    // else.
    EXPECT_THAT(own.Take(), testing::ElementsAre(
                                MessageOf(WireMessage::State, id, 0, kKeyLevelArea, "S0003"s, 2, 3.5f),
                                MessageOf(WireMessage::ClientCall, button, id, "S0003"s, ESpellStonePosition::Left)));
    // The same two messages with the same mask, but with a placeholder key and zeros for the level
    // and area. The position stays visible in the button call.
    const std::vector<std::string> hidden{
        MessageOf(WireMessage::State, id, 0, kKeyLevelArea, "Filled"s, 0, 0.0f),
        MessageOf(WireMessage::ClientCall, button, id, "Filled"s, ESpellStonePosition::Left)};
    EXPECT_EQ(other.Take(), hidden);
    EXPECT_EQ(rejoiner.Take(), hidden);

    // Moves the player object to the third line. Both lines then get all five values, mask 31: the
    // new owner with the spell, and the former one with the hidden values in place of those it
    // knew.
    world.manager->SetPlayerObject(lines[2], world.player->GetObject());
    world.stage.Run(1);
    constexpr uint32_t kAll = 1 | 2 | 4 | 8 | 16;
    // Looks for the message among others, since a second of running and the change of owner can
    // send more than the stone's values.
    EXPECT_THAT(rejoiner.Take(), testing::Contains(MessageOf(WireMessage::State, id, 0, kAll, FieldType::SOUTH,
                                                             "S0003"s, 2, ESpellStonePosition::Left, 3.5f)));
    EXPECT_THAT(own.Take(), testing::Contains(MessageOf(WireMessage::State, id, 0, kAll, FieldType::SOUTH, "Filled"s, 0,
                                                        ESpellStonePosition::Left, 0.0f)));
    // Its reconnect rebuilds its button with the spell.
    world.player->CmdReconnect();
    world.stage.Frame();
    EXPECT_THAT(rejoiner.Take(),
                testing::Contains(MessageOf(WireMessage::ClientCall, button, id, "S0003"s, ESpellStonePosition::Left)));
    EXPECT_THAT(own.Take(), testing::Contains(
                                MessageOf(WireMessage::ClientCall, button, id, "Filled"s, ESpellStonePosition::Left)));
    world.stage.TakeProblems();
}

// A rejoining client has missed the placements that gave the units their hit points: the reconnect sends the hit
// points of each living unit, after its end, and none of a fallen or a parked one.
TEST(PlayerTest, a_reconnect_sends_the_hit_points_of_each_living_unit) {
    // The three units differ in being active and being dead, and only the one that is active and
    // alive may be reported. The parked one has 50 hit points, so a filter on hit points above
    // zero would wrongly include it.
    PlayerWorld world;
    RawPeer client;
    world.manager->Serve(client.NearEnd());
    client.Send(WireMessage::Ready);
    struct Case {
        const char* name;
        bool active;
        bool dead;
        int hp;
    };
    const Case cases[] = {{"hurt", true, false, 37}, {"fallen", true, true, 0}, {"parked", false, false, 50}};
    // The net id is known only after the spawn, so this map is what turns the ids on the wire back
    // into the names of the cases.
    std::map<uint32_t, const char*> names;
    for (const Case& c : cases) {
        const Ref<Object> object =
            world.stage.Build(std::string(c.name) + ": {components: {NetObject: {}, Character: {}}}");
        Replication::Spawn(object);
        const Ref<Character> unit = object->FindComponent<Character>();
        // The values are set directly, after the spawn and before the frame. Whatever that frame
        // sends of them is dropped by the Take below and cannot pass for the reconnect's answer.
        unit->isActive = c.active;
        unit->isDie = c.dead;
        unit->nowHp = c.hp;
        names[unit->NetId()] = c.name;
    }
    world.stage.Frame();
    client.Take();

    world.player->CmdReconnect();
    world.stage.Frame();
    const std::string end = MessageOf(WireMessage::ClientCall, CallIdOf("Player:Rpc:RpcReconnectEnd"));
    const uint32_t hpCall = CallIdOf("Unit:Rpc:RpcChangeNowHp");
    bool hasEnded = false;
    std::vector<std::string> sent;
    for (const std::string& packet : client.Take()) {
        hasEnded |= packet.compare(2, end.size() - 2, end, 2) == 0;
        OpenedMessage message = OpenMessage(packet);
        if (message.type != WireMessage::ClientCall) continue;
        // The call's id, the object's, then the arguments.
        if (message.payload.Read<uint32_t>() != hpCall) continue;
        const auto netId = message.payload.Read<uint32_t>();
        // Unlike the boss's share and the standby's time, which must come before the end, the hit
        // points must follow it.
        EXPECT_TRUE(hasEnded);
        sent.push_back(Format("{0} {1}", names[netId], message.payload.Read<int32_t>()));
    }
    EXPECT_THAT(sent, testing::ElementsAre("hurt 37"));
    world.stage.TakeProblems();
}

// A reroll costs 10 in HaveCost, so 9 is refused and left alone, while 10 is spent down to 0.
TEST(PlayerTest, reroll_costs_one_point_and_an_unbound_object_cannot_end_the_standby_or_surrender) {
    PlayerWorld world;
    world.south->SetHaveCost(9);
    world.player->CmdResetHandCards();
    EXPECT_EQ(world.south->HaveCost(), 9);
    world.south->SetHaveCost(10);
    world.player->CmdResetHandCards();
    EXPECT_EQ(world.south->HaveCost(), 0);

    // Only while placing: a hand redealt in a battle would be dealt after seeing how the battle goes.
    for (const EStateType state :
         {EStateType::Start, EStateType::Battleable, EStateType::MonsterPhase, EStateType::EndGame}) {
        SCOPED_TRACE(NameOf(state));
        world.notifier->ChangeNextState(state);
        // Refilled for each phase with enough for three rerolls, so that only the phase can be the
        // reason for a refusal.
        world.south->SetHaveCost(30);
        world.player->CmdResetHandCards();
        EXPECT_EQ(world.south->HaveCost(), 30);
    }
    // Goes back to the standby, so the phase no longer stands in the way of the calls below. The
    // same CmdStandbyEnd succeeds once the player is bound again, which shows that the missing
    // binding had stopped it.
    world.notifier->ChangeNextState(EStateType::Allocateable);

    world.player->playerType = EPlayerType::Observer;
    world.player->CmdStandbyEnd();
    world.player->CmdSurrender();
    world.player->CmdResetHandCards();
    EXPECT_FALSE(world.south->IsStandbyEnd());
    EXPECT_FALSE(world.south->IsSurrender());

    world.player->playerType = EPlayerType::Player;
    world.player->CmdStandbyEnd();
    EXPECT_TRUE(world.south->IsStandbyEnd());
    // Ending the standby is a matter of one side: the north must not be taken along by the south's
    // request.
    EXPECT_FALSE(world.north->IsStandbyEnd());
    world.stage.TakeProblems();
}

// The placement's own path needs the spawner's templates; these are the values that must end it before the spawner.
TEST(PlayerTest, character_placement_drops_a_hostile_key_state_or_position_before_anything_is_spent) {
    // The cost of 30 would pay for the card exactly and the slot holds it, so the value named by
    // the case is the only reason left for a refusal.
    struct Case {
        const char* name;
        EPositionState posState;
        std::string key;
        Vec3 position;
        int handIdx;
        EStateType state;
    };
    const Vec3 own{-3, 0, 17};  // A tile of the south half.
    const Case cases[] = {
        {"key not in the slot", EPositionState::Standby, "C0002", own, 0, EStateType::Allocateable},
        {"battle state", EPositionState::Battle, "C0001", own, 0, EStateType::Allocateable},
        {"enemy half", EPositionState::Standby, "C0001", Vec3{-3, 0, -17}, 0, EStateType::Allocateable},
        {"off the field", EPositionState::Standby, "C0001", Vec3{40, 0, 17}, 0, EStateType::Allocateable},
        {"NaN", EPositionState::Standby, "C0001", Vec3{kNaN, 0, 17}, 0, EStateType::Allocateable},
        {"slot out of range", EPositionState::Standby, "C0001", own, -1, EStateType::Allocateable},
        {"before the first standby", EPositionState::Standby, "C0001", own, 0, EStateType::Start},
        {"battle phase", EPositionState::Standby, "C0001", own, 0, EStateType::Battleable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld world;
        // PlayerWorld dealt a hand of spells, so the side gets characters instead. Without them
        // every case would already fail on the key and prove nothing about the other checks.
        MatchWorld::GiveDeck(*world.south, {{"C0001", 30, 1}});
        world.south->Deck()->InitHandCard();
        world.south->SetHaveCost(30);
        world.notifier->ChangeNextState(c.state);
        world.player->CmdAllocateCharacter(c.posState, c.key, c.position, Quat{kNoRotation}, c.handIdx);
        EXPECT_EQ(world.south->HaveCost(), 30);
        // Still 25: the slot was not emptied and refilled. The cost and the unit list are checked
        // as well, so a request dropped halfway would be noticed.
        EXPECT_EQ(world.south->Deck()->DeckCardsCount(), 25);
        EXPECT_TRUE(Unit::GetAllCharacters().empty());
        world.stage.TakeProblems();
    }
}

// A relocation changes the origin position of a character that already stands on the field. A
// refused one must keep the origin at x 1, z 13, and the accepted one must bring both coordinates
// to the requested -3 and 17.
TEST(PlayerTest, relocation_keeps_the_origin_for_a_point_off_the_own_grid_or_outside_the_standby) {
    struct Case {
        const char* name;
        float x;
        float z;
        EStateType state;
        bool moved;
    };
    const Case cases[] = {
        {"own tile", -3, 17, EStateType::Allocateable, true},
        {"beside another character", 3, 17, EStateType::Allocateable, false},
        {"enemy half", -3, -17, EStateType::Allocateable, false},
        {"off the field", 40, 17, EStateType::Allocateable, false},
        {"NaN", kNaN, 17, EStateType::Allocateable, false},
        {"battle phase", -3, 17, EStateType::Battleable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld world;
        // Stands at x 4, z 18, one unit from the wanted 3, 17 on either axis. That is close enough
        // to refuse the move, although the point itself is not the other's position.
        const Ref<Object> other =
            world.stage.Build("Other: {position: [4, 0, 18], components: {NetObject: {}, Character: {}}}");
        Replication::Spawn(other);
        other->FindComponent<Character>()->isActive = true;
        const Ref<Object> unit = world.stage.Build("Unit: {components: {NetObject: {}, Character: {}}}");
        Replication::Spawn(unit);
        world.stage.Frame();
        const Ref<Character> character = unit->FindComponent<Character>();
        // The owner, the active state and the standby position make this a unit that the south
        // player may move. With these in place only the target or the phase can lead to a refusal.
        character->ownerFieldType = FieldType::SOUTH;
        character->isActive = true;
        character->positionState = EPositionState::Standby;
        character->originPos = Vec3{1, 0, 13};
        character->Regist();
        world.notifier->ChangeNextState(c.state);
        world.player->CmdAllocatedCharacterRelocate(character->NetId(), SyncPos(Vec3{c.x, 0, c.z}));
        EXPECT_EQ(character->originPos.Get().x, c.moved ? -3 : 1);
        EXPECT_EQ(character->originPos.Get().z, c.moved ? 17 : 13);
        world.stage.TakeProblems();
    }
}

// An object is in the root's list as soon as it has spawned, but it is found by side only when its
// type is Player. The default side is SOUTH, so a lookup by side alone would return an unbound
// object.
TEST(PlayerTest, the_match_root_finds_a_sides_player_object_only_once_it_is_bound) {
    MatchWorld world;
    const Ref<TestMatchRoot> root = Object::Create("Root")->AddComponent<TestMatchRoot>();
    const Ref<Object> me = world.stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
    Replication::Spawn(me);
    world.stage.Frame();
    const Ref<Player> player = me->FindComponent<Player>();
    ASSERT_EQ(root->Players().size(), 1u);
    EXPECT_EQ(player->fieldType.Get(), FieldType::SOUTH);  // Unbound, it keeps the default side.
    EXPECT_FALSE(root->GetPlayer(FieldType::SOUTH));
    player->playerType = EPlayerType::Player;
    EXPECT_EQ(root->GetPlayer(FieldType::SOUTH), player);
    EXPECT_FALSE(root->GetPlayer(FieldType::NORTH));
    world.stage.TakeProblems();
}

// Locking is allowed from the Begin event of the standby up to its After event, and only for the
// player's own characters.
TEST(PlayerTest, locks_only_own_characters_between_the_standbys_begin_and_after) {
    struct Case {
        const char* name;
        FieldType owner;
        bool windowOpen;
        bool startsInTheWindow;  ///< The player object comes after the standby's begin, as on a reconnect.
        bool locked;
    };
    const Case cases[] = {
        {"own, in the window", FieldType::SOUTH, true, false, true},
        {"own, from an object that started in the window", FieldType::SOUTH, true, true, true},
        {"the opponent's", FieldType::NORTH, true, false, false},
        {"own, outside the window", FieldType::SOUTH, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchWorld world;
        const Ref<TestMatchRoot> root = Object::Create("Root")->AddComponent<TestMatchRoot>();
        // Raised before the player object exists, so that object cannot have heard the event and
        // has to learn from the match itself that the window is open.
        if (c.startsInTheWindow) root->OnChangedGameTurn(EStateType::Allocateable, 1, EStateTransitionType::Begin);
        const Ref<Object> spawner = world.stage.Build("Spawner: {components: {NetObject: {}, NetworkSpawner: {}}}");
        const Ref<Object> me = world.stage.Build("Me: {components: {NetObject: {}, Player: {}}}");
        const Ref<Object> unit = world.stage.Build("Unit: {components: {NetObject: {}, Character: {}}}");
        Replication::Spawn(spawner);
        Replication::Spawn(me);
        Replication::Spawn(unit);
        world.stage.Frame();
        const Ref<Player> player = me->FindComponent<Player>();
        player->playerType = EPlayerType::Player;
        player->fieldType = FieldType::SOUTH;
        const Ref<Character> character = unit->FindComponent<Character>();
        character->ownerFieldType = c.owner;
        // Both sides have room for locked units, so the limit cannot be what refuses the
        // opponent's character or the lock outside the window.
        world.south->MaxAllocateUnitCount = 5;
        world.north->MaxAllocateUnitCount = 5;
        // The command names its unit only by net id, so the unit is registered with the spawner
        // under that id.
        NetworkSpawner::RegistNetworkObj(character->NetId(), unit);
        if (!c.startsInTheWindow) root->OnChangedGameTurn(EStateType::Allocateable, 1, EStateTransitionType::Begin);
        // The window is closed by a second event after it was opened. This tests its end, and not
        // merely a window that had yet to open.
        if (!c.windowOpen) root->OnChangedGameTurn(EStateType::Allocateable, 1, EStateTransitionType::After);
        player->CmdLockCharacter(character->NetId(), true);
        EXPECT_EQ(character->isLocked.Get(), c.locked);
        world.stage.TakeProblems();
    }
}

/// A match root of a kind given to it.
class KindedMatchRoot final : public GameManagerBase {
public:
    EMatchType MatchType() const override { return matchType; }
    void SetMatchType(EMatchType type) override { matchType = type; }
    EMatchType matchType = EMatchType::PERSONAL;
    // The kind can be changed per case, whereas TestMatchRoot answers with InGameManager only.
    EGameManagerType ManagerType() const override { return kind; }
    EGameManagerType kind = EGameManagerType::InGameManager;
};

// The same two commands run under both kinds of manager. They take effect in either, as the
// stone's key shows, but only InGameManager may write them into the record.
TEST(PlayerTest, a_normal_match_records_a_placed_spell_and_a_shown_emoticon_in_its_turn) {
    for (const EGameManagerType kind : {EGameManagerType::InGameManager, EGameManagerType::LocalTestGameManager}) {
        SCOPED_TRACE(NameOf(kind));
        PlayerWorld world;
        const Ref<KindedMatchRoot> root = Object::Create("Root")->AddComponent<KindedMatchRoot>();
        root->kind = kind;
        world.south->SetEmoticonSlots({"EMC001_1"});
        world.south->SetHaveCost(20);
        world.player->CmdAllocateSpell("S0001", ESpellStonePosition::Right, 0);
        world.player->CmdShowEmoticon("EMC001_1");
        world.player->CmdShowEmoticon("EMC009_9");  // Not in the side's slots: logged, not recorded.
        ASSERT_EQ(world.Stone(ESpellStonePosition::Right)->spellKey.Get(), "S0001");

        // Looked up with operator[], so that the kind that records nothing yields an empty entry
        // to compare with zero.
        const PlayerGameRecordData& south = root->ingameRecordData.playerDatas[FieldType::SOUTH];
        const bool recorded = kind == EGameManagerType::InGameManager;
        // The record holds one status per turn up to the current one, so the last entry, read
        // below, is the turn in which the spell was placed.
        ASSERT_EQ(south.statusByRound.size(), recorded ? static_cast<size_t>(GameTurnBase::NowTurn()) : 0u);
        ASSERT_EQ(south.usedEmoticons.size(), recorded ? 1u : 0u);
        if (recorded) {
            const std::vector<SpellAllocateInfo>& spells = south.statusByRound.back().spellAllocateInfos;
            ASSERT_EQ(spells.size(), 1u);
            EXPECT_EQ(spells[0].key, "S0001");
            // The spell came from hand slot 0 and went to the right stone, so the 1 recorded here
            // tells the stone and not the place in the hand.
            EXPECT_EQ(spells[0].slotNo, 1);
            EXPECT_EQ(south.usedEmoticons[0].key, "EMC001_1");
        }
        EXPECT_TRUE(root->ingameRecordData.playerDatas[FieldType::NORTH].statusByRound.empty());
        world.stage.TakeProblems();
    }
}

}  // namespace
}  // namespace duelgate::test
