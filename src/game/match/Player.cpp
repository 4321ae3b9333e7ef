/*
 * Runs one player's networked object in a match. On the server, OnStart ties the object to a side,
 * and the Cmd methods then check what the owner's client asks and apply it to that side's cost,
 * deck, units and spell stones, all looked up by `fieldType`. A request that fails a check changes
 * no match state. The Rpc methods are the answering half: they run on clients, where many act just
 * on the owner's own object, and update the hand, camera, field and end-of-match view. OnFrame and
 * CmdRTTChkS2C form a separate ping loop that shares `cnt`, `awaitedPing` and `preUtcTime`.
 */
#include "game/match/Player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "game/app/EventTrackingHelper.h"
#include "game/assets/LoadSceneManager.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameLiftServerManager.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/BattleIntroUI.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/InGameUI_EmoticonDeck.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

// Bounds each hand index that a client sends, before it reaches the deck: 0 to 4 are valid.
constexpr int kHandSlots = 5;
// The unit is that of HaveCost, where a card of cost 1 takes 10, so a redeal costs as much as such
// a card.
constexpr int kRerollCost = 10;  ///< Tenths.
// Spent when the match ends during a standby, to let the gateway open and the camera move before
// the nexus breaks.
constexpr float kGameEndStandbySeconds = 2;
// Runs beside the nexus's destruction, before the result scene loads.
constexpr float kGameEndResultSeconds = 2.5f;

// The position comes from a client, so any other enum value is turned away before a stone is
// looked up.
bool IsStonePosition(ESpellStonePosition pos) {
    return pos == ESpellStonePosition::Left || pos == ESpellStonePosition::Right;
}

/// The match root when it keeps the match record: a normal match root.
GameManagerBase* RecordingRoot() {
    // Null tells the caller to skip recording, so the callers need no check of the mode
    // themselves.
    GameManagerBase* root = GameManagerBase::Instance().Get();
    return root && root->IncludedManagerType(EGameManagerType::InGameManager) ? root : nullptr;
}

/// The side's nexus tells every client its hit points again.
void RefreshNexusHp(FieldType side) {
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) {
        if (const Ref<Nexus> nexus = map->GetPortal(side)) nexus->CallRpcUpdateNexusHpUi();
    }
}

}  // namespace

void Player::Describe(Fields& /*fields*/) {}

// Reached through CmdClientReady for a remote client, and straight from OnStart for the computer's
// player and for a host.
void Player::ServerClientReady() {
    isClientReady = true;
    if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType)) side->ClientPlayerReady();
}

// Commands

void Player::CmdRTTChkS2C(int32_t replyCnt, int32_t m, int32_t s, int32_t ms) {
    // A number below `cnt` was answered before. With `cnt` at 4, a reply numbered 3 is dropped,
    // while reply 4 is measured and moves `cnt` to 5, so a second reply 4 is dropped too.
    if (!IsBound() || replyCnt < cnt) return;
    // Only the reply to the ping that is out is measured and logged, once: a client cannot make more lines than pings.
    const bool measured = replyCnt == cnt && awaitedPing == cnt;
    ++cnt;
    if (!measured) return;
    // No ping is out from here until OnFrame sends the next one, so replies in between are not
    // measured.
    awaitedPing = -1;
    const DateTime now = Clock::UtcNow();
    const DateTime reply =
        preUtcTime.Date().AddHours(now.Hour()).AddMinutes(m).AddMilliseconds(static_cast<double>(s) * 1000 + ms);
    const double rtt = (reply - preUtcTime).TotalMilliseconds();
    rttTotal += rtt;
    // Counted apart from `cnt`, which also rises on unmeasured replies; dividing by `cnt` would
    // pull the average down.
    ++measuredCount;
    const std::string userId =
        PlayerInfo::GetPlayerInfo(fieldType) ? PlayerInfo::GetPlayerInfo(fieldType)->id.Get() : "";
    Log::Info("#### Now({0}) RTT({1} AvgRTT({2})) Cnt({3}) ID({4})", now.ToText(), rtt, rttTotal / measuredCount,
              replyCnt, userId);
}

void Player::CmdClientReady() {
    if (!IsBound()) return;
    Log::Info("{0} : {1}, Player({2}) is ready.", "Player", "CmdClientReady", id.Get());
    ServerClientReady();
}

// Changes a character's lock while the lock window is open. The root's OnChangeLockCharacter is
// told first and the flag changes after it, in both directions.
void Player::CmdLockCharacter(uint32_t characterId, bool isLock) {
    if (!IsBound() || !IsLockWindowOpen()) return;
    const Ref<Character> character = NetworkSpawner::GetNetworkObjectToNetId<Character>(characterId);
    // The last test makes a repeated request do nothing, so OnChangeLockCharacter hears of each
    // change once.
    if (!character || character->ownerFieldType != fieldType.Get() || character->isLocked == isLock) return;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (isLock) {
        // Just locking can be refused here: it needs room on the side and a lockable character,
        // while unlocking needs neither. The refusal goes out as a call so that the clients show
        // their unit buttons again.
        if (!PlayerInfo::IsCanLock(fieldType) || !character->isLockable) {
            CallRpcCanLockCharacter(character->ownerFieldType);
            return;
        }
        if (root) root->OnChangeLockCharacter(character->ownerFieldType, character->unitKey, true);
        character->isLocked = true;
        return;
    }
    if (root) root->OnChangeLockCharacter(character->ownerFieldType, character->unitKey, false);
    character->isLocked = false;
}

// Places a character from the hand. The checks come first, the spawn next, and the cost and the
// card are taken after the spawn succeeds. The client's rotation is ignored in favour of the
// field's own.
void Player::CmdAllocateCharacter(EPositionState posState, const std::string& unitKey, Vec3 position, Quat /*rotation*/,
                                  int32_t handIdx) {
    if (!IsBound() || handIdx < 0 || handIdx >= kHandSlots) return;
    if (GameTurnBase::CurrentState() != EStateType::Allocateable || posState != EPositionState::Standby) return;
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType);
    const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(fieldType);
    if (!side || !deck) return;
    const HandCardData& card = deck->PeekHandCard(handIdx);
    Log::Info("CardKey({0}) Lv({1}) Class({2})", card.cardKey, card.level, NameOf(card.cardClass));
    const ECardType cardType = GlobalGameData::GetCardType(unitKey);
    // The key must match the card that the server holds in that slot, so a request made from an
    // outdated hand places nothing.
    if (card.cardKey != unitKey || (cardType != ECardType::Character && cardType != ECardType::BuildingCharacter)) {
        return;
    }
    // NaN and infinity are refused before the grid test, whose comparisons could not be relied on
    // with them. The height is not taken from the client either: it is set to 0 below.
    if (!std::isfinite(position.x) || !std::isfinite(position.z)) return;
    const Vec3 ground{position.x, 0, position.z};
    if (!FieldArea::IsOnOwnGrid(fieldType, ground)) return;
    const int level = card.level;
    const std::shared_ptr<const CharacterData> data = StorageMaster::TryGetCharacterData(unitKey, level);
    const int cost = data ? data->cost : 0;
    // Card costs are whole points and HaveCost is in tenths. A card of cost 3 needs 30; with 35
    // held, 5 remain after the placement.
    if (side->HaveCost() < cost * 10) return;
    const Ref<PlayerField> field = side->Field();
    const Quat rotation = field ? field->FieldRot : Quat{kNoRotation};
    const Ref<Character> character =
        NetworkSpawner::SpawnCharacter(fieldType, unitKey, level, ground, rotation, EPositionState::Standby);
    // Returning here leaves the cost and the hand as they were, since both are taken further down.
    if (!character) return;
    side->SetHaveCost(side->HaveCost() - cost * 10);
    // A character with a free lock count starts unlocked. Another starts locked if it is lockable
    // and the side still has units left to allocate, and otherwise unlocked.
    if (character->FreeLockCount() > 0) {
        character->isLocked = false;
    } else {
        character->isLocked = character->isLockable && side->GetRemainAllocateUnitCount() > 0;
    }
    // The hook returns a card key for the deck; it is added before UseCard takes the played card
    // at the end.
    if (character->skillEvents.OnUseSkillAtThrowCard) {
        deck->AddNextCard(character->skillEvents.OnUseSkillAtThrowCard.Raise(), false);
    }
    if (GameManagerBase* root = RecordingRoot()) {
        root->ingameRecordData.RecordAllocateUnit(GameTurnBase::NowTurn(), fieldType, unitKey, ground);
    }
    if (NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData();
        recorder && NormalGameAIDataRecorder::IsRecordableCard(unitKey)) {
        const FieldType owner = character->ownerFieldType.Get();
        recorder->AddAllocatedCardData(
            owner, GameTurnBase::NowTurn(),
            {unitKey, FieldArea::GetGridPosFromAllocatePos(character->GetObject()->Position(), owner),
             NormalGameAIDataRecorder::EAllocateCardAction::Allocate});
    }
    UserQuestData& quests = side->userQuestData;
    const EUnitType unitType = GlobalGameData::GetUnitType(unitKey);
    if (unitType == EUnitType::Character) ++quests.UsedUnitCardsCount;
    if (unitType == EUnitType::Building) ++quests.UsedBuildingCardsCount;
    // Quests count by the card's whole cost, not by the tenths that were charged.
    quests.IncreaseCardsCountByCost(cost, 1);
    quests.IncreaseCardsCountByCardNo(unitKey);
    // Comes last, so each refusal above has returned with the card still in its slot.
    deck->UseCard(handIdx, false);
}

// Puts a spell from the hand on one of the side's two stones. The cast itself comes later, through
// CmdUseSpell.
void Player::CmdAllocateSpell(const std::string& spellKey, ESpellStonePosition pos, int32_t handIdx) {
    if (!IsBound() || handIdx < 0 || handIdx >= kHandSlots) return;
    if (GameTurnBase::CurrentState() != EStateType::Allocateable || !IsStonePosition(pos)) return;
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType);
    const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(fieldType);
    Ref<SpellStone> stone;
    // The stone must be free: one that still holds a spell refuses a second, and neither the cost
    // nor the card is taken.
    if (!side || !deck || !SpellStone::TryGetSpellStone(fieldType, pos, stone) || !stone->isAllocatable()) return;
    const HandCardData& card = deck->PeekHandCard(handIdx);
    if (card.cardKey != spellKey || !GlobalGameData::IsSpellCard(spellKey)) return;
    // Copied out of the card, because UseCard runs before SetSpell needs the level and `card` may
    // refer into the hand that it changes.
    const int level = card.level;
    const std::shared_ptr<const SpellData> data = StorageMaster::TryGetSpellData(spellKey, level);
    if (!data) return;
    if (side->HaveCost() < data->cost * 10) return;
    const float area = data->MainRange();
    side->SetHaveCost(side->HaveCost() - data->cost * 10);
    deck->UseCard(handIdx, false);
    stone->SetSpell(spellKey, level, area);
    if (GameManagerBase* root = RecordingRoot()) {
        root->ingameRecordData.RecordAllocateSpell(GameTurnBase::NowTurn(), fieldType, spellKey, pos);
    }
    // Must follow SetSpell: the key recorded here is read back from the stone, not from the
    // request.
    if (NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData()) {
        const Vec2 stonePos = SpellStone::GetGridPosFromAllocatePos(stone->position.Get());
        recorder->AddAllocatedCardData(
            stone->ownerField.Get(), GameTurnBase::NowTurn(),
            {stone->spellKey.Get(), stonePos.x, stonePos.y, NormalGameAIDataRecorder::EAllocateCardAction::Allocate});
    }
    // Ends the placing on the owner's client, which then works out its income for the turn again.
    CallRpcAllocateEnd();
}

// Moves a character that already stands on the field during the standby. It costs nothing and
// leaves the hand alone.
void Player::CmdAllocatedCharacterRelocate(uint32_t characterNetIdValue, const SyncPos& position) {
    if (!IsBound() || GameTurnBase::CurrentState() != EStateType::Allocateable) return;
    // The id is compared just with units that may be moved: the side's own, active, alive, in
    // standby, and neither buildings nor spell stones. An id of another unit therefore matches
    // nothing.
    for (const Ref<Character> character : Unit::GetAllCharacters()) {
        if (!character || !character->isActive || character->isDie || !character->IsStandbyPosState() ||
            character->ownerFieldType != fieldType.Get() || character->IsSpellStone || character->IsBuilding) {
            continue;
        }
        if (character->NetId() != characterNetIdValue) continue;
        const Vec3 ground{position.x, 0, position.z};
        if (std::isfinite(position.x) && std::isfinite(position.z) && FieldArea::IsOnOwnGrid(fieldType, ground) &&
            AllocateHelper::CheckAllocateable(ground)) {
            character->originPos = ground;
        }
        // Runs for a refused position too: `originPos` is then unchanged, so the unit goes back to
        // where it stood.
        character->WarpToOriginPosWithFxType(EWarpFxType::LocationFx);
        return;
    }
}

void Player::CmdStandbyEnd() {
    if (!IsBound()) return;
    if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType)) side->SetStandbyEnd(true);
}

// RpcReconnectEnd sends true through this as well, because a client that joins again closes the
// intro itself.
void Player::CmdSendEndSign(bool isEnd) {
    if (!IsBound()) return;
    if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType)) side->SetIntroEnd(isEnd);
}

// Limits emoticons to a burst per window. Each accepted send adds seconds to the window, passing
// time drains it, and the count starts anew once the window is nearly empty. If a burst were 3
// sends of 2 seconds each, three quick sends would fill 6 seconds, and a fourth would be refused
// until they had drained to the slack.
bool Player::TakeEmoticonFromWindow() {
    const double now = Clock::Now();
    // The exchange stores the new check time and yields the old one, so each stretch of time is
    // drained once.
    emoticonWindowSeconds -= static_cast<float>(now - std::exchange(emoticonWindowCheckedAt, now));
    if (emoticonWindowSeconds <= kEmoticonWindowSlackSeconds) {
        // Without this floor a long pause would leave the window far below zero, and the count
        // would be reset on each send until the window had climbed back.
        emoticonWindowSeconds = std::max(emoticonWindowSeconds, 0.0f);
        emoticonsInWindow = 0;
    }
    // A refused send adds no seconds, so repeated presses do not lengthen the wait.
    if (emoticonsInWindow >= InGameUI_EmoticonDeck::kSendsInABurst) return false;
    emoticonWindowSeconds += InGameUI_EmoticonDeck::kWindowSecondsPerSend;
    ++emoticonsInWindow;
    return true;
}

void Player::CmdShowEmoticon(const std::string& emoticonId) {
    if (!IsBound()) return;
    // The picker sends no more than its window lets through; the rest would only fill the record and the clients.
    if (!TakeEmoticonFromWindow()) return;
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType);
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance())
        root->onShowEmoticon.Raise(fieldType, emoticonId);
    if (!side) return;
    // The id comes from the client, so just an emoticon that the side has is recorded and shown.
    if (!side->ContainEmoticon(emoticonId)) {
        Log::Error("{0} : {1}, Emoticon({2}) is not found.", "Player", "CmdShowEmoticon",
                   MatchLimits::Logged(emoticonId));
        return;
    }
    if (GameManagerBase* root = RecordingRoot()) {
        root->ingameRecordData.RecordUseEmoticon(GameTurnBase::time(), fieldType, emoticonId,
                                                 MatchLimits::Current().recordedEmoticons);
    }
    side->CallRpcShowEmoticon(emoticonId);
}

// Casts the spell that a stone holds. The cost was paid when the spell was placed, so none is
// taken here.
void Player::CmdUseSpell(const std::string& spellKey, ESpellStonePosition stonePos, Vec3 target) {
    // As the caster takes it: in a battle, on the field.
    if (!IsBound() || !IsStonePosition(stonePos) || !IsFinite(target)) return;
    if (!GameTurnBase::IsBattleTurn() || !FieldArea::IsOnField(target)) return;
    Ref<SpellStone> stone;
    // The stone must hold a spell, and the same one that the client names; after a cast, a late
    // second press finds no match.
    if (!SpellStone::TryGetSpellStone(fieldType, stonePos, stone) || stone->isAllocatable() ||
        stone->spellKey.Get() != spellKey) {
        return;
    }
    // Comes before Use, while the stone still has the level of the spell being cast.
    NetworkSpawner::SpawnSpell(fieldType, spellKey, stone->level, target, stonePos);
    stone->Use();
    if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType)) {
        // Spells count for quests when they are cast, unlike characters and buildings, which count
        // when they are placed.
        ++side->userQuestData.UsedSpellCardsCount;
        side->userQuestData.IncreaseCardsCountByCardNo(spellKey);
    }
}

void Player::CmdResetHandCards() {
    // Only while placing, as the placements: a hand redealt in a battle would be chosen after seeing how it goes.
    if (!IsBound() || GameTurnBase::CurrentState() != EStateType::Allocateable) return;
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType);
    const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(fieldType);
    if (!side || !deck) return;
    // Either reason refuses the redeal before anything is taken: 9 tenths are too few, 10 leave 0.
    // The client works out by itself which message to show.
    if (side->HaveCost() < kRerollCost || deck->DeckCardsCount() < 1) {
        CallRpcResetHandCardFailure();
        return;
    }
    side->SetHaveCost(side->HaveCost() - kRerollCost);
    deck->ResetHandCards();
}

void Player::CmdSurrender() {
    if (!IsBound()) return;
    // The flag shows from a turn on, but in the tutorial.
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    // Either sign is enough: the match type or the kind of the match root.
    const bool isTutorial = root && (root->MatchType() == EMatchType::TUTORIAL ||
                                     root->ManagerType() == EGameManagerType::InGameManager_Tutorial);
    if (!isTutorial && GameTurnBase::NowTurn() < NetworkGameTurnNotifier::kSurrenderFromTurn) return;
    if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType)) side->Surrender();
}

// Sends a returning client the state it has missed: hand, costs, nexuses, turn, countdown, boss
// share and spell buttons, then the end call, then the units.
void Player::CmdReconnect() {
    // Its answer goes to every client, so each connection that joins again gets it once.
    if (!IsBound()) return;
    const Ref<NetConnection> owner = OwnerConnection();
    const int ownerId = owner ? owner->Id() : kNoConnection;
    // Stores the asking connection and compares it with the one before. Connection 7 is answered
    // on its first request and ignored on its second; if the player comes back as connection 9, it
    // is answered again.
    if (std::exchange(reconnectAnsweredFor, ownerId) == ownerId) return;
    if (const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(fieldType)) deck->NotifyHandCards();
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) {
        // Goes over both sides' fields, because the returning client shows the opponent's cost and
        // nexus too.
        for (const Ref<PlayerField> field : map->PlayerFields()) {
            if (!field) continue;
            if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(field->type)) side->CallRpcUpdateHaveCostUi();
            RefreshNexusHp(field->type);
        }
    }
    if (const Ref<NetworkGameTurnNotifier> notifier = GameTurnBase::Notifier()) notifier->CallRpcUpdateNowTurn();
    // A client that comes back after the standby's opening call has missed the start of its countdown.
    if (const Ref<GameTurnBase> driver = GameTurnBase::Instance()) {
        // Empty when no standby countdown is running, and then no call is sent. Otherwise the full
        // length goes along with the rest, so that the client can resume partway.
        if (const std::optional<float> left = driver->StandbyTimeLeft()) {
            const Ref<GameSetting> setting = GameSetting::GetGameSetting();
            CallRpcStandbyTimeLeft(static_cast<float>(setting ? setting->AllocateTurnTimeLength : 0), *left);
        }
        // Has to go out before CallRpcReconnectEnd, as the end opens the bar that shows this
        // share.
        if (GameTurnBase::IsMonsterTurn() && driver->fallenBossNorthShare) {
            CallRpcFallenBossShare(*driver->fallenBossNorthShare);
        }
    }
    if (const auto stones = SpellStone::GetSpellStones(fieldType)) {
        for (const Ref<SpellStone>& stone : *stones) {
            if (stone) stone->SendSpellButton();
        }
    }
    CallRpcReconnectEnd();
    // A client learns a unit's hit points when the unit is placed and when they change; one that joins again has seen
    // neither, so each living unit's hit points go with its animation state.
    const std::vector<Ref<Unit>>& units = Unit::GetAllUnits();
    // Walks by index and reads the size on each pass, which stays valid should a call change the
    // list.
    for (size_t index = 0; index < units.size(); ++index) {
        Unit* unit = units[index].Get();
        if (!unit) continue;
        if (unit->isActive && !unit->isDie && unit->nowHp > 0) unit->CallRpcChangeNowHp(unit->nowHp, false);
        // Outside the test above, so inactive and dead units send their animation state as well.
        if (unit->unAnimator) unit->unAnimator->SyncAnimState();
    }
}

// Life

void Player::BindTo(PlayerInfo& side) {
    // Overwrites the side's id with this object's, so `id` must hold its final value before BindTo
    // is called.
    side.id = id.Get();
    fieldType = side.fieldType.Get();
    myField = side.Field();
    if (myField) myField->owner = Ref<Player>(this);
    // Lets each client repeat the binding on its own copy, in RpcSetPlayerField.
    CallRpcSetPlayerField(fieldType);
}

// Sets the object up once per process. The server finds the side it belongs to; a client that is
// not also the server reports ready, and asks for the missed state after a reconnect. Both then
// register it with the match root.
void Player::OnStart() {
    if (IsServer()) {
        const std::vector<Ref<PlayerInfo>> sides = PlayerInfo::GetPlayerInfos();
        Log::Info("Server Player Start Id({0}) Count({1})", id.Get(), sides.size());
        if (id.Get() == "AiPlayer") {
            playerType = EPlayerType::Player;
            if (const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH)) {
                BindTo(*south);
                south->SendPlayerData();
            } else {
                for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
                    const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
                    if (!info || !info->id.Get().empty()) continue;
                    BindTo(*info);
                    info->SendPlayerData();
                }
            }
            isClientReady = true;
            // No client will send CmdClientReady for the computer's player, so the server reports
            // it ready.
            ServerClientReady();
        } else {
            const AcceptPlayerNetworkConnection* record = nullptr;
            const Ref<GameLiftServerManager> fleet = GameLiftServerManager::Instance();
            if (const Ref<NetConnection> connection = OwnerConnection(); fleet && connection) {
                record = fleet->GetConnectedPlayerSessionData(*connection);
            }
            if (!record) Log::Info("Player : Start, AcceptPlayerNetowrkConnection is null reference.");
            bool matched = false;
            // Goes on after a match, since the other side's data has to be sent too.
            for (const FieldType each : {FieldType::NORTH, FieldType::SOUTH}) {
                const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(each);
                if (!side) continue;
                // An empty record id is ruled out first, because it would equal the id of a side
                // that has none yet.
                if (record && !record->id.empty() && side->id.Get() == record->id) {
                    matched = true;
                    id = record->id;
                    playerType = EPlayerType::Player;
                    BindTo(*side);
                    side->isConnected = true;
                    Log::Info("Owner Player RpcSetPlayerField({0}, {1})", NameOf(each), id.Get());
                    side->SendPlayerData();
                    Log::Info("Owner Player RpcSetPlayerData({0}, {1})", NameOf(each), id.Get());
                } else {
                    side->SendPlayerData();
                    Log::Info("Other Player RpcSetPlayerData({0}, {1})", NameOf(fieldType.Get()), id.Get());
                }
            }
            // A connection without a record, or with an id that neither side has, watches the
            // match.
            if (!matched) playerType = EPlayerType::Observer;
            if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType)) side->CallRpcUpdateHaveCostUi();
            RefreshNexusHp(fieldType);
            // A host is server and client at once and does not reach the client branch below, so
            // it is made ready here.
            if (IsClient()) ServerClientReady();
        }
    } else if (IsClient()) {
        if (IsOwnPlayer()) {
            const EInGameStart startType = UserInfo::Instance().inGameStartType;
            Log::Info("Client My Player Start Type({0})", NameOf(startType));
            CallCmdClientReady();
            if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType)) side->UpdateAllocateUnitCount();
            // Just a new game counts as a match start; a return to a running match must not count
            // twice.
            if (startType == EInGameStart::NewGame) {
                const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance();
                if (network && network->NetworkLayer) {
                    EventTrackingHelper::RecordTodayMatchStart(network->NetworkLayer->matchType());
                }
            } else if (startType == EInGameStart::Reconnect_NewStartApp ||
                       startType == EInGameStart::Reconnect_InGameSceneStay) {
                CallCmdReconnect();
            }
        } else {
            Log::Info("Client Other Player Start");
        }
    }
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->RegistPlayer(Ref<Player>(this));
}

void Player::OnFrame() {
    // The server pings the south side's player alone.
    if (!IsServer() || fieldType.Get() != FieldType::SOUTH) return;
    if (timer > 0) {
        timer -= Clock::Delta();
        return;
    }
    timer = kPingIntervalSeconds;
    // The stamp and the awaited number are set before the call, because the reply is measured
    // against both. An unanswered ping leaves `cnt` as it was, so the next one goes out under the
    // same number.
    preUtcTime = Clock::UtcNow();
    awaitedPing = cnt;
    CallRpcRTTChkC2S(cnt);
}

void Player::OnDestroy() {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->UnregistPlayer(*this);
}

// Client calls

Ref<InGameUI_CardDeck> Player::HandView() {
    // Null while the match UI or its bottom part is missing; the callers then skip the view but
    // still update the deck.
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    return ui && ui->BottomUI() ? ui->BottomUI()->CardDeckUi() : nullptr;
}

void Player::RpcRTTChkC2S(int32_t replyCnt) {
    if (!IsOwnPlayer()) return;
    const DateTime now = Clock::UtcNow();
    CallCmdRTTChkS2C(replyCnt, now.Minute(), now.Second(), now.Millisecond());
    Log::Info("#### RpcRTTChkC2S");
}

// Every client shows its unit buttons again; only the refused side hears why.
void Player::RpcCanLockCharacter(FieldType type) {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        if (root->allcateHelper) root->allcateHelper->ShowAllUnitBtns();
    }
    if (PlayerInfo::GetMyFieldType() == type) ForwardCanvasHelper::ShowMessageByTextNo("00172", 1);
}

void Player::RpcSetAllHandCard(const std::vector<HandCardData>& datas) {
    std::string keys;
    for (const HandCardData& data : datas) keys += (keys.empty() ? "" : ",") + data.cardKey;
    Log::Info("{0} : {1}, PlayerId({2}) CardKeys({3})", "Player", "RpcSetAllHandCard", id.Get(), keys);
    if (!IsOwnPlayer()) return;
    if (const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(fieldType)) {
        // Takes at most five cards into the deck. A shorter list leaves the remaining slots as
        // they were.
        for (int i = 0; i < static_cast<int>(datas.size()) && i < kHandSlots; ++i) deck->SetHandCard(i, datas[i]);
    }
    if (const Ref<InGameUI_CardDeck> hand = HandView()) hand->SetAllHandCard(datas);
}

void Player::RpcSetHandCard(int32_t handIdx, const HandCardData& handCardData) {
    Log::Info("{0} : {1}, PlayerId({2}) HandIdx({3}) CardKey({4}) Lv({5})", "Player", "RpcSetHandCard", id.Get(),
              handIdx, handCardData.cardKey, handCardData.level);
    if (!IsOwnPlayer() || handIdx < 0 || handIdx >= kHandSlots) return;
    if (const Ref<InGameUI_CardDeck> hand = HandView()) hand->SetHandCard(handIdx, handCardData);
    if (const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(fieldType)) deck->SetHandCard(handIdx, handCardData);
    if (const Ref<InputManager> input = InputManager::Instance()) {
        // The new card is the answer to a discard, so the input stops waiting for it; other input
        // states are left alone.
        if (input->State() == InputManager::EState::WAITING_FOR_DISCARD) input->ChangeState(InputManager::EState::NONE);
    }
}

void Player::RpcResetHandCardFailure() {
    if (PlayerInfo::GetMyFieldType() != fieldType.Get()) return;
    if (const Ref<InGameUI_CardDeck> hand = HandView()) hand->InitDeckState(true);
    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(fieldType);
    // The server does not say why it refused. An empty deck is tested first, so its message also
    // wins when the cost is short too.
    const bool isDeckEmpty = side && side->deckCardCount.Get() < 1;
    ForwardCanvasHelper::ShowMessageByTextNo(isDeckEmpty ? "00502" : "00143", 1);
}

// Runs on each client for both players' objects. The field's owner is set for either; the flags,
// the camera and the spawn rotation follow just the local player's side.
void Player::RpcSetPlayerField(FieldType type) {
    Log::Info("Player : RpcSetPlayerField , {0}, isLocalPlayer {1}", NameOf(type), IsOwnPlayer());
    if (const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch()) {
        myField = map->GetField(type);
        if (myField) myField->owner = Ref<Player>(this);
        // The local player's own side decides how both fields face: half a turn for north.
        if (IsOwnPlayer()) {
            for (const Ref<PlayerField>& field : map->PlayerFields()) {
                if (field) field->ClientUpdateFlagMat(type);
            }
        }
    }
    if (!IsOwnPlayer() || !myField) return;
    FieldArea::SetFieldAreaTransform(myField->GetObject(), myField->GridPos);
    const Ref<CameraScroll> camera = CameraScroll::Instance();
    if (camera) camera->InitCameraPostion(type);
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root) return;
    if (root->allcateHelper) root->allcateHelper->SetCharacterSpawnRotation(myField->FieldRot);
    if (camera && root->IncludedManagerType(EGameManagerType::InGameManager_Tutorial)) camera->ShowStandbyPhaseView(0);
}

// Sent after a spell is placed; clients that do not own this object ignore it.
void Player::RpcAllocateEnd() {
    if (!IsOwnPlayer()) return;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        if (root->allcateHelper) root->allcateHelper->AllocateEnd();
        root->ClientCalculateIncomeByTurn(GameTurnBase::NowTurn(), fieldType);
    }
}

void Player::RpcGameEnd(EGameResult result, EMatchType matchType) {
    if (!IsOwnPlayer()) return;
    Log::Info("{0} : {1}, Result({2}), MatchType({3})", "Player", "RpcGameEnd", NameOf(result), NameOf(matchType));
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->SetMatchType(matchType);
    if (myField) myField->gameResult = result;
    // The owner check above keeps this to one object per client, so the sequence does not start
    // twice.
    StartRoutine(GameEndSequence(result, matchType));
}

// Breaks the loser's nexus and then loads the result scene. From a battle that takes 2.5 seconds;
// from a standby the view moves to the battlefield first, for 4.5 seconds in all.
Routine Player::GameEndSequence(EGameResult result, EMatchType /*matchType*/) {
    const Ref<IngameMapGroup> map = IngameMapGroup::OfMatch();
    if (GameTurnBase::IsStandbyTurn()) {
        if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
            if (ui->BottomUI() && ui->BottomUI()->IsOpened()) ui->BottomUI()->Close();
        }
        if (map) map->GateWayOpen(0);
        if (const Ref<CameraScroll> camera = CameraScroll::Instance()) camera->ShowBattlePhaseView(0);
        co_await Seconds(kGameEndStandbySeconds);
    }
    // The result is seen from this player's side. A north player with WIN breaks south's nexus,
    // and one with LOSE breaks north's; a draw leaves both standing.
    FieldType losing = FieldType::NONE;
    if (result == EGameResult::WIN) losing = fieldType.Get() == FieldType::NORTH ? FieldType::SOUTH : FieldType::NORTH;
    if (result == EGameResult::LOSE) losing = fieldType.Get();
    if (losing != FieldType::NONE && map) {
        if (const Ref<Nexus> nexus = map->GetPortal(losing)) {
            nexus->DestroyReadyFx();
            // Started on the nexus and not awaited, so the wait below runs alongside the
            // destruction.
            nexus->StartRoutine(nexus->Destroy());
        }
    }
    co_await Seconds(kGameEndResultSeconds);
    // Loads on top of the match scene, which stays loaded.
    LoadSceneManager::LoadSceneAdditive("GameResult");
    Log::Info("{0} : {1}, the match has ended, Result({2}).", "Player", "GameEndSequence", NameOf(result));
}

void Player::RpcShowEmoticon(FieldType owner, const std::string& emoticonId) {
    // The panel is chosen by the side that this client plays, so the call shows the same whichever side's object it
    // reaches.
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        ui->ShowEmoticonUI(emoticonId, owner == PlayerInfo::GetMyFieldType());
    }
}

void Player::RpcReconnectEnd() {
    Log::Info("############ Rpc ReconnectEnd isLocalPlayer({0})", IsOwnPlayer());
    if (!IsOwnPlayer()) return;
    if (const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI()) intro->Close();
    NetworkSpawner::RegistNetworkObj();
    if (const Ref<NetworkGameTurnNotifier> notifier = GameTurnBase::Notifier()) notifier->OnClientReconnect();
    CallCmdSendEndSign(true);
}

// Has no owner check, so a client that never left also sets its countdown to the server's
// remaining time.
void Player::RpcStandbyTimeLeft(float time, float left) {
    if (const Ref<NetworkGameTurnNotifier> notifier = GameTurnBase::Notifier()) {
        notifier->ResumeStandbyCountdown(time, left);
    }
}

void Player::RpcFallenBossShare(float northShare) {
    // The reconnect's end opens the bar, which then shows this share.
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (ui && ui->BossHpBar()) ui->BossHpBar()->SetPerc(northShare);
}

// Lock window

bool Player::IsLockWindowOpen() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root) return false;
    const TurnData& last = root->LastChangedGameTurn();
    return last.turnState == EStateType::Allocateable && last.transitionType == EStateTransitionType::Begin;
}

REGISTER_COMPONENT(Player);

}  // namespace duelgate
