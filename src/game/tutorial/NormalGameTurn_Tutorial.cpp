/*
 * Runs the turns of the scripted tutorial match. At the start it weakens south's nexus, changes
 * two shared storage rows and then sets up a fixed board, in that order; the rows' old values are
 * kept and put back when the object is destroyed. A standby ends when both sides' standby-ended
 * flags are set, and turn 12's standby adds a lesson about unlocked units that stops the game
 * clock while its windows are shown. At the end the result is decided, the tutorial flag is
 * reported, and after that the clients are told.
 */
#include "game/tutorial/NormalGameTurn_Tutorial.h"

#include <limits>
#include <string_view>

#include "game/app/EventTrackingHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/GameManagerBase.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/net/NetworkManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/UIManager_InGame_Tutorial.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/UiRect.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

constexpr std::string_view kType = "NormalGameTurn_Tutorial";

// The script's numbers.
constexpr int kPresetLevel = 11;
// The guided play of battle 12 takes about 9 of these, battles 12 and 13 together about 21: the match lasts into
// battle 13, and the player wins there.
constexpr int kSouthNexusHp = 15;
// Tuned in its level 1 row, whereas the spell below is tuned in the row for the preset level.
constexpr std::string_view kTunedMonster = "M0007";
constexpr std::string_view kTunedSpell = "S0001";
constexpr int kTunedSpellPowerBonus = 1500;
// North's two preset units with this key, at (5, 5) and (7, 5), start unlocked, which is what
// makes them the lesson's candidates.
constexpr std::string_view kRemovedUnitKey = "C0016";
constexpr int kUnlockLessonTurn = 12;
// In this turn's standby neither the unlock step nor the free-lock step runs, so the standby
// leaves the characters' locks alone.
constexpr int kNoRemovalTurn = 11;

// The wait between the removals of the unlock lesson, in seconds.
constexpr float kRemovalStepSeconds = 0.1f;

// The unlock lesson: the wait after the removal, and where its two windows stand.
constexpr float kLessonAfterRemovalSeconds = 0.4f;
constexpr float kLessonBetweenWindowsSeconds = 0.3f;
// An upper limit, so that the lesson goes on even if the panel does not come to rest.
constexpr float kLessonPanelLimitSeconds = 5;
constexpr Vec3 kLessonUnitWindowRaise{0, 1, 0};
constexpr Vec2 kLessonUnitWindow{200, 180};
constexpr Vec2 kLessonUnitMessageOffset{0, -250};
constexpr std::string_view kLessonUnitText = "00053";
constexpr Vec2 kLessonCostWindow{220, 170};
constexpr Vec2 kLessonCostMessageOffset{-100, -760};
constexpr std::string_view kLessonCostText = "00054";

// One unit of the opening board. The row {SOUTH, "C0003", 5, 3, true} puts a locked level 11 C0003
// on cell (5, 3) of south's grid.
struct PresetUnit {
    FieldType side;
    std::string_view key;
    // Grid cell on the unit's own side. The rows come in pairs mirrored about column 6: 5 with 7,
    // 3 with 9, 1 with 11.
    int x;
    int y;
    // Copied to the character's `isLocked`. The unlock lesson passes over locked characters, so
    // the two C0016 rows need false here.
    bool locked;
};

// In spawn order.
constexpr PresetUnit kPresetUnits[] = {
    {FieldType::SOUTH, "C0003", 5, 3, true},  {FieldType::SOUTH, "C0003", 7, 3, true},
    {FieldType::SOUTH, "C0003", 3, 5, false}, {FieldType::SOUTH, "C0003", 9, 5, false},
    {FieldType::SOUTH, "C0003", 5, 5, true},  {FieldType::SOUTH, "C0003", 7, 5, true},
    {FieldType::SOUTH, "C0005", 3, 1, true},  {FieldType::SOUTH, "C0005", 9, 1, true},
    {FieldType::SOUTH, "C0005", 1, 1, false}, {FieldType::SOUTH, "C0005", 11, 1, false},
    {FieldType::SOUTH, "C2002", 3, 3, true},  {FieldType::SOUTH, "C2002", 9, 3, true},
    {FieldType::NORTH, "C0044", 5, 7, true},  {FieldType::NORTH, "C0044", 7, 7, true},
    {FieldType::NORTH, "C0015", 3, 3, true},  {FieldType::NORTH, "C0015", 9, 3, true},
    {FieldType::NORTH, "C0024", 3, 5, true},  {FieldType::NORTH, "C0024", 9, 5, true},
    {FieldType::NORTH, "C0020", 1, 3, false}, {FieldType::NORTH, "C0020", 11, 3, false},
    {FieldType::NORTH, "C0011", 1, 1, true},  {FieldType::NORTH, "C0011", 11, 1, true},
    {FieldType::NORTH, "C0016", 5, 5, false}, {FieldType::NORTH, "C0016", 7, 5, false},
};

// A spell for one stone of one side. Level and range are not listed: the level is the preset one,
// and the range comes from the spell's storage row.
struct PresetSpell {
    FieldType side;
    ESpellStonePosition stone;
    std::string_view key;
};

// North's right stone stays free for the player.
constexpr PresetSpell kPresetSpells[] = {
    {FieldType::SOUTH, ESpellStonePosition::Left, "S0003"},
    {FieldType::SOUTH, ESpellStonePosition::Right, "S0004"},
    {FieldType::NORTH, ESpellStonePosition::Left, "S0001"},
};

// May be null, so callers test it. They also ask for it again after a wait instead of holding the
// raw pointer across it.
NetworkGameTurnNotifier* TurnNotifier() {
    return GameTurnBase::Notifier().Get();
}

void RaiseTurnChanged(EStateType state, EStateTransitionType transition) {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        root->OnChangedGameTurn(state, GameTurnBase::NowTurn(), transition);
    }
}

/// The player's two characters that the unlock lesson removes: unkept C0016 that stand on the field.
std::vector<Ref<Character>> UnkeptLessonCharacters() {
    // A character counts as kept when it is locked or has a free lock left. If the player locks
    // one of the two, just the other is returned, and with both locked the list is empty.
    return Unit::GetAllCharacters([](const Character& character) {
        return character.isActive.Get() && !character.isDie.Get() && character.IsStandbyPosState() &&
               !character.IsBuilding && !character.IsSpellStone && !character.isLocked.Get() &&
               character.FreeLockCount() == 0 && !character.IsReturned() && character.unitKey == kRemovedUnitKey;
    });
}

}  // namespace

// Works out the flag after a match without changing anything. Ingame1 leads to Lobby1 whoever
// wins, and Ingame2 leads to the win or the lose step depending on whether north won. Any other
// flag comes back unchanged, which the caller takes as nothing to report.
int NormalGameTurn_Tutorial::NextTutorialFlag(int tutorialFlag, FieldType winField) {
    if (tutorialFlag == static_cast<int>(ETutorialStep::Ingame1)) return static_cast<int>(ETutorialStep::Lobby1);
    if (tutorialFlag == static_cast<int>(ETutorialStep::Ingame2)) {
        return static_cast<int>(winField == FieldType::NORTH ? ETutorialStep::Ingame3_Win
                                                             : ETutorialStep::Ingame3_Lose);
    }
    return tutorialFlag;
}

// The graph: the ordinary one, except that a standby ends only when the player has pressed complete.

void NormalGameTurn_Tutorial::Initialize() {
    // Its standby clears the standby-ended flags itself.
    BuildGraph(false);
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->nowTurn = kFirstTurnNumber;
    // There may be no such manager. Later uses test the pointer, and the match then runs without
    // the lesson's windows.
    UIManagerBase::TryGetManager(tutorialUIManager);
}

// Decides both ways out of a standby: `towardMonster` has to match the kind of the current turn,
// so at most one of the two can open.
bool NormalGameTurn_Tutorial::StandbyIsOver(bool towardMonster) {
    if (isMonsterTurn() != towardMonster || !PlayerInfo::IsBothStandbyEnd()) return false;
    const std::function<bool()>& hook =
        towardMonster ? onStandbyPhaseToMonsterPhaseCondition : onStandbyPhaseToBattlePhaseCondition;
    // The script's hook can hold the standby back. The flags are not cleared in that case, so the
    // players' presses still count when the condition is tested again.
    if (hook && !hook()) return false;
    // The presses are used up by this transition and cannot end another standby.
    PlayerInfo::SetBothStandbyEnd(false);
    return true;
}

// The scripted board

Routine NormalGameTurn_Tutorial::StartBegin() {
    co_await NextFrame();
    if (Nexus* nexus = NexusOf(FieldType::SOUTH)) nexus->SetNexusHp(kSouthNexusHp, false);
    // The rows are changed before the board is set up, because one of the preset stones carries
    // the tuned spell and must find the raised row.
    TuneScriptedRows();
    SpawnPresetBoard();
}

// Replaces two rows in the shared storage, which other matches read too. RestoreScriptedRows is
// the counterpart that has to follow.
void NormalGameTurn_Tutorial::TuneScriptedRows() {
    StorageMaster& storages = StorageMaster::Instance();
    if (const auto monster = storages.monsterStorage.TryGetData(kTunedMonster, 1)) {
        // Keeps the first value seen. If the tuning ran twice, the second run would otherwise save
        // the tuned row as the original.
        if (!originalMonster) originalMonster = monster;
        // The change is made on a copy, so the row kept in `originalMonster` still holds the old
        // values.
        MonsterData tuned = *monster;
        // Halves the hit points, dividing first: 1000 becomes 100 and then 500.
        tuned.hp = tuned.hp / 10 * 5;
        storages.monsterStorage.UpdateData(std::string(kTunedMonster), tuned);
    } else {
        Log::Error("{0} : Monster({1}) Data not found.", kType, kTunedMonster);
    }
    const auto spell = storages.spellStorage.TryGetData(kTunedSpell, kPresetLevel);
    // A spell without effectors is treated like a missing one, since there would be no front
    // element to change.
    if (spell && !spell->effectors.empty()) {
        if (!originalSpell) originalSpell = spell;
        SpellData tuned = *spell;
        // Raises the first effector only: a power of 500 becomes 2000.
        tuned.effectors.front().dmageSEModule.power += kTunedSpellPowerBonus;
        storages.spellStorage.UpdateData(std::string(kTunedSpell), kPresetLevel, std::move(tuned));
    } else {
        Log::Error("{0} : Spell({1}) Data not found.", kType, kTunedSpell);
    }
}

// Puts back what was saved. An empty pointer means that the row was not changed, so a call without
// tuning, or a second call, does nothing.
void NormalGameTurn_Tutorial::RestoreScriptedRows() {
    StorageMaster& storages = StorageMaster::Instance();
    if (originalMonster) storages.monsterStorage.UpdateData(std::string(kTunedMonster), *originalMonster);
    if (originalSpell) storages.spellStorage.UpdateData(std::string(kTunedSpell), kPresetLevel, *originalSpell);
    // Emptied so that a later tuning saves fresh originals.
    originalMonster = nullptr;
    originalSpell = nullptr;
}

void NormalGameTurn_Tutorial::OnDestroy() {
    // Done before the base class tears down, so that the altered rows do not stay in the storage
    // for later matches.
    RestoreScriptedRows();
    NormalGameTurn::OnDestroy();
}

// Places the units, loads the stones and then spawns the stones' towers. An entry that cannot be
// set up is passed over, and the rest of the board still appears.
void NormalGameTurn_Tutorial::SpawnPresetBoard() {
    for (const PresetUnit& preset : kPresetUnits) {
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(preset.side);
        const Ref<PlayerField> field = info ? info->Field() : nullptr;
        // A side without a field gets its units unrotated.
        const Quat rotation = field ? field->FieldRot : Quat{kNoRotation};
        const Ref<Character> character = NetworkSpawner::SpawnCharacter(
            preset.side, std::string(preset.key), kPresetLevel,
            FieldArea::GetAllocatePosFromGridPos(preset.x, preset.y, preset.side), rotation, EPositionState::Standby);
        if (character) character->isLocked = preset.locked;
    }
    for (const PresetSpell& preset : kPresetSpells) {
        const Ref<SpellStone> stone = SpellStone::GetSpellStone(preset.side, preset.stone);
        // The row is needed for the spell's range. Without it the error is logged and the stone
        // stays as it was.
        const auto spell = StorageMaster::Instance().spellStorage.TryGetData(preset.key, kPresetLevel);
        if (!spell) {
            Log::Error("Spell({0}) Data Not Found.", preset.key);
            continue;
        }
        if (stone) stone->SetSpell(std::string(preset.key), kPresetLevel, spell->MainRange());
    }
    SpawnSpellStoneTowers();
}

// Standby

Routine NormalGameTurn_Tutorial::StandbyPhaseBegin() {
    // A press that came late in the last phase must not end this standby.
    PlayerInfo::SetBothStandbyEnd(false);
    // The guide script unlocks what each of its steps teaches.
    if (const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        ui->LockUI(UIManager_InGame::ELockUIType::All);
    }
    // Read once, so that the whole standby keeps to the same turn number across its waits.
    const int turn = NowTurn();
    Log::Info("## StandbyPhase {0} Begin ##", turn);
    co_await NextFrame();

    // The tutorial root writes no match record.
    co_await OpenStandby();
    for (const Ref<PlayerInfo> info : PlayerInfo::GetPlayerInfos()) {
        if (info) info->GiveTurnResources();
    }

    co_await PenaliseEmptyHands();

    // The first of two begin-end calls. Removals and unlocks happen between them, and the second
    // one lets the bottom panel slide up.
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcStandbyPhaseBeginEnd();
    if (turn == kUnlockLessonTurn) {
        // Collected before the wait, so that the lesson and the removal loop work on the same
        // characters.
        const std::vector<Ref<Character>> removed = UnkeptLessonCharacters();
        // Started alongside and not awaited: the lesson's second window needs the panel that opens
        // at the end of this standby, so waiting here would hold up the very thing the lesson
        // waits for.
        StartRoutine(TutorialUnlockUnit(kUnlockRemovalDelaySeconds, removed));
        co_await Seconds(kUnlockRemovalDelaySeconds);
        for (const Ref<Character>& character : removed) {
            // Tested again because the character may have died or gone during the delay.
            if (character && !character->isDie.Get()) character->OnDie(true, false);
            // With two characters, the removals come at the delay and 0.1 seconds later, and the
            // loop ends 0.2 seconds after the delay. The lesson's first window follows at 0.4.
            co_await Seconds(kRemovalStepSeconds);
        }
        // The delay is 0 because this branch has already waited for it. The ordinary branch below
        // passes the full delay instead.
        co_await Character::AllUnlockCharacterStandbyStart(0);
        co_await Character::AllFreeLockCharacterStandbyStart();
    } else if (turn != kNoRemovalTurn) {
        co_await Character::AllUnlockCharacterStandbyStart(kUnlockRemovalDelaySeconds);
        co_await Character::AllFreeLockCharacterStandbyStart();
    }
    // Comes after the removals and unlocks, so that removed characters take no part in the skills
    // used at standby.
    Character::AllCharacterUseSkillAtStandbyStart();

    RaiseTurnChanged(EStateType::Allocateable, EStateTransitionType::Begin);
    if (NetworkGameTurnNotifier* notifier = TurnNotifier()) notifier->CallRpcStandbyPhaseBeginEnd2();
}

// The list is taken by value, as the routine goes on running after the caller's own list may be
// gone.
Routine NormalGameTurn_Tutorial::TutorialUnlockUnit(float delay, std::vector<Ref<Character>> characters) {
    // The position is read before the first wait, while the character still stands there. With no
    // character to remove, the window is placed at the origin.
    const Vec3 point =
        !characters.empty() && characters.front() ? characters.front()->GetObject()->Position() : Vec3(0);
    co_await Seconds(delay + kLessonAfterRemovalSeconds);
    Log::Info("{0} : the unlock lesson at ({1}, {2}, {3})", kType, point.x, point.y, point.z);
    // The match stands still while each window is shown; the overlay counts frames, not game time.
    if (tutorialUIManager) {
        // Has to be paired with the return to 1 after the window, or the match would stay frozen.
        Clock::SetScale(0);
        co_await tutorialUIManager->ShowUnMaskMessageUI(point + kLessonUnitWindowRaise, kLessonUnitWindow,
                                                        kLessonUnitMessageOffset, {std::string(kLessonUnitText)});
        Clock::SetScale(1);
    }
    co_await Seconds(kLessonBetweenWindowsSeconds);
    const Ref<UIManager_InGame> ui = UIManagerBase::GetManager<UIManager_InGame>();
    // The cost icon stands on the bottom panel, which slides up only with the standby's second begin-end call, after
    // the removal that the first window held up: the second window waits for it, so that it frames the icon where the
    // player sees it.
    for (float waited = 0; waited < kLessonPanelLimitSeconds; waited += Clock::Delta()) {
        const Ref<InGameUI_BottomUI> panel = ui ? ui->BottomUI() : nullptr;
        if (!panel || panel->IsOpenedAndStill()) break;
        co_await NextFrame();
    }
    const Ref<InGameUI_ResourceInfo> resources = ui ? ui->ResourceInfoUI() : nullptr;
    const Ref<Image> costIcon = resources ? resources->CostIcon() : nullptr;
    if (tutorialUIManager && costIcon) {
        // The window frames the icon with the figure beside it: the middle of the two, which their corners give.
        Vec3 low = costIcon->GetObject()->Position();
        // Both corners start at the icon's position and are widened by the corners of the two
        // rectangles. If the icon spans x 100 to 140 and the figure 150 to 210, the middle is (100
        // + 210) / 2 = 155.
        Vec3 high = low;
        const Ref<Label> costText = resources->CostTxt();
        for (const Ref<UiRect>& rect :
             {costIcon->GetObject()->GetRect(), costText ? costText->GetObject()->GetRect() : Ref<UiRect>()}) {
            // A missing figure gives an empty entry, and the window is then centred on the icon
            // alone.
            if (!rect) continue;
            for (const Vec3& corner : rect->WorldCorners()) {
                low = glm::min(low, corner);
                high = glm::max(high, corner);
            }
        }
        const Vec3 iconPos = (low + high) * 0.5f;
        Clock::SetScale(0);
        co_await tutorialUIManager->ShowUnMaskMessageUI(iconPos, kLessonCostWindow, kLessonCostMessageOffset,
                                                        {std::string(kLessonCostText)});
        Clock::SetScale(1);
    }
}

// The end of the game

Routine NormalGameTurn_Tutorial::EndGameBegin() {
    const int turn = NowTurn();
    Log::Info("#### EndGame {0} Begin ####", turn);
    // A guide window may still be open when the match ends, and it is closed before the units are
    // stopped.
    if (tutorialUIManager) tutorialUIManager->Close();
    Unit::StopAllUnit();

    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    const EMatchType matchType = root ? root->MatchType() : EMatchType::TUTORIAL;
    // A missing nexus counts as one with 0 hit points.
    const auto nexusHpOf = [](FieldType side) {
        const Nexus* nexus = NexusOf(side);
        return nexus ? nexus->NowHp() : 0;
    };
    const bool anySurrender = (north && north->IsSurrender()) || (south && south->IsSurrender());
    // A side without player info is passed on as one that did not surrender.
    const MatchResult result =
        DecideResult(anySurrender, north ? north->SurrenderTime() : PlayerInfo::kNeverSurrendered,
                     south ? south->SurrenderTime() : PlayerInfo::kNeverSurrendered, nexusHpOf(FieldType::NORTH),
                     nexusHpOf(FieldType::SOUTH));
    // The results are stored on the fields first, because the queued `endGame` step below reads
    // them from there.
    for (const auto& [info, sideResult] : {std::pair{north, result.north}, std::pair{south, result.south}}) {
        if (PlayerField* field = info ? info->Field().Get() : nullptr) field->gameResult = sideResult;
    }
    co_await NextFrame();

    const FieldType winField = result.winField;
    // Captures only the winning side and fetches the rest when it runs. Unlike `endGame` it is not
    // tied to this object, so the progress is reported even if the match object has gone.
    const auto reportProgress = [winField] {
        UserInfo& user = UserInfo::Instance();
        const int next = NextTutorialFlag(user.tutorialFlag, winField);
        // An unchanged flag sends no request, so the queue has nothing to wait for and goes on to
        // the end of the game.
        if (next == user.tutorialFlag) return;
        // Must come before the assignment below, as it tests the flag the match was played with.
        if (user.tutorialFlag == static_cast<int>(ETutorialStep::Ingame1))
            EventTrackingHelper::RecordIngameTutorial1Complete();
        // Set locally without waiting for the reply, so the lobby's steps go by the new flag.
        user.tutorialFlag = next;
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        if (const Ref<NodeJSRestfulManager> requester = hub ? hub->CommonRequester() : nullptr) {
            requester->RequestSetTutorialFlag(user.Id, next, {}, /*IsSub=*/false, /*isCount=*/true);
        }
    };
    // Tells both owners their side's result and then clears the units. It uses this object, so it
    // is skipped if the object is gone when the queue reaches it.
    const auto endGame = WhileAlive(this, [this, north, south, matchType, winField] {
        for (const Ref<PlayerInfo> info : {north, south}) {
            const PlayerField* field = info ? info->Field().Get() : nullptr;
            if (Player* owner = field ? field->owner.Get() : nullptr) {
                owner->CallRpcGameEnd(field->gameResult, matchType);
            }
        }
        StartRoutine(UnitClear(winField));
    });
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Without a network manager there is no queue, and the two steps run directly in the same
    // order.
    if (!hub) {
        reportProgress();
        endGame();
        co_return;
    }
    // The clients learn the result only once the report has been answered, or has failed.
    hub->EnqueueNA(reportProgress);
    hub->EnqueueNA(endGame);
    hub->InvokeNA();
}

REGISTER_COMPONENT(NormalGameTurn_Tutorial);

}  // namespace duelgate
