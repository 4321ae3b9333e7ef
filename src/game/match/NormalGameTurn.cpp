/*
 * Drives a match on the server as a state machine: a start wait, then standby phases alternating
 * with monster or battle phases, until the game ends. Phases run as coroutines that wait out fixed
 * delays, change units and nexuses, and tell clients of their progress through the turn notifier;
 * the transition conditions decide when to move on, and some of them also send a call or clear a
 * flag. Match data gathers in the game manager's record and in the two player infos. The end phase
 * fills these first, decides the result from them, has the backend confirm it where the match type
 * needs that, and then shows it and shuts the server down.
 */
#include "game/match/NormalGameTurn.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "game/backend/FriendMatchRecord.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/Crypto.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalGameData.h"
#include "game/lobby/data/GameRecordData.h"
#include "game/match/GameManagerBase.h"
#include "game/match/MatchDigest.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/BattleIntroUI.h"
#include "platform/log/Log.h"
#include "platform/replication/Replication.h"
#include "platform/text/Json.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

// The waits of the phases, in seconds.
constexpr float kStandbyCallToUnitsSeconds = 1.5f;
// Added to the wait above, this puts the standby timer 3 seconds after the standby call.
// OpenStandby uses the sum to announce the timer's start in advance, so another wait between the
// two steps must go into that sum as well.
constexpr float kUnitsToTimerSeconds = 1.5f;
// Spent, with the 3 seconds below, only when a side has no cards: 5.5 seconds in all, and they
// pass while the standby timer is already running.
constexpr float kNoCardCallDelaySeconds = 2.5f;
constexpr float kNoCardPenaltyDelaySeconds = 3;
constexpr float kMonsterCallToEntrySeconds = 3.6f;
constexpr float kMonsterEntryToBattleSeconds = 1.4f;
constexpr float kMonsterBattleStartToReleaseSeconds = 1;
// Shared out among the units to remove, not spent per unit: six units go 0.3 seconds apart, a
// single one after the full 1.8.
constexpr float kMonsterRemovalSeconds = 1.8f;
constexpr float kEmptyMonsterRemovalSeconds = 2;
constexpr float kPhaseAfterCallSeconds = 0.2f;
constexpr float kBattleCallSeconds = 2;
constexpr float kSuddenDeathCallSeconds = 4.5f;
constexpr float kBattleStartToReleaseSeconds = 0.5f;
constexpr float kBattleAfterSeconds = 0.5f;
// The field is scanned for a missing side about once a second instead of on each frame.
constexpr float kHasteCheckSeconds = 1;
constexpr float kHasteSeconds = 60;
constexpr float kUnitClearPauseSeconds = 1.2f;
constexpr float kUnitClearAfterSweepSeconds = 1;
constexpr float kServerStopCountdownSeconds = 10;

/// The sweep of the end: where the line starts and ends along the field, and the fraction of the way per second.
struct Sweep {
    // Both ends are positions along the field; `speed` is a fraction of the way, so the sweep
    // takes 1 / speed seconds whatever the distance.
    float start;
    float end;
    float speed;
};

// The line starts at one end for a north win and at the other for a south win, and covers 120
// units at 0.4 of the way per second, so 2.5 seconds. Any other value, as on a draw, runs from 91
// to 0 in 1 second.
Sweep SweepOf(FieldType winField) {
    if (winField == FieldType::NORTH) return {-60, 60, 0.4f};
    if (winField == FieldType::SOUTH) return {60, -60, 0.4f};
    return {91, 0, 1};
}

/// A penalty point off the side's nexus, as damage.
void TakeOneNexusHp(FieldType side) {
    // A side without a nexus loses nothing. No floor is applied here; EndGameBegin counts hit
    // points below 0 as 0 when it works out the damage.
    if (Nexus* nexus = NormalGameTurn::NexusOf(side)) nexus->SetNexusHp(nexus->NowHp() - 1, true);
}

/// Each side's nexus hit points at the start of the phase, into the match record.
void RecordPortalHps(GameManagerBase& root, int turn, EStateType state) {
    // A side whose nexus is not found gets no entry for the phase.
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        if (const Nexus* nexus = NormalGameTurn::NexusOf(side)) {
            root.ingameRecordData.RecordPortalHpAtStartOfTurnState(turn, side, state, nexus->NowHp());
        }
    }
}

Ref<GameManagerBase> Root() {
    return GameManagerBase::Instance();
}

/// What the server holds as a fighting phase ends, just before it tells the clients; they log the same line when the
/// call arrives.
void LogTurnEndDigest() {
    Log::Info("Turn({0}) end, {1}", GameTurnBase::NowTurn(), MatchDigest());
}

// `Begin` is raised when a phase's opening sequence has run through, not when the state is
// entered; `After` is raised before the call that tells clients the phase is over. Listeners get
// the turn number as it stands at that moment.
void RaiseTurnChanged(EStateType state, EStateTransitionType transition) {
    if (const Ref<GameManagerBase> root = Root()) root->OnChangedGameTurn(state, GameTurnBase::NowTurn(), transition);
}

NetworkGameTurnNotifier* TurnNotifier() {
    return GameTurnBase::Notifier().Get();
}

const GameSetting* Setting() {
    return GameSetting::GetGameSetting().Get();
}

}  // namespace

// Gives null while there is no map group and when the side has no nexus, so callers must check.
// The result is a plain pointer: look it up again after a wait rather than keeping it.
Nexus* NormalGameTurn::NexusOf(FieldType side) {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root || !root->ingameMapGroup) return nullptr;
    for (const Ref<Nexus> nexus : root->ingameMapGroup->Portals()) {
        if (nexus && nexus->ownerField == side) return nexus.Get();
    }
    return nullptr;
}

// Puts a tower on each spell stone found, up to two a side, at a level taken from the owner's rank
// score. A side without player data counts as score 0. StandbyPhaseBegin calls this on turn 1
// alone; a second call would put more towers on the same stones.
void NormalGameTurn::SpawnSpellStoneTowers() {
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
        const int rankScore = info && info->playerData ? info->playerData->currentSeasonRankScore : 0;
        const int level = GlobalGameData::GetLevelByRankScore(rankScore);
        for (const ESpellStonePosition pos : {ESpellStonePosition::Left, ESpellStonePosition::Right}) {
            const Ref<SpellStone> stone = SpellStone::GetSpellStone(side, pos);
            if (!stone) continue;
            const Ref<Character> tower = NetworkSpawner::SpawnCharacter(side, std::string(kSpellStoneTowerKey), level,
                                                                        stone->GetObject()->Position(),
                                                                        Quat{kNoRotation}, EPositionState::Standby);
            if (!tower) continue;
            tower->CallRpcSetProjSpawnTf(pos);
            // The tower's AI needs its stone, and the link can be made only here, where both are
            // at hand. A tower with another kind of AI is left without one.
            if (const auto ai = std::dynamic_pointer_cast<SpellStoneAI>(tower->BattleAI())) ai->spellStone = stone;
        }
    }
}

// Keep these turns in step with MonsterKeyOfTurn: a monster phase on a turn without a key there
// runs with no monster and logs an error.
bool NormalGameTurn::IsMonsterTurnNumber(int turn) {
    return turn == 1 || turn == 6 || turn == 11;
}

// An empty key means no monster for that turn. The views point to string literals, so they stay
// valid for as long as the program runs.
std::string_view NormalGameTurn::MonsterKeyOfTurn(int turn) {
    switch (turn) {
        case 1: return "M0005";
        case 6: return "M0006";
        case 11: return "M0007";
        default: return {};
    }
}

// The average of the two sides' card levels, rounded, and at least 1. Averages of 3 and 5 give
// level 4; 0.5 and 1 total 1.5, which is below 2, and give 1. A missing side comes in as 0, so 6
// against nobody gives 3.
int NormalGameTurn::MonsterLevel(float northAvgCardLv, float southAvgCardLv) {
    const float total = northAvgCardLv + southAvgCardLv;
    return total < 2 ? 1 : GlobalGameData::RoundToInt(total * 0.5);
}

// Once anyone has surrendered, hit points no longer count: with surrenders at 40 and 55 seconds,
// the side that held out until 55 wins even if its nexus is weaker. Otherwise the higher hit
// points win, 3 against 0 for example. Equal values are a draw, with `NONE` as the winning field.
NormalGameTurn::MatchResult NormalGameTurn::DecideResult(bool anySurrender, float northSurrenderTime,
                                                         float southSurrenderTime, int northHp, int southHp) {
    const auto byOrder = [](auto north, auto south) -> MatchResult {
        if (north > south) return {EGameResult::WIN, EGameResult::LOSE, FieldType::NORTH};
        if (north < south) return {EGameResult::LOSE, EGameResult::WIN, FieldType::SOUTH};
        return {EGameResult::DRAW, EGameResult::DRAW, FieldType::NONE};
    };
    // The later surrender, or the one that never came, wins.
    if (anySurrender) return byOrder(northSurrenderTime, southSurrenderTime);
    return byOrder(northHp, southHp);
}

// The graph

void NormalGameTurn::Initialize() {
    BuildGraph(true);
}

// Standby is the hub: both fighting phases return to it, and each of the three can lead to
// `EndGame`, which has no way out. With `clearsStandbyEndOnEntry` false, the standby-end flags are
// not cleared on entry, and the graph resets them only where StandbyIsOver lets a standby end.
void NormalGameTurn::BuildGraph(bool clearsStandbyEndOnEntry) {
    turnStateMachine = std::make_unique<StateMachine>(this, EStateType::Start);
    StateMachine& machine = *turnStateMachine;

    machine.AddBeginProcess(EStateType::Start, [this] { return StartBegin(); });
    // This count is what StartIsOver measures; without it the match would stay in `Start`.
    machine.AddIngProcess(EStateType::Start, [this] { turnTimer += Clock::Delta(); });
    machine.AddTransition(EStateType::Start, EStateType::Allocateable, [this] { return StartIsOver(); });

    if (clearsStandbyEndOnEntry) machine.AddBeginProcess(EStateType::Allocateable, [] { return ClearStandbyEnd(); });
    machine.AddBeginProcess(EStateType::Allocateable, [this] { return StandbyPhaseBegin(); });
    machine.AddAfterProcess(EStateType::Allocateable, [this] { return StandbyPhaseAfter(); });
    // The two ways into a fight ask the same question with opposite arguments, and StandbyIsOver
    // compares it with isMonsterTurn(), so at most one of them can pass on a given turn.
    machine.AddTransition(EStateType::Allocateable, EStateType::MonsterPhase, [this] { return StandbyIsOver(true); });
    machine.AddTransition(EStateType::Allocateable, EStateType::Battleable, [this] { return StandbyIsOver(false); });
    machine.AddTransition(EStateType::Allocateable, EStateType::EndGame, [] { return IsGameEnded(); });

    machine.AddBeginProcess(EStateType::MonsterPhase, [this] { return MonsterPhaseBegin(); });
    machine.AddAfterProcess(EStateType::MonsterPhase, [this] { return MonsterPhaseAfter(); });
    // The blow that ends the game can also end the phase, so both conditions may hold at once. The
    // end of the game is registered ahead of the return to standby, here and for the battle phase;
    // keep that order.
    machine.AddTransition(EStateType::MonsterPhase, EStateType::EndGame, [] { return IsGameEnded(); });
    machine.AddTransition(EStateType::MonsterPhase, EStateType::Allocateable,
                          [] { return PlayerInfo::IsMonsterTurnEnd(); });

    machine.AddBeginProcess(EStateType::Battleable, [this] { return BattlePhaseBegin(); });
    machine.AddIngProcess(EStateType::Battleable, [this] { BattlePhaseIng(); });
    machine.AddAfterProcess(EStateType::Battleable, [this] { return BattlePhaseAfter(); });
    machine.AddTransition(EStateType::Battleable, EStateType::EndGame, [] { return IsGameEnded(); });
    machine.AddTransition(EStateType::Battleable, EStateType::Allocateable, [] { return PlayerInfo::IsWaveEnd(); });

    machine.AddBeginProcess(EStateType::EndGame, [this] { return EndGameBegin(); });
}

// A condition with a side effect: as it lets the start pass, it also tells clients to close the
// intro. Asking it from anywhere but the transition would send that call again.
bool NormalGameTurn::StartIsOver() {
    if (turnTimer <= kStartSeconds) return false;
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcCloseBattleIntro();
    return true;
}

// Lets a standby end toward one kind of fight. The kind must match the turn, then either the time
// is nearly out or both sides have ended their standby, and last an optional hook may still hold
// the change back. Since it clears the flags when it passes, it must not be used as a mere query.
bool NormalGameTurn::StandbyIsOver(bool towardMonster) {
    if (isMonsterTurn() != towardMonster) return false;
    // Less than one second left counts as time up. With 12 seconds left both flags are needed; at
    // 0.9 the standby ends without them; at exactly 1 it still waits.
    if (RemainTurnTime() >= 1 && !PlayerInfo::IsBothStandbyEnd()) return false;
    const std::function<bool()>& hook =
        towardMonster ? onStandbyPhaseToMonsterPhaseCondition : onStandbyPhaseToBattlePhaseCondition;
    // The hook is asked only once the standby could end, and again on later checks for as long as
    // it answers false. An unset hook holds nothing back.
    if (hook && !hook()) return false;
    PlayerInfo::SetBothStandbyEnd(false);
    return true;
}

// Without a game manager the answer is false, so the machine does not enter `EndGame` on that
// account.
bool NormalGameTurn::IsGameEnded() {
    const Ref<GameManagerBase> root = Root();
    return root && root->IsGameEnd();
}

Routine NormalGameTurn::ClearStandbyEnd() {
    // A press that came after the last standby's time ran out must not end this one.
    PlayerInfo::SetBothStandbyEnd(false);
    co_return;
}

// Start

Routine NormalGameTurn::StartBegin() {
    co_await NextFrame();
}

Routine NormalGameTurn::IntroEndWait() {
    co_await While(&WaitForEndSync::KeepWaiting);
}

// A player info that is missing counts as finished, so that an absent side cannot hold up the
// match.
bool WaitForEndSync::IsBothEnd() {
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    return (!north || north->IsIntroEnd()) && (!south || south->IsIntroEnd());
}

void WaitForEndSync::SetIsBothEnd(bool isEnd) {
    for (const Ref<PlayerInfo> each : PlayerInfo::GetPlayerInfos()) {
        if (each) each->SetIntroEnd(isEnd);
    }
}

// Clears both flags as the wait ends, so the next wait starts fresh. Two waits running at the same
// time would disturb each other: the first to see the flags set clears them, and the second goes
// on waiting.
bool WaitForEndSync::KeepWaiting() {
    if (!IsBothEnd()) return true;
    SetIsBothEnd(false);
    return false;
}

// The client's counterpart looks at its own player alone, but reads and clears the same intro-end
// flag as WaitForEndSync. With no player info of its own there is nothing to wait for.
bool WaitForEndPlayerStandbyPhase::KeepWaiting() {
    const Ref<PlayerInfo> mine = PlayerInfo::GetMyPlayerInfoAtClient();
    if (mine && !mine->IsIntroEnd()) return true;
    if (mine) mine->SetIntroEnd(false);
    return false;
}

Routine NormalGameTurn::StartAfter() {
    co_await Seconds(0.1f);
}

// Standby

Routine NormalGameTurn::StandbyPhaseBegin() {
    // Read once, so that the log and the records below carry the number the phase opened with,
    // whatever happens during the waits.
    const int turn = NowTurn();
    Log::Info("## StandbyPhase {0} Begin ##", turn);
    co_await NextFrame();

    // Done before OpenStandby, so the towers already exist when Unit::AllUnitStandbyStart runs
    // there.
    if (turn == 1) SpawnSpellStoneTowers();

    co_await OpenStandby();

    // Taken before the empty-hand penalty, so the recorded hit points are those the side brought
    // into the turn.
    if (const Ref<GameManagerBase> root = Root(); root && root->IncludedManagerType(EGameManagerType::InGameManager)) {
        RecordPortalHps(*root, turn, EStateType::Allocateable);
    }

    for (const Ref<PlayerInfo> info : PlayerInfo::GetPlayerInfos()) {
        if (!info) continue;
        // Must come before the record: the cost and income noted there are the ones after this
        // turn's grant.
        info->GiveTurnResources();
        if (const Ref<GameManagerBase> root = Root();
            root && root->IncludedManagerType(EGameManagerType::InGameManager)) {
            root->ingameRecordData.RecordStandbyStart(turn, info->fieldType, info->HaveCost(), info->income);
        }
    }

    // Asked after the grant, so a hand counts as empty by what the side holds once the turn's
    // resources are given out.
    co_await PenaliseEmptyHands();

    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcStandbyPhaseBeginEnd();
    // Both unlocking passes are awaited one after the other, so the standby-start skills below act
    // on characters whose locks are settled. Starting the skills earlier would let them run in the
    // middle of the unlocking.
    co_await Character::AllUnlockCharacterStandbyStart(kUnlockRemovalDelaySeconds);
    co_await Character::AllFreeLockCharacterStandbyStart();
    Character::AllCharacterUseSkillAtStandbyStart();

    RaiseTurnChanged(EStateType::Allocateable, EStateTransitionType::Begin);
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcStandbyPhaseBeginEnd2();
}

// Opens the standby in two steps, the call to clients and then the units, and returns when the
// timer starts. Without game settings the clients are told a length of 0.
Routine NormalGameTurn::OpenStandby() {
    const GameSetting* setting = Setting();
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) {
        notifier->CallRpcStandbyPhaseBegin(static_cast<float>(setting ? setting->AllocateTurnTimeLength : 0));
    }
    // The moment at which the timer will start, known 3 seconds ahead: a call at 12:00:00 gives
    // 12:00:03. During those seconds `turnStartTime` is not yet set for this standby, so the time
    // left cannot be worked out from it. StandbyPhaseAfter clears the value.
    standbyTimerDue = Clock::UtcNow().AddSeconds(kStandbyCallToUnitsSeconds + kUnitsToTimerSeconds);
    co_await Seconds(kStandbyCallToUnitsSeconds);

    Unit::AllUnitStandbyStart();
    co_await Seconds(kUnitsToTimerSeconds);

    // The standby's time runs from here, so the grants, the penalty and the unlocking that follow
    // in StandbyPhaseBegin are taken out of it.
    turnStartTime = Clock::UtcNow();
    isTimeStart = true;
}

// Which sides are out of cards is settled before the waits, so a card gained during them does not
// cancel the penalty. When both sides hold cards it returns at once and the standby loses no time.
Routine NormalGameTurn::PenaliseEmptyHands() {
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    const bool northOut = north && north->isNotHaveAnyCards();
    const bool southOut = south && south->isNotHaveAnyCards();
    if (!northOut && !southOut) co_return;
    co_await Seconds(kNoCardCallDelaySeconds);
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) {
        // The arguments are the damage clients show for each side. They must agree with the single
        // point that TakeOneNexusHp takes after the next wait.
        notifier->CallRpcStandbyPhaseShowNocardUI(northOut ? 1 : 0, southOut ? 1 : 0);
    }
    co_await Seconds(kNoCardPenaltyDelaySeconds);
    if (northOut) TakeOneNexusHp(FieldType::NORTH);
    if (southOut) TakeOneNexusHp(FieldType::SOUTH);
}

// Notes the cards that are still locked on the field as the standby ends, with their grid position
// as counted for their own side. Towers, characters outside the standby position and cards the
// recorder does not take are passed over. It does nothing unless a recorder is active.
void NormalGameTurn::RecordLockedCharacters() {
    NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData();
    if (!recorder) return;
    using Action = NormalGameAIDataRecorder::AllocatedCardData;
    std::vector<Action> north;
    std::vector<Action> south;
    for (const Ref<Character> character : Unit::GetAllCharacters()) {
        if (!character || !character->IsStandbyPosState() || character->IsSpellStone || !character->isLocked.Get() ||
            !NormalGameAIDataRecorder::IsRecordableCard(character->unitKey)) {
            continue;
        }
        const FieldType side = character->ownerFieldType.Get();
        const Action lock(character->unitKey,
                          FieldArea::GetGridPosFromAllocatePos(character->GetObject()->Position(), side),
                          NormalGameAIDataRecorder::EAllocateCardAction::Lock);
        if (side == FieldType::NORTH) north.push_back(lock);
        if (side == FieldType::SOUTH) south.push_back(lock);
    }
    // Both sides are handed over even when a list is empty, so the turn is reported for a side
    // without locked cards too.
    recorder->AddAllocatedCardDatas(FieldType::NORTH, NowTurn(), north);
    recorder->AddAllocatedCardDatas(FieldType::SOUTH, NowTurn(), south);
}

// Runs later, from the network queue, hence the turn and the winner are passed in instead of being
// read here. A winner without recorded player data is only logged; the end data is set before that
// check.
void NormalGameTurn::RecordAiDataEnd(int turn, FieldType winField) {
    NormalGameAIDataRecorder* recorder = InGameManager::RecordingAiData();
    if (!recorder) return;
    recorder->SetEndGameData(turn, winField);
    if (!recorder->TryGetPlayerData(winField)) {
        Log::Info("{0} : EndGameBegin, Not regist player data for ai.(WindField : {1})", "NormalGameTurn",
                  NameOf(winField));
    }
}

Routine NormalGameTurn::StandbyPhaseAfter() {
    const int turn = NowTurn();
    Log::Info("## StandbyPhase {0} After ##", turn);
    co_await NextFrame();
    RaiseTurnChanged(EStateType::Allocateable, EStateTransitionType::After);

    const Ref<GameManagerBase> root = Root();
    // The locks are recorded before clients hear that the standby is over and before the fight can
    // change the field.
    if (root && root->IncludedManagerType(EGameManagerType::InGameManager) && root->IsPersonalMatch(false)) {
        RecordLockedCharacters();
    }
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcStandbyPhaseAfter();
    if (root) root->ServerApplyConfirmedIncomeByTurn(turn);
    // Takes the standby's clock down together with its announced start, so that neither still
    // describes a running standby during the fight.
    isTimeStart = false;
    standbyTimerDue.reset();
}

// The fighting phases

Routine NormalGameTurn::BattleStart() {
    // The units' AI is locked before they enter the battle, so none of them acts while the others
    // are still being started. A caller must follow up with BattleRelease, or the units would stay
    // locked.
    if (const Ref<GameManagerBase> root = Root()) root->LockUnitBattleAI();
    Unit::AllUnitBattleStart();
    const Ref<GameManagerBase> root = Root();
    if (!root || !root->ingameMapGroup) co_return;
    // This list and the records below are copies, because the loop waits between entries and the
    // originals may change in the meantime.
    const std::vector<Ref<PlayerField>> fields = root->ingameMapGroup->PlayerFields();
    for (const Ref<PlayerField> field : fields) {
        if (!field) continue;
        const std::vector<AlloctedCharacterInfo> records = field->GetAllocatedCharacters();
        for (const AlloctedCharacterInfo& record : records) {
            const Ref<Character> character = record.character;
            // Checked when the record's turn comes, as a character may have died or left during
            // the earlier delays. The delay is waited either way, which keeps the rhythm: with
            // delays of 0.2, 0.3 and 0.5 and the second character dead, the third still starts at
            // 0.5 seconds.
            const bool fights = character && character->isActive && !character->isDie &&
                                character->InCludedPosState(EPositionState::Battle);
            if (fights && record.onBattlePhase) record.onBattlePhase();
            co_await Seconds(record.delay);
        }
    }
}

void NormalGameTurn::BattleRelease() {
    // The other half of BattleStart: the AI is freed first, then the battle-start skills are used.
    if (const Ref<GameManagerBase> root = Root()) root->UnlockUnitBattleAI();
    Character::AllCharacterUseSkillAtBattleStart();
}

void NormalGameTurn::CloseIntroOnHost() {
    if (!Replication::IsHost()) return;
    if (const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI()) intro->Close();
}

// Prepares the monster before the announcement, brings it in 3.6 seconds after it, and frees the
// units' AI no earlier than 6 seconds after it: 3.6, 1.4 and 1, plus the delays inside
// BattleStart.
Routine NormalGameTurn::MonsterPhaseBegin() {
    const int turn = NowTurn();
    Log::Info("## MonsterPhase {0} Begin ##", turn);
    CloseIntroOnHost();
    // Drops what an earlier monster phase left, so that it cannot be taken for this one's.
    fallenBossNorthShare.reset();

    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    const float northLv = north ? north->avgCardLv : 0;
    const float southLv = south ? south->avgCardLv : 0;
    const int level = MonsterLevel(northLv, southLv);
    Log::Info("#### Total LV : {0} ({1} + {2}) >> {3} >> {4}", northLv + southLv, northLv, southLv,
              (northLv + southLv) * 0.5f, level);

    Ref<Monster> monster;
    if (const std::string_view key = MonsterKeyOfTurn(turn); !key.empty()) {
        monster = NetworkSpawner::ReadyMonster(FieldType::NONE, std::string(key), level);
    }
    const bool isMonsterReady = static_cast<bool>(monster);
    co_await NextFrame();

    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcMonsterBattlePhaseBegin();
    co_await Seconds(kMonsterCallToEntrySeconds);

    // A missing monster does not stop the phase: the error is logged, and the battle start and the
    // closing call go ahead, so clients are not left in a half-opened phase.
    if (!isMonsterReady) {
        Log::Error("{0} : MonsterPhaseBegin, Monster(Turn:{1}) is null reference.", "NormalGameTurn", turn);
    } else {
        monster->OffenceSpawn(Vec3(0), FromEuler({0, 180, 0}), nullptr);
    }
    if (const Ref<GameManagerBase> root = Root(); root && root->IncludedManagerType(EGameManagerType::InGameManager)) {
        // Filed under `Battleable`, as in the battle phase; the turn number tells the two apart.
        RecordPortalHps(*root, turn, EStateType::Battleable);
    }
    co_await Seconds(kMonsterEntryToBattleSeconds);

    co_await BattleStart();
    co_await Seconds(kMonsterBattleStartToReleaseSeconds);
    BattleRelease();

    RaiseTurnChanged(EStateType::MonsterPhase, EStateTransitionType::Begin);
    // The monster phase ends its opening with the same call as the battle phase; there is no
    // separate one for it.
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcBattlePhaseBeginEnd();
}

// Survivors of the monster fight are removed one at a time, spread over a fixed span, before
// clients are told that the phase is over. If the game has ended they stay, and the waits shrink
// to a single frame so that the result comes sooner.
Routine NormalGameTurn::MonsterPhaseAfter() {
    Log::Info("## MonsterPhase {0} After ##", NowTurn());
    Unit::AllUnitBattleEnd();
    const std::vector<Ref<Unit>> fighters = Unit::GetAllUnits([](const Unit& unit) {
        return unit.isActive && unit.IsBattlePosState() && !unit.IsSpellStone && !unit.IsBuilding;
    });
    if (IsGameEnded()) {
        co_await NextFrame();
    } else if (fighters.empty()) {
        co_await Seconds(kEmptyMonsterRemovalSeconds);
    } else {
        // The empty list has been dealt with above, so this does not divide by 0.
        const float step = kMonsterRemovalSeconds / static_cast<float>(fighters.size());
        for (const Ref<Unit>& fighter : fighters) {
            co_await Seconds(step);
            // Tested again because a unit may have gone during the waits since the list was made.
            if (fighter) fighter->OnDie(false, true);
        }
    }
    RaiseTurnChanged(EStateType::MonsterPhase, EStateTransitionType::After);
    if (!IsGameEnded()) co_await Seconds(kPhaseAfterCallSeconds);
    LogTurnEndDigest();
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcMonsterBattlePhaseAfter();
    Unit::ServerAllUnitsMonsterBattlePhaseEndProcess();
}

Routine NormalGameTurn::BattlePhaseBegin() {
    const int turn = NowTurn();
    Log::Info("## BattlePhase {0} Begin ##", turn);
    CloseIntroOnHost();
    co_await NextFrame();

    const GameSetting* setting = Setting();
    NetworkGameTurnNotifier* notifier = TurnNotifier();
    // Sudden death applies from its round onward, not just on it. With a SuddenDeathRound of 10,
    // turn 9 waits 2 seconds, while turns 10 and 11 each wait 4.5 and cost both sides a point.
    // Without settings there is no sudden death.
    if (!setting || turn < setting->SuddenDeathRound) {
        if (notifier) notifier->CallRpcBattlePhaseBegin();
        co_await Seconds(kBattleCallSeconds);
    } else {
        if (notifier) notifier->CallRpcBattlePhaseBeginOnSuddenDeath();
        co_await Seconds(kSuddenDeathCallSeconds);
        // The points come off after the announcement's wait and from both sides in the same step,
        // so neither side gains by the order.
        TakeOneNexusHp(FieldType::NORTH);
        TakeOneNexusHp(FieldType::SOUTH);
    }

    co_await BattleStart();
    co_await Seconds(kBattleStartToReleaseSeconds);
    if (const Ref<GameManagerBase> root = Root(); root && root->IncludedManagerType(EGameManagerType::InGameManager)) {
        // Recorded later than in the monster phase, so on a sudden death turn the figures already
        // include the lost point.
        RecordPortalHps(*root, turn, EStateType::Battleable);
    }
    co_await NextFrame();
    BattleRelease();

    RaiseTurnChanged(EStateType::Battleable, EStateTransitionType::Begin);
    // Looked up again, since the pointer taken at the top may be out of date after the waits in
    // between.
    if (NetworkGameTurnNotifier* notifierNow = TurnNotifier()) notifierNow->CallRpcBattlePhaseBeginEnd();
    // Arms the haste check for this battle. BattlePhaseIng sets the flag once it has sped the
    // field up and does nothing more until it is lowered here.
    if (const Ref<GameManagerBase> root = Root()) root->IsAppliedFastForward = false;
    noEnemyHasteCheckTimer = 0;
}

// Speeds up a battle in which at least one side has nobody left to fight, so the rest of the wave
// does not drag on. It applies once per battle; until then the field is looked at each time the
// timer has passed its limit.
void NormalGameTurn::BattlePhaseIng() {
    const Ref<GameManagerBase> root = Root();
    if (!root || root->IsAppliedFastForward) return;
    if (noEnemyHasteCheckTimer <= kHasteCheckSeconds) {
        noEnemyHasteCheckTimer += Clock::Delta();
        return;
    }
    noEnemyHasteCheckTimer = 0;
    bool northFights = false;
    bool southFights = false;
    for (const Ref<Unit>& unit : Unit::GetAllUnits()) {
        if (!unit || !unit->IsBattlePosState() || !unit->isActive || unit->isDie || unit->nowHp < 1) continue;
        // Towers do not count as fighters, so a side with nothing but towers left is treated as
        // empty.
        if (unit->IsSpellStone) continue;
        northFights = northFights || unit->ownerFieldType == FieldType::NORTH;
        southFights = southFights || unit->ownerFieldType == FieldType::SOUTH;
    }
    // Goes on when one side or both have no fighter.
    if (northFights && southFights) return;
    const float speed = root->IngameSetting().FastForwardSpeed;
    // Walked by index: a status effect's start may append units.
    auto& units = Unit::GetAllUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        // Held as a copy, not a reference: an appended unit can make the list move its storage,
        // and a reference into it would then dangle.
        const Ref<Unit> unit = units[i];
        if (!unit || !unit->IsBattlePosState() || !unit->isActive || unit->isDie || unit->nowHp <= 0) continue;
        if (!unit->unitStateCon) continue;
        // Goes to the units in battle on both sides and, unlike the count above, to towers as
        // well. Units without a state controller have been skipped.
        unit->unitStateCon->ApplyStatusEffect("NoEnemy", EUnitStatusEffectState::NoEnemyHaste,
                                              EUnitStatusEffectApplyType::Percent, kHasteSeconds, speed, true, "", "");
    }
    root->IsAppliedFastForward = true;
}

Routine NormalGameTurn::BattlePhaseAfter() {
    Log::Info("## BattlePhase {0} After ##", NowTurn());
    // Once the game is over the pauses for clients are dropped, apart from one frame. The question
    // is asked again below because the wait may have changed the answer.
    if (!IsGameEnded()) {
        co_await Seconds(kBattleAfterSeconds);
    } else {
        co_await NextFrame();
    }
    RaiseTurnChanged(EStateType::Battleable, EStateTransitionType::After);
    if (!IsGameEnded()) co_await Seconds(kPhaseAfterCallSeconds);
    LogTurnEndDigest();
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcBattlePhaseAfter();
    Unit::ServerAllUnitsBattlePhaseEndProcess();
}

// The end of the game

Routine NormalGameTurn::EndGameBegin() {
    // The order matters here: quest data, result and match record are filled first, because the
    // settlement reads them; the settlement comes before the result is shown; the queue that ends
    // the server process comes last.
    const int turn = NowTurn();
    Log::Info("## EndGame {0} Begin ##", turn);
    Unit::StopAllUnit();
    // Lowered here and raised by the last entry that QueueEndOfMatch puts in the network queue for
    // ranked and friend matches.
    EndServerProcess = false;

    const Ref<GameManagerBase> root = Root();
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    const EMatchType matchType = root ? root->MatchType() : EMatchType::NONE;
    for (const Ref<PlayerInfo> info : {north, south}) {
        if (info) info->userQuestData.MatchType = matchType;
    }

    // What each side took from the other's nexus: the start hit points of its rank, less what is left above 0.
    const auto nexusHpOf = [](FieldType side) {
        // A nexus that cannot be found counts as 0 hit points, which credits the other side with
        // its full starting value.
        const Nexus* nexus = NexusOf(side);
        return nexus ? nexus->NowHp() : 0;
    };
    const auto startHpOf = [&](const Ref<PlayerInfo>& info) {
        const GameSetting* setting = Setting();
        const int rankScore = info && info->playerData ? info->playerData->currentSeasonRankScore : 0;
        return setting ? GlobalGameData::Ingame::GetPortalHpByRankScore(*setting, rankScore) : 0;
    };
    const int northHp = nexusHpOf(FieldType::NORTH);
    const int southHp = nexusHpOf(FieldType::SOUTH);
    // If south's rank starts it with 20 hit points and 12 are left, north took 8. If it ended at
    // -3, the floor of 0 makes it 20, so the overkill is not counted.
    const int northGive = startHpOf(south) - std::max(0, southHp);
    const int southGive = startHpOf(north) - std::max(0, northHp);
    if (north) north->userQuestData.TotalDamageToPortal = northGive;
    if (south) south->userQuestData.TotalDamageToPortal = southGive;

    const bool anySurrender = (north && north->IsSurrender()) || (south && south->IsSurrender());
    // A missing player is passed as never having surrendered, so when the other side gives up, the
    // absent one wins.
    const MatchResult result =
        DecideResult(anySurrender, north ? north->SurrenderTime() : PlayerInfo::kNeverSurrendered,
                     south ? south->SurrenderTime() : PlayerInfo::kNeverSurrendered, northHp, southHp);
    if (north) north->userQuestData.GameResult = result.north;
    if (south) south->userQuestData.GameResult = result.south;
    // The field keeps its own copy of the result because the game-end call further down reads it
    // from there.
    for (const auto& [info, sideResult] : {std::pair{north, result.north}, std::pair{south, result.south}}) {
        if (PlayerField* field = info ? info->Field().Get() : nullptr) field->gameResult = sideResult;
    }
    if (root && root->IncludedManagerType(EGameManagerType::InGameManager)) {
        // Has to happen before ConfirmRewards, which sends this record along for a friend match.
        RecordEndGame(root->ingameRecordData, result.winField, northGive, southGive, turn);
    }
    co_await NextFrame();

    // A result is shown only once the backend has recorded it, for both sides at once.
    if (ConfirmsRewards(matchType)) {
        // A routine hands back no value, so the outcome comes through this shared flag. It starts
        // as false and stays so if the settlement runs out of time.
        const auto isSettled = std::make_shared<bool>(false);
        co_await ConfirmRewards(matchType, turn, isSettled);
        if (!*isSettled) {
            Log::Warning("{0} : EndGameBegin, the backend has not recorded the settlement, so no result is shown.",
                         "NormalGameTurn");
            if (GameNetworkManagerBase::isServer()) {
                if (const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance()) {
                    network->StopNetServer();
                }
            }
            // Leaves before the result call, the sweep and the end-of-match queue. None of them
            // runs for an unsettled match, and a server has just been told to stop.
            co_return;
        }
    }

    for (const Ref<PlayerInfo> info : {north, south}) {
        const PlayerField* field = info ? info->Field().Get() : nullptr;
        if (Player* owner = field ? field->owner.Get() : nullptr) owner->CallRpcGameEnd(field->gameResult, matchType);
    }
    // Started without being awaited, so the queue below is filled while the field is still being
    // swept.
    StartRoutine(UnitClear(result.winField));

    // Copied as strings now, since the queued work may run after the player infos are gone.
    const std::string northId = north ? north->id.Get() : std::string();
    const std::string southId = south ? south->id.Get() : std::string();
    QueueEndOfMatch(matchType, turn, result.winField, northId, southId);
}

void NormalGameTurn::QueueEndOfMatch(EMatchType matchType, int turn, FieldType winField, const std::string& northId,
                                     const std::string& southId) {
    // Holds its ids by value and looks the hub and requester up when it runs, because it is called
    // from the queue after this function has returned. Without either of them the removal is
    // skipped.
    const auto removeMatchingInfos = [northId, southId] {
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        if (!hub) return;
        const Ref<NodeJSRestfulManager> requester = hub->CommonRequester();
        if (!requester) return;
        requester->Ingame_RemoveMatchingInfo(northId, true);
        requester->Ingame_RemoveMatchingInfo(southId, true);
    };
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // A friend match's records went before its result.
    if (matchType == EMatchType::PERSONAL) QueueSettlement(matchType, turn);
    switch (matchType) {
        case EMatchType::PERSONAL:
            if (hub) {
                // Captures plain values and no `this`, so it goes in bare; the entry that raises
                // `EndServerProcess` writes to this object and is wrapped in WhileAlive.
                hub->EnqueueNA([removeMatchingInfos, turn, winField] {
                    RecordAiDataEnd(turn, winField);
                    removeMatchingInfos();
                });
                hub->EnqueueNA([] {});
                hub->EnqueueNA(WhileAlive(this, [this] { EndServerProcess = true; }));
                // Invoked once everything is queued, so that the settlement record, the data for
                // the AI and the removal stand ahead of the entry that ends the process.
                hub->InvokeNA();
            }
            break;
        case EMatchType::FRIENDSHIP:
            if (hub) {
                hub->EnqueueNA(WhileAlive(this, [this, removeMatchingInfos] {
                    removeMatchingInfos();
                    EndServerProcess = true;
                }));
                hub->InvokeNA();
            }
            break;
        default:
            Log::Error("{0} : EndGameBegin, MatcthType({1}) is not implemented.", "NormalGameTurn", NameOf(matchType));
    }
}

namespace {

/// The computer's side in a computer match.
constexpr std::string_view kComputerId = "AiPlayer";

// Sides with no id and the computer's side have no account to settle, so the backend is not asked
// about them.
bool IsPlayersSide(const Ref<PlayerInfo>& info) {
    return info && !info->id.Get().empty() && info->id.Get() != kComputerId;
}

/// A side's finished-match record; the rank change is the backend's to know.
GameRecordData RecordOf(EMatchType matchType, const PlayerInfo& side, const PlayerInfo* other) {
    // Seen from `side`: the damage it received is what the other side dealt, or 0 with no other
    // side. If north dealt 8 and south 5, north's record reads 8 given and 5 received, and south's
    // the reverse. EndGameBegin must have filled both quest data first.
    GameRecordData record;
    record.matchType = matchType;
    record.giveDamage = side.userQuestData.TotalDamageToPortal;
    record.recvDamage = other ? other->userQuestData.TotalDamageToPortal : 0;
    record.gameResult = side.userQuestData.GameResult;
    return record;
}

}  // namespace

// For other match types the result is shown without waiting for the backend.
bool NormalGameTurn::ConfirmsRewards(EMatchType matchType) const {
    return matchType == EMatchType::PERSONAL || matchType == EMatchType::PERSONAL_AI ||
           matchType == EMatchType::FRIENDSHIP;
}

namespace {

/// Pause between a failed settlement and the next question.
constexpr float kSettlementRetrySeconds = 1;

/// A settlement's answer that carries the reward records; a status word or anything else does not.
bool IsRewardList(const std::string& response) {
    // Text that does not decrypt is empty and is not parsed. An empty array still counts as
    // recorded: the match is settled, there is just nothing to hand out.
    const std::string plain = Crypto::Decrypt2(response);
    const std::optional<Json> rewards = plain.empty() ? std::nullopt : Json::TryParse(plain);
    return rewards && rewards->IsArray();
}

}  // namespace

// Asks the backend about each player's side, waits for the answers and repeats for the sides not
// yet recorded, until none is left or the time is up. Success is reported through `isSettled`,
// which is untouched on a timeout. With no side to ask about, it is settled at once.
Routine NormalGameTurn::ConfirmRewards(EMatchType matchType, int turn, std::shared_ptr<bool> isSettled) {
    struct Side {
        Ref<PlayerInfo> info;
        Ref<PlayerInfo> other;
        std::optional<std::string> answer;
        bool isAsking = false;
    };
    // Shared with the answer callbacks, so an answer that arrives after this routine has been
    // stopped still writes into live memory. The callbacks address a side by index, so the list
    // must not change once it is filled.
    const auto sides = std::make_shared<std::vector<Side>>();
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    for (const auto& [side, other] : {std::pair{north, south}, std::pair{south, north}}) {
        // The computer's side is not asked about, yet it stays available as `other`, so its card
        // level and damage still go into the player's request.
        if (IsPlayersSide(side)) sides->push_back({.info = side, .other = other});
    }
    const auto isAsking = [sides] {
        return std::ranges::any_of(*sides, [](const Side& side) { return side.isAsking; });
    };
    const auto isAnswered = [sides] {
        return std::ranges::all_of(*sides, [](const Side& side) { return side.answer.has_value(); });
    };
    // A friend match settles by the finished-match records of its two players, which the backend keeps only as a
    // pair; a ranked or computer match by the reward confirmation of each.
    const bool isFriendMatch = matchType == EMatchType::FRIENDSHIP;
    const auto isRecorded = [isFriendMatch](const std::string& response) {
        return isFriendMatch ? response == "SUCCEED" : IsRewardList(response);
    };
    // The limit is tested only after a round's answers are in, so a late round can still succeed:
    // with a limit of 30 seconds, a question sent at 29 and recorded at 31 settles the match.
    const double deadline = Clock::RealNow() + MatchLimits::Current().settlementSeconds;
    while (true) {
        // Looked up anew for each round, as a wait lies between rounds. While there is no
        // requester the round asks nothing, and the loop tries again until the deadline.
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        const Ref<NodeJSRestfulManager> requester = hub ? hub->CommonRequester() : nullptr;
        const Ref<GameManagerBase> root = Root();
        const IngameRecordData noRecord;
        const IngameRecordData& matchRecord =
            root && root->IncludedManagerType(EGameManagerType::InGameManager) ? root->ingameRecordData : noRecord;
        for (size_t index = 0; requester && index < sides->size(); ++index) {
            Side& side = (*sides)[index];
            // A side that has been recorded is left out of later rounds, so one side's failure
            // does not send the other's settlement twice.
            if (side.answer) continue;
            // Must be set before the request goes out. If the answer came back within the call,
            // setting it afterwards would undo the callback's reset and the wait below would not
            // end.
            side.isAsking = true;
            const auto answered = [sides, index, isRecorded](const std::string& response) {
                Side& asked = (*sides)[index];
                asked.isAsking = false;
                if (isRecorded(response)) {
                    asked.answer = response;
                } else {
                    Log::Warning("{0} : {1}, the settlement of {2} was not recorded: {3}", "NormalGameTurn",
                                 "ConfirmRewards", asked.info->id.Get(), MatchLimits::Logged(response));
                }
            };
            // Not counted: a failure must not hold the hub's queue, and the question goes again.
            if (isFriendMatch) {
                const std::string otherId = side.other ? side.other->id.Get() : std::string();
                SendFriendGameRecordData(*requester, side.info->id.Get(), otherId,
                                         RecordOf(matchType, *side.info, side.other ? side.other.Get() : nullptr),
                                         matchRecord, answered);
                continue;
            }
            // Without player data the request goes out with default values instead of being
            // dropped. Average card levels are rounded to the nearest whole number, halves upward:
            // 3.4 is sent as 3 and 4.5 as 5.
            const IngameUserInfoData profile = side.info->playerData ? *side.info->playerData : IngameUserInfoData();
            requester->Ingame_ConfirmRewardData_New(
                side.info->id.Get(), profile.currentSeasonRankScore,
                static_cast<int>(std::lround(side.info->avgCardLv)), profile.winningStreak,
                side.other ? static_cast<int>(std::lround(side.other->avgCardLv)) : 0, turn, matchType,
                side.info->userQuestData.GameResult, answered, false);
        }
        co_await While(isAsking);
        if (isAnswered()) break;
        if (Clock::RealNow() >= deadline) co_return;
        co_await RealSeconds(kSettlementRetrySeconds);
    }
    // A friend match's answer is a bare status word and carries no rewards. For the others, the
    // loop has ended only with an answer present for each side, so it can be read without a check.
    if (!isFriendMatch) {
        for (const Side& side : *sides) OnConfirmRewardData_PersonalMatch(*side.answer, side.info->fieldType.Get());
    }
    *isSettled = true;
}

// Queues the finished-match records of the players' sides. Players, match record and requester are
// looked up when the entry runs, not when it is queued, and without a requester nothing is sent.
void NormalGameTurn::QueueSettlement(EMatchType matchType, int /*turn*/) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    hub->EnqueueNA(WhileAlive(this, [matchType] {
        const Ref<NetworkManager> current = NetworkManager::Instance();
        const Ref<NodeJSRestfulManager> requester = current ? current->CommonRequester() : nullptr;
        if (!requester) return;
        const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
        const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
        const Ref<GameManagerBase> root = Root();
        const IngameRecordData noRecord;
        const IngameRecordData& matchRecord =
            root && root->IncludedManagerType(EGameManagerType::InGameManager) ? root->ingameRecordData : noRecord;
        for (const auto& [side, other] : {std::pair{north, south}, std::pair{south, north}}) {
            if (!IsPlayersSide(side)) continue;
            const std::string otherId = other ? other->id.Get() : std::string(kComputerId);
            const GameRecordData record = RecordOf(matchType, *side, other ? other.Get() : nullptr);
            requester->Ingame_SendGameRecordData(side->id.Get(), otherId, record, matchRecord, true);
        }
    }));
}

// The record takes the winner's damage first and the loser's second. For a south win with 5 dealt
// by north and 20 by south, it gets 20, then 5. A draw goes in with north's figure first.
void NormalGameTurn::RecordEndGame(IngameRecordData& record, FieldType winField, int northGive, int southGive,
                                   int turn) {
    const bool southWon = winField == FieldType::SOUTH;
    record.RecordEndGameData(winField, southWon ? southGive : northGive, southWon ? northGive : southGive, turn);
}

// Plays the closing sweep and then stops the network. After a win this takes about 14.7 seconds,
// 1.2 + 2.5 + 1 + 10, and after a draw about 13.2, which leaves clients time to take in the result
// before the connection ends.
Routine NormalGameTurn::UnitClear(FieldType winField) {
    const Sweep sweep = SweepOf(winField);
    float progress = 0;
    co_await Seconds(kUnitClearPauseSeconds);
    while (progress <= 1) {
        progress += Clock::Delta() * sweep.speed;
        // Capped at 1, so the last step lands exactly on the end of the line: after a north win,
        // progress 0.4 gives -12, and an overshoot to 1.02 still gives 60.
        Unit::EndGameAfterUnitClear(winField, sweep.start + (sweep.end - sweep.start) * std::min(progress, 1.0f));
        co_await NextFrame();
    }
    co_await Seconds(kUnitClearAfterSweepSeconds);
    float countdown = kServerStopCountdownSeconds;
    while (countdown > 0) {
        countdown -= Clock::Delta();
        co_await NextFrame();
    }
    if (const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance()) {
        if (GameNetworkManagerBase::isHost()) {
            network->StopNetHost();
        } else if (GameNetworkManagerBase::isServer()) {
            network->StopNetServer();
        }
    }
}

void NormalGameTurn::OnConfirmRewardData_PersonalMatch_North(const std::string& response) {
    OnConfirmRewardData_PersonalMatch(response, FieldType::NORTH);
}

void NormalGameTurn::OnConfirmRewardData_PersonalMatch_South(const std::string& response) {
    OnConfirmRewardData_PersonalMatch(response, FieldType::SOUTH);
}

// Turns a reward answer into data on the player's info; an answer that cannot be used leaves that
// info as it was. ConfirmRewards passes in only answers it has already recognised as lists, so the
// early checks matter for the north and south entry points.
void NormalGameTurn::OnConfirmRewardData_PersonalMatch(const std::string& response, FieldType ownerField) {
    // These status words are plain text, so they are sorted out before any decryption.
    if (response == "ERR_DB" || response == "ERR_NO_RESPONSE" || response == "ERR_INVALID_TOKEN" ||
        response == "ERR_MISMATCH_KEY") {
        return;
    }
    const std::string plain = Crypto::Decrypt2(response);
    if (plain.empty()) return;
    std::vector<CS_Reward::RewardData> rewards;
    try {
        // An array whose entries do not fit the reward type passes IsRewardList and throws here.
        // That is logged, and the match still counts as settled, but the player gets no reward
        // data.
        rewards = Json::Parse(plain).As<std::vector<CS_Reward::RewardData>>();
    } catch (const std::exception& error) {
        Log::Error("{0}", error.what());
        return;
    }
    if (rewards.empty()) return;
    for (const CS_Reward::RewardData& reward : rewards) {
        Log::Info("Type({0}), Contents({1})", NameOf(reward.type), reward.contents);
    }
    if (const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(ownerField)) {
        // In the settlement path this happens before the game-end call goes out, so the rewards
        // are already set on the player's info by then.
        info->SyncSetRewardDatas(rewards);
    } else {
        Log::Error("{0} : {1}, PlayerInfo({2}) is not found.", "NormalGameTurn", "OnConfirmRewardData_PersonalMatch",
                   NameOf(ownerField));
    }
}

REGISTER_COMPONENT(NormalGameTurn);

}  // namespace duelgate
