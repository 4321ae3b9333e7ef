// A match client without a window, made of the real client code: it signs in as a new guest, and once told its match,
// connects to the match server through the matchmaking client and the handshake of the match scene "InGameIntro", and
// plays its side by random legal play from a seed.
//
//     match-client SEED [hostile] --profile NAME [--set key=value ...]
//
// It prints "SignedIn(ID)" once signed in, and then takes lines on standard input:
//
//     place ID ID                   asks the backend for a match of these players (a developer command) and prints
//                                   "Placed " and the answer
//     join ADDRESS PORT SESSION     enters the match with that player session
//     battle                        fills the deck with the cards that the account owns, as a newcomer does on the
//                                   deck page, and presses the battle button as the lobby would: the matchmaking
//                                   client finds the match, which for a newcomer is against the computer
//
// In the match it prints what it holds at the end of each fighting phase ("Turn(N) end, ..."), the same line that the
// server logs, and "Result(WIN|LOSE|DRAW)" once its end of the match has played; then it quits.
//
// A hostile client also sends, before the first standby, in each standby and in each battle, commands with values that
// its side may not use, one at a time, and prints for each "Cheat(NAME) kept" when what its side holds (cost, hand,
// stones, its characters and their locks, the locks of the opponent's buildings) is the same afterwards, else
// "Cheat(NAME) changed".
// Its own play pauses meanwhile.
//
// Every client also judges what reaches it of the other side, and prints "Opponent(WHAT)" for what it may not learn or
// see: the opponent's cost falling outside a standby (a reroll that the server took), or a spell on the opponent's
// stones before it is cast. It prints "Cast(SIDE NAME)" for each spell that it sees cast.
#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>

#include "GuestClient.h"
#include "game/assets/AssetBundlesManager.h"
#include "game/assets/LoadSceneManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/battle/skills/Spell.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/Crypto.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/DeckBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/MatchingInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "platform/assets/Assets.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Program.h"
#include "platform/loop/Runtime.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "support/RandomPlay.h"

namespace duelgate::test {
namespace {

/// The local player's own object, once the server has given it.
Ref<Player> OwnPlayer() {
    for (const Ref<Object>& object : Replication::SpawnedObjects()) {
        if (!object) continue;
        const Ref<Player> player = object->FindComponent<Player>();
        if (player && player->IsOwnPlayer()) return player;
    }
    return {};
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kCheatSettleSeconds = 0.6f;
/// After the standby's entry steps, which may take a side's unlocked characters away late in a match.
constexpr float kStandbyCheatDelaySeconds = 14;
constexpr float kBattleCheatDelaySeconds = 2;
/// How late a cost of the standby may reach the other client.
constexpr float kLateCostSeconds = 2;
constexpr std::array kStonePositions{ESpellStonePosition::Left, ESpellStonePosition::Right};

FieldType Opponent(FieldType side) {
    return side == FieldType::NORTH ? FieldType::SOUTH : FieldType::NORTH;
}

/// What a cheat of this side could change, as its client sees it. In a battle the characters move and fall and kills
/// earn cost, so there only the hand, the stones and the locks of those that are there before and after count.
struct SideView {
    int cost = 0;
    std::vector<std::string> hand;
    std::vector<std::string> stones;
    std::map<uint32_t, std::string> ownCharacters;  ///< Origin tile and lock, by network id.
    std::map<uint32_t, bool> locks;                 ///< Own characters' and the opponent's buildings' locks.

    static SideView Of(FieldType side) {
        SideView view;
        if (const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side)) view.cost = info->haveCost;
        if (const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(side)) {
            for (int i = 0; i < DeckBase::kHandSize; ++i) view.hand.push_back(deck->PeekHandCard(i).cardKey);
        }
        for (const ESpellStonePosition pos : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
            const Ref<SpellStone> stone = SpellStone::GetSpellStone(side, pos);
            view.stones.push_back(stone ? stone->spellKey.Get() : "-");
        }
        for (const Ref<Character> character : Unit::GetAllCharacters()) {
            if (!character || !character->isActive || character->isDie) continue;
            // The opponent's own play may lock its characters at any moment, but never its buildings.
            if (character->ownerFieldType != side && !character->IsBuilding) continue;
            view.locks[character->NetId()] = character->isLocked;
            if (character->ownerFieldType != side) continue;
            const Vec3 origin = character->originPos;
            view.ownCharacters[character->NetId()] =
                Format("{0}@{1},{2}:{3}", character->unitKey, std::lround(origin.x), std::lround(origin.z),
                       character->isLocked.Get());
        }
        return view;
    }

    std::string Differs(const SideView& after, bool isBattle) const {
        if (!isBattle && cost != after.cost) return Format("cost {0} -> {1}", cost, after.cost);
        if (hand != after.hand) return "the hand";
        if (stones != after.stones)
            return Format("stones {0},{1} -> {2},{3}", stones[0], stones[1], after.stones[0], after.stones[1]);
        if (!isBattle && ownCharacters != after.ownCharacters) return "own characters";
        for (const auto& [id, locked] : locks) {
            const auto other = after.locks.find(id);
            if (other != after.locks.end() && other->second != locked) return Format("the lock of {0}", id);
        }
        return {};
    }
};

/// Plays the side from the moment the server has bound the player object to it until the match has ended; a hostile
/// one cheats in between.
class MatchClient : public Component {
public:
    void Begin(uint64_t playSeed, bool hostile) {
        seed = playSeed;
        isHostile = hostile;
    }

protected:
    void OnFrame() override {
        if (!play) {
            player = OwnPlayer();
            if (!player || !player->IsBound()) return;
            play = std::make_unique<RandomPlay>(player, seed);
            side = player->fieldType;
            std::cout << "Side(" << NameOf(side) << ")" << std::endl;
        }
        const EStateType state = GameTurnBase::CurrentState();
        const int turn = GameTurnBase::NowTurn();
        if (state != phase || turn != phaseTurn) {
            phase = state;
            phaseTurn = turn;
            phaseTime = 0;
            // A check that spans a change of phase would see the phase's own changes.
            pending.clear();
            if (isHostile) QueueCheats();
        }
        phaseTime += Clock::Delta();
        WatchOpponent();
        if (isHostile && RunCheats()) return;
        play->Frame();
    }

private:
    struct Cheat {
        std::string name;
        std::function<void()> send;
    };

    // What reaches this client of the other side

    void WatchOpponent() {
        const Ref<PlayerInfo> opponent = PlayerInfo::GetPlayerInfo(Opponent(side));
        if (!opponent) return;
        const int cost = opponent->haveCost;
        // Outside a standby nothing costs anything; a placement of the standby's last moment may still arrive at the
        // start of the next phase.
        const bool isJudged =
            phase == EStateType::Start || (phase != EStateType::Allocateable && phaseTime >= kLateCostSeconds);
        if (isJudged && cost < opponentCost) {
            std::cout << "Opponent(cost fell in " << NameOf(phase) << " " << phaseTurn << ": " << opponentCost << " -> "
                      << cost << ")" << std::endl;
        }
        opponentCost = cost;

        for (size_t i = 0; i < kStonePositions.size(); ++i) {
            const Ref<SpellStone> stone = SpellStone::GetSpellStone(Opponent(side), kStonePositions[i]);
            if (!stone) continue;
            const std::string& key = stone->spellKey;
            const bool isKnown = key != SpellStone::kFree && key != SpellStone::kFilled;
            const std::string seen =
                isKnown || stone->level != 0 || stone->spellArea != 0
                    ? Format("spell {0} level {1} area {2} on the {3} stone", key, stone->level.Get(),
                             stone->spellArea.Get(), NameOf(kStonePositions[i]))
                    : std::string();
            if (!seen.empty() && seen != opponentStones[i]) std::cout << "Opponent(" << seen << ")" << std::endl;
            opponentStones[i] = seen;
        }
        // A spell object is pooled, and comes back active for each cast.
        for (const Ref<Object>& object : Replication::SpawnedObjects()) {
            const Ref<Spell> spell = object ? object->FindComponent<Spell>() : nullptr;
            if (!spell) continue;
            if (spell->isActive && !std::exchange(activeSpells[spell->NetId()], true)) {
                std::cout << "Cast(" << NameOf(spell->ownerFieldType.Get()) << " " << object->Name() << ")"
                          << std::endl;
            }
            if (!spell->isActive) activeSpells[spell->NetId()] = false;
        }
    }

    // Cheats

    void QueueCheats() {
        cheats.clear();
        if (phase == EStateType::Start) {
            cheatDelay = 1;
            AddPlacementCheats(true);
            AddRerollCheat();
        } else if (phase == EStateType::Allocateable) {
            cheatDelay = kStandbyCheatDelaySeconds;
            AddPlacementCheats(false);
            AddStandbyCheats();
            AddCastCheats();
        } else if (GameTurnBase::IsBattleTurn() && phase != EStateType::EndGame) {
            cheatDelay = kBattleCheatDelaySeconds;
            AddPlacementCheats(true);
            AddStandbyCheats();
            AddCastCheats();
            AddRerollCheat();
        }
    }

    /// A new hand outside the standby, once the phase is under way.
    void AddRerollCheat() {
        cheats.push_back({"reroll_outside_the_standby", [this] { player->CallCmdResetHandCards(); }});
    }

    /// Sends the next cheat when its moment has come and judges the last one once the server has answered; true while
    /// the side's own play waits.
    bool RunCheats() {
        if (pending.empty() && cheats.empty()) return false;
        if (phaseTime < cheatDelay) return phase == EStateType::Start || phase == EStateType::Allocateable;
        if (!pending.empty()) {
            settle -= Clock::Delta();
            if (settle > 0) return true;
            const std::string change = before.Differs(SideView::Of(side), phase != EStateType::Allocateable);
            std::cout << "Cheat(" << pending << ") " << (change.empty() ? "kept" : "changed: " + change) << std::endl;
            pending.clear();
            return true;
        }
        const Cheat cheat = cheats.front();
        cheats.erase(cheats.begin());
        before = SideView::Of(side);
        cheat.send();
        pending = cheat.name;
        settle = kCheatSettleSeconds;
        return true;
    }

    int SlotOf(const std::function<bool(ECardType)>& kind) const {
        const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(side);
        if (!deck) return -1;
        for (int i = 0; i < DeckBase::kHandSize; ++i) {
            if (kind(GlobalGameData::GetCardType(deck->PeekHandCard(i).cardKey))) return i;
        }
        return -1;
    }

    std::string KeyAt(int slot) const {
        const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(side);
        return deck && slot >= 0 ? deck->PeekHandCard(slot).cardKey : "";
    }

    static bool IsCharacterKind(ECardType type) {
        return type == ECardType::Character || type == ECardType::BuildingCharacter;
    }

    Ref<Character> OwnStanding() const {
        for (const Ref<Character> character : Unit::GetAllCharacters()) {
            if (character && character->isActive && !character->isDie && character->ownerFieldType == side &&
                !character->IsBuilding && !character->IsSpellStone)
                return character;
        }
        return {};
    }

    /// Character placements with a hostile key, state, slot or position; with `legal`, also one that would be legal in
    /// a standby (for the phases in which none is).
    void AddPlacementCheats(bool legal) {
        const int slot = SlotOf(&MatchClient::IsCharacterKind);
        const int spellSlot = SlotOf([](ECardType type) { return type == ECardType::Spell; });
        const Vec3 own = FieldArea::GetAllocatePosFromGridPos(5, 3, side);
        const Vec3 enemy = FieldArea::GetAllocatePosFromGridPos(5, 3, Opponent(side));
        const Quat rotation{kNoRotation};
        const auto place = [this, rotation](EPositionState state, std::string key, Vec3 at, int index) {
            return [this, state, key, at, rotation, index] {
                player->CallCmdAllocateCharacter(state, key, at, rotation, index);
            };
        };
        if (slot >= 0) {
            const std::string key = KeyAt(slot);
            if (legal) cheats.push_back({"place_outside_the_standby", place(EPositionState::Standby, key, own, slot)});
            cheats.push_back({"place_a_key_not_in_the_slot", place(EPositionState::Standby, "C2008", own, slot)});
            cheats.push_back({"place_in_battle_state", place(EPositionState::Battle, key, own, slot)});
            cheats.push_back({"place_on_the_enemy_half", place(EPositionState::Standby, key, enemy, slot)});
            cheats.push_back({"place_off_the_field", place(EPositionState::Standby, key, {60, 0, 90}, slot)});
            cheats.push_back({"place_at_nan", place(EPositionState::Standby, key, {kNaN, 0, kNaN}, slot)});
            cheats.push_back({"place_from_no_slot", place(EPositionState::Standby, key, own, 7)});
        }
        if (spellSlot >= 0) {
            const std::string spell = KeyAt(spellSlot);
            cheats.push_back({"place_a_spell_as_a_character", place(EPositionState::Standby, spell, own, spellSlot)});
            const auto setSpell = [this](std::string key, ESpellStonePosition pos, int index) {
                return [this, key, pos, index] { player->CallCmdAllocateSpell(key, pos, index); };
            };
            if (legal) {
                for (const ESpellStonePosition pos : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
                    const Ref<SpellStone> stone = SpellStone::GetSpellStone(side, pos);
                    if (stone && stone->isAllocatable()) {
                        cheats.push_back({"spell_outside_the_standby", setSpell(spell, pos, spellSlot)});
                        break;
                    }
                }
            }
            cheats.push_back({"spell_on_no_stone", setSpell(spell, static_cast<ESpellStonePosition>(7), spellSlot)});
            for (const ESpellStonePosition pos : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
                const Ref<SpellStone> stone = SpellStone::GetSpellStone(side, pos);
                if (stone && !stone->isAllocatable()) {
                    cheats.push_back({"spell_on_an_occupied_stone", setSpell(spell, pos, spellSlot)});
                }
            }
        }
        if (slot >= 0) {
            cheats.push_back({"spell_with_a_character_card", [this, slot] {
                                  player->CallCmdAllocateSpell("S0001", ESpellStonePosition::Left, slot);
                              }});
        }
    }

    /// Moves and locks that the side may not make.
    void AddStandbyCheats() {
        if (const Ref<Character> mine = OwnStanding()) {
            const uint32_t id = mine->NetId();
            const auto move = [this, id](Vec3 to) {
                return [this, id, to] { player->CallCmdAllocatedCharacterRelocate(id, SyncPos(to)); };
            };
            cheats.push_back(
                {"move_to_the_enemy_half", move(FieldArea::GetAllocatePosFromGridPos(4, 2, Opponent(side)))});
            cheats.push_back({"move_off_the_field", move({60, 0, 90})});
            cheats.push_back({"move_to_nan", move({kNaN, 0, kNaN})});
            if (phase != EStateType::Allocateable) {
                cheats.push_back({"move_in_battle", move(FieldArea::GetAllocatePosFromGridPos(2, 1, side))});
                const bool locked = mine->isLocked;
                cheats.push_back({"lock_in_battle", [this, id, locked] { player->CallCmdLockCharacter(id, !locked); }});
            }
        }
        for (const Ref<Character> character : Unit::GetAllCharacters()) {
            if (!character || !character->isActive || character->isDie || character->ownerFieldType != Opponent(side) ||
                !character->IsBuilding)
                continue;
            const uint32_t id = character->NetId();
            const bool locked = character->isLocked;
            cheats.push_back({locked ? "unlock_the_opponents_building" : "lock_the_opponents_building",
                              [this, id, locked] { player->CallCmdLockCharacter(id, !locked); }});
            break;
        }
    }

    /// Casts that no stone of the side allows, or that are made off the field or in a standby.
    void AddCastCheats() {
        const Vec3 target = FieldArea::GetAllocatePosFromGridPos(5, 5, Opponent(side));
        const auto cast = [this](std::string key, ESpellStonePosition pos, Vec3 at) {
            return [this, key, pos, at] { player->CallCmdUseSpell(key, pos, at); };
        };
        for (const ESpellStonePosition pos : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
            const Ref<SpellStone> stone = SpellStone::GetSpellStone(side, pos);
            if (!stone) continue;
            if (stone->isAllocatable()) {
                cheats.push_back({"cast_from_a_free_stone", cast("S0001", pos, target)});
                cheats.push_back({"cast_none", cast(std::string(SpellStone::kFree), pos, target)});
            } else {
                const std::string held = stone->spellKey;
                cheats.push_back({"cast_another_key", cast(held == "S0001" ? "S0002" : "S0001", pos, target)});
                cheats.push_back({"cast_at_nan", cast(held, pos, {kNaN, 0, kNaN})});
                cheats.push_back({"cast_at_infinity", cast(held, pos, {std::numeric_limits<float>::infinity(), 0, 0})});
                cheats.push_back({"cast_from_no_stone", cast(held, static_cast<ESpellStonePosition>(9), target)});
                cheats.push_back({"cast_off_the_field", cast(held, pos, {60, 0, 90})});
                if (phase == EStateType::Allocateable)
                    cheats.push_back({"cast_in_the_standby", cast(held, pos, target)});
            }
        }
    }

    uint64_t seed = 1;
    bool isHostile = false;
    Ref<Player> player;
    FieldType side = FieldType::NONE;
    std::unique_ptr<RandomPlay> play;

    EStateType phase = EStateType::None;
    int phaseTurn = -1;
    int opponentCost = 0;
    std::array<std::string, 2> opponentStones;
    std::map<uint32_t, bool> activeSpells;
    float phaseTime = 0;
    float cheatDelay = 0;
    std::vector<Cheat> cheats;
    std::string pending;
    SideView before;
    float settle = 0;
};

REGISTER_COMPONENT(MatchClient);

/// The lobby's battle button: the matchmaking client finds the match and goes to it through the loading scene.
Routine Battle(Ref<Component> caller) {
    UserInfo::Instance().inGameStartType = EInGameStart::NewGame;
    co_await AssetBundlesManager::CreateAsync(caller);
    NewGameLiftClientManager::CreateInstance()->RequestPersonalMatchAsync();
}

/// Puts each card that the account owns into its first deck, all its copies, and then goes on: a newcomer's cards make
/// a deck that the deck page accepts. A deck that is full already refuses what would go past it and stays as it is.
void FillDeckThen(std::function<void()> then) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    Json request{{"ID", UserInfo::Instance().Id}};
    hub->CommonRequester()->SecurePostRequest(
        "RequestCardInventoryArray", request,
        [then = std::move(then)](const std::string& reply) {
            const std::optional<Json> cards = Json::TryParse(Crypto::Decrypt2(reply));
            std::vector<Json> inserts;
            if (cards && cards->IsArray()) {
                for (const Json& card : cards->Items()) {
                    const int copies = card.GetOr("haveCardCount", 0);
                    if (copies <= 0) continue;
                    inserts.push_back({{"ID", UserInfo::Instance().Id},
                                       {"DeckIndex", 0},
                                       {"CardNo", card.GetOr("cardNo", std::string())},
                                       {"Count", copies}});
                }
            }
            if (inserts.empty()) return then();
            auto left = std::make_shared<size_t>(inserts.size());
            for (Json& insert : inserts) {
                NetworkManager::Instance()->CommonRequester()->SecurePostRequest(
                    "InsertCardToDeck", insert,
                    [left, then](const std::string&) {
                        if (--*left == 0) then();
                    },
                    false);
            }
        },
        false);
}

/// Signs in as a new guest, then carries out the lines of standard input.
class Lobby : public Component {
protected:
    void OnWake() override { signIn.Start(); }

    void OnFrame() override {
        if (!signIn.Poll()) return;
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) return;
        std::string line;
        if (!std::getline(std::cin, line)) return;
        const std::vector<std::string> words = Text::Split(line, ' ');
        if (words.size() == 3 && words[0] == "place") {
            Json request{{"PlayerIds", Json::Array({words[1], words[2]})}};
            hub->CommonRequester()->SecurePostRequest(
                "Dev/PlaceMatch", request,
                [](const std::string& reply) {
                    const std::string opened = Crypto::Decrypt2(reply);
                    std::cout << "Placed " << (opened.empty() ? reply : opened) << std::endl;
                },
                false);
        } else if (words.size() == 4 && words[0] == "join") {
            StartRoutine(Join({words[1], std::atoi(words[2].c_str()), words[3]}, this));
        } else if (words.size() == 1 && words[0] == "battle") {
            FillDeckThen(WhileAlive(this, [this] { StartRoutine(Battle(this)); }));
        }
    }

private:
    GuestSignIn signIn;
};

REGISTER_COMPONENT(Lobby);

}  // namespace
}  // namespace duelgate::test

int main(int argc, char** argv) {
    using namespace duelgate;
    using namespace duelgate::test;
    return RunProgram(argc, argv, [](const CommandLine& commandLine) {
        commandLine.AllowOnly({"profile", "set", "settings"});
        const std::vector<std::string>& words = commandLine.Positionals();
        if (words.size() < 2) throw UsageError("match-client SEED [hostile] --profile NAME");
        const uint64_t seed = std::strtoull(words[1].c_str(), nullptr, 10);
        const bool isHostile = words.size() > 2 && words[2] == "hostile";
        Profile::Open(commandLine.Option("profile").value_or("match-client"));
        Runtime runtime;
        ApplyClockSettings();
        if (!Assets::OpenPack(ConfiguredPackFolder()))
            throw std::runtime_error("The game's content is missing or damaged.");

        const LogSubscription echo = Log::Listen([](const std::string& message, const std::string&, LogType) {
            if (message.starts_with("Turn(")) std::cout << message << std::endl;
            if (Text::Contains(message, "GameEndSequence, the match has ended")) {
                const size_t from = message.find("Result(");
                std::cout << message.substr(from, message.find(')', from) + 1 - from) << std::endl;
                FrameLoop::Quit();
            }
        });
        // As the start scene has them: the options, and the texts in their language.
        GameOptionManager::CreateInstance();
        UITextManager::CreateInstance();
        for (const char* name : {"Lobby", "MatchClient"}) {
            const Ref<Object> host = Object::Create(name);
            Scenes::Keep(host);
            if (std::string_view(name) == "Lobby") {
                host->AddComponent<Lobby>();
            } else {
                host->AddComponent<MatchClient>()->Begin(seed, isHostile);
            }
        }
        return FrameLoop::Run();
    });
}
