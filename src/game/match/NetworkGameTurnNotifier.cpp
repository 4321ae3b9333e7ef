/*
 * Carries the turn number and phase to the clients and stages each phase there. ChangeNextState
 * writes the two replicated values; the Rpc methods then drive the interface, camera, gates, music
 * and placement, the longer ones through routines with timed waits. The standby countdown and the
 * phase sequences share nowTurnTime and totalTurnTime, so a battle phase can end a countdown by
 * zeroing them. OnClientReconnect rebuilds the picture from the replicated state instead of from
 * the calls, and ResumeStandbyCountdown restarts the bar from the time left.
 */
#include "game/match/NetworkGameTurnNotifier.h"

#include <algorithm>

#include "game/battle/skills/SpellCaster.h"
#include "game/battle/skills/catalogue/SkillType_MonsterReward.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/fx/SoundManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/AllocateHelper.h"
#include "game/match/CameraScroll.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/MatchDigest.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/BattleIntroUI.h"
#include "game/ui/match/InGameUI_BossHpBar.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_MonsterRound.h"
#include "game/ui/match/InGameUI_Reconnect.h"
#include "game/ui/match/InGameUI_ResourceInfo.h"
#include "game/ui/match/InGameUI_TopUI.h"
#include "game/ui/match/InGameUI_TurnChangeIntro.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

/// A client call's handler acts only where a client runs.
bool ReceivedOnClient(const Replicated& notifier, std::string_view call) {
    if (notifier.IsClient()) return true;
    Log::Error("RPC {0} called on server.", call);
    return false;
}

// The bar stands full for this long after the begin call. That covers the 3 s of waits before the
// standby banner opens and the first 2 s after it.
constexpr float kStandbyTimerDelaySeconds = 5;
constexpr float kStandbyTimerLeadSeconds = 3;

Ref<UIManager_InGame> Interface() {
    return UIManagerBase::GetManager<UIManager_InGame>();
}

// Null without a match root, as with the map below, so callers test the result before use.
Ref<AllocateHelper> Placement() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? root->allcateHelper : nullptr;
}

Ref<IngameMapGroup> Map() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root ? root->ingameMapGroup : nullptr;
}

void CloseBattleIntro() {
    // The intro is looked up only once the forward canvas has a manager.
    if (!UIManagerBase::GetManager<UIManager_ForwardCanvas>()) return;
    if (const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI()) intro->Close();
}

void ShowStandbyView(float delay) {
    if (const Ref<CameraScroll> camera = CameraScroll::Instance()) camera->ShowStandbyPhaseView(delay);
}

void ShowBattleView(float delay) {
    if (const Ref<CameraScroll> camera = CameraScroll::Instance()) camera->ShowBattlePhaseView(delay);
}

void ResetInput() {
    if (const Ref<InputManager> input = InputManager::Instance()) input->ChangeState(InputManager::EState::NONE);
}

void CancelCasting() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (root && root->spellCaster) root->spellCaster->CancelCasting();
}

void ShowSurrenderButton(const Ref<UIManager_InGame>& ui) {
    if (ui && ui->TopUI() && ui->TopUI()->SurrenderBtn()) ui->TopUI()->SurrenderBtn()->GetObject()->SetActive(true);
}

/// A client takes the boss's totals with its first state, which redraws nothing; a client that comes back into a
/// monster phase shows the share that they give, as the other side's bar does.
void ShowShareOfTheBoss() {
    for (const Ref<Monster>& monster : Unit::GetAllMonsters()) {
        // Passes over monsters that are hidden or already dead; the first one left that carries a
        // reward skill redraws the bar and ends the search.
        if (!monster || !monster->IsActiveInHierarchy() || monster->isDie.Get()) continue;
        if (const Ref<SkillType_MonsterReward> reward =
                monster->GetObject()->FindComponent<SkillType_MonsterReward>()) {
            reward->ClientUpdateBossHpBar();
            return;
        }
    }
}

/// Waits while the banner shows.
Wait WhileBannerShows(Ref<UIManager_InGame> ui) {
    // The handle is captured by value because the condition is asked again on later frames, after
    // the calling function has moved on. Without an interface or a banner the wait ends at once.
    return While([ui] { return ui && ui->TurnChangeIntro() && ui->TurnChangeIntro()->IsActiveInHierarchy(); });
}

}  // namespace

void NetworkGameTurnNotifier::Describe(Fields& /*fields*/) {}

void NetworkGameTurnNotifier::OnStart() {
    // From here on the static reads of GameTurnBase answer from this object; before it they give
    // -1, None and false.
    GameTurnBase::SetNotifier(this);
}

void NetworkGameTurnNotifier::ChangeNextState(EStateType type) {
    turnType = type;
    GameTurnBase::SetLastState(type);
    // The number goes up only on entering a standby, so the monster and battle phases that follow
    // share that standby's number. After ResetNotifier sets 0, the first standby is turn 1.
    if (HasAny(type, EStateType::Allocateable)) nowTurn = nowTurn + 1;
}

void NetworkGameTurnNotifier::ResetNotifier() {
    // The phase itself is left as it is; only the turn number and these two flags start over.
    isLastOffence = false;
    isLimitTimeSpawn = false;
    nowTurn = 0;
}

void NetworkGameTurnNotifier::ChangeNowTurn(int32_t turn) {
    nowTurn = turn;
    if (const auto ui = Interface()) ui->UpdateTurnCount(turn);
}

void NetworkGameTurnNotifier::ChangeisLimitTimeSpawn(bool isLimit) {
    isLimitTimeSpawn = isLimit;
}

void NetworkGameTurnNotifier::OnClientReconnect() {
    Log::Info("############ OnClientReconnect TurnType({0})", turnType.Get());
    CloseBattleIntro();
    const auto ui = Interface();
    const Ref<InGameUI_BottomUI> bottom = ui ? ui->BottomUI() : nullptr;
    const Ref<InGameUI_BossHpBar> bossBar = ui ? ui->BossHpBar() : nullptr;
    const Ref<AllocateHelper> placement = Placement();
    const EStateType state = GameTurnBase::CurrentState();
    // Compared whole, unlike the masked test in IsStandbyTurn: a state that carries further bits
    // takes neither branch and gets only the common steps at the end.
    if (state == EStateType::Allocateable) {
        ShowStandbyView(kStandbyViewDelaySeconds);
        if (const auto map = Map()) map->GateWayClose(2);
        SoundManager::StopBgm(false);
        SoundManager::PlayIngameBgm(SoundManager::EIngameBGM::StandByPhase);
        // A closed panel means that this client has not shown the standby yet, so it is opened,
        // and a boss bar left from an earlier phase goes away.
        if (bottom && !bottom->IsOpened()) {
            bottom->Open(true);
            if (bossBar) bossBar->Close();
        } else if (const Ref<InGameUI_MonsterRound> strip = bottom ? bottom->MonsterRoundUI() : nullptr;
                   strip && strip->CurTurn() != nowTurn.Get()) {
            // A link cut in an earlier standby left the panel open: its strip moves on to this turn.
            strip->SetData(nowTurn.Get());
            strip->Open();
        }
        FieldArea::SetActiveGrid(true);
        // The same placement steps as in RpcStandbyPhaseBeginEnd, so a returning player can place
        // units as if that call had just come.
        if (placement) {
            placement->SetMyAllocateComplete(false);
            placement->OpenOffenceUI();
            placement->ShowAllUnitBtns();
        }
    } else if (state == EStateType::MonsterPhase || state == EStateType::Battleable) {
        ShowBattleView(kBattleViewDelaySeconds);
        if (const auto map = Map()) map->GateWayOpen(1);
        SoundManager::StopBgm(false);
        SoundManager::PlayIngameBgm(SoundManager::EIngameBGM::BattlePhase);
        if (bottom && bottom->IsOpened()) bottom->Close();
        // Whatever the panel was: a game started again has never opened it, and one whose link was cut in the monster
        // phase still shows the bar.
        if (bossBar) {
            if (state == EStateType::MonsterPhase) {
                bossBar->Open();
                ShowShareOfTheBoss();
            } else {
                bossBar->Close();
            }
        }
        FieldArea::SetActiveGrid(false);
        // Placement belongs to the standby: whatever was under way is cancelled, and the input
        // state goes back to NONE so that no touch stays assigned to it.
        if (placement) {
            placement->CancelAllocate(true, true);
            placement->CloseAllUnitBtns();
        }
        ResetInput();
    }
    if (ui) {
        const Ref<PlayerInfo> mine = PlayerInfo::GetMyPlayerInfoAtClient();
        // Redrawn from the replicated count, since the text may still show the number from before
        // the link was cut.
        if (ui->ResourceInfoUI() && mine) ui->ResourceInfoUI()->UpdateRemainCardCount(mine->deckCardCount.Get());
        if (ui->TurnChangeIntro()) ui->TurnChangeIntro()->SetIntroEnd(true);
        if (ui->ReconnectUI()) ui->ReconnectUI()->Close();
        const Ref<GameManagerBase> root = GameManagerBase::Instance();
        // A tutorial offers surrender from its first turn, other matches from kSurrenderFromTurn
        // on. RpcStandbyPhaseBeginEnd applies the same turn limit on the normal path.
        if ((root && root->MatchType() == EMatchType::TUTORIAL) || nowTurn.Get() >= kSurrenderFromTurn) {
            ShowSurrenderButton(ui);
        }
    }
}

void NetworkGameTurnNotifier::RpcUpdateNowTurn() {
    if (!ReceivedOnClient(*this, "RpcUpdateNowTurn")) return;
    if (const auto ui = Interface()) ui->UpdateTurnCount(nowTurn.Get());
    // This only ever turns the grid on, and not during a battle phase; hiding it is the work of
    // RpcStandbyPhaseAfter and of the reconnect.
    if (!HasAny(GameTurnBase::CurrentState(), EStateType::Battleable)) FieldArea::SetActiveGrid(true);
}

void NetworkGameTurnNotifier::RpcCloseBattleIntro() {
    if (!ReceivedOnClient(*this, "RpcCloseBattleIntro")) return;
    CloseBattleIntro();
}

void NetworkGameTurnNotifier::RpcStandbyPhaseBegin(float time) {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseBegin")) return;
    timerDelay = kStandbyTimerDelaySeconds;
    // For a standby of 30 s the bar starts at 27 and, after the 5 s delay, runs out 32 s after
    // this call. These fields are set before ClientTimer starts because it reads them at once.
    totalTurnTime = nowTurnTime = time - kStandbyTimerLeadSeconds;
    Log::Info("Standby {0}: {1} s, counted down from {2} s on at {3}", nowTurn.Get(), time, timerDelay,
              Clock::RealNow());
    // The two run side by side: the sequence stages the opening, while the countdown keeps its own
    // time. Only the countdown's handle is kept, so that a resume can stop it.
    StartRoutine(StandbyPhaseBeginSequence());
    countdown = StartRoutine(ClientTimer());
}

void NetworkGameTurnNotifier::ResumeStandbyCountdown(float time, float left) {
    // The bar runs out when the server ends the standby, once less than a second of its timer is left; it stays full
    // while more than its own length is left, as it does during the banner.
    const float untilEnd = std::max(left - 1, 0.0f);
    // With a standby of 30 s and 12 s left, the bar shows 11 of 27 and runs at once. With 33 s
    // left it shows the full 27 and waits 5 s, just as after a normal begin. With 1 s or less left
    // it starts empty.
    totalTurnTime = time - kStandbyTimerLeadSeconds;
    nowTurnTime = std::min(untilEnd, totalTurnTime);
    timerDelay = std::max(untilEnd - totalTurnTime, 0.0f);
    Log::Info("Standby {0}: {1} s, {2} s left, counted down from {3} s on at {4}", nowTurn.Get(), time, left,
              timerDelay, Clock::RealNow());
    // A client whose link was cut in this standby still runs the countdown that it began, on the times it had then.
    countdown.Stop();
    countdown = StartRoutine(ClientTimer());
}

Routine NetworkGameTurnNotifier::StandbyPhaseBeginSequence() {
    CloseBattleIntro();
    // The lock lasts beyond this routine: RpcStandbyPhaseBeginEnd2 lifts it with the same mask
    // once the standby opens.
    if (const auto ui = Interface()) ui->LockUI(UIManager_InGame::kStandbyLockMask);
    co_await Seconds(0.5f);
    ShowStandbyView(kStandbyViewDelaySeconds);
    co_await Seconds(0.5f);
    // No phase music plays from here until the banner has gone, when the standby music starts.
    SoundManager::StopBgm(false);
    if (const auto map = Map()) map->GateWayClose(2);
    co_await Seconds(2);
    // Fetched only now, 3 s in, so that the banner opens on the interface that exists after the
    // waits.
    const auto ui = Interface();
    if (ui && ui->TurnChangeIntro()) ui->TurnChangeIntro()->Open(EStateType::Allocateable, false);
    co_await WhileBannerShows(ui);
    SoundManager::PlayIngameBgm(SoundManager::EIngameBGM::StandByPhase);
    Character::InitAllState();
}

Routine NetworkGameTurnNotifier::ClientTimer() {
    // Elsewhere than on a client there is no bar to draw, so the routine ends after one frame.
    if (!IsClient()) {
        co_await NextFrame();
        co_return;
    }
    const auto ui = Interface();
    if (!ui) co_return;
    // Draws the starting value before the delay, so the bar already stands full while the phase is
    // being introduced.
    ui->UpdateTimeText(std::max(nowTurnTime, 0.0f), true);
    // The countdown runs on the wall clock, whatever the game's time scale.
    double start = Clock::RealNow();
    while (Clock::RealNow() - start < timerDelay) co_await NextFrame();
    // The clock is taken anew after the delay, so the wait does not eat into the countdown.
    start = Clock::RealNow();
    while (true) {
        const auto elapsed = static_cast<float>(Clock::RealNow() - start);
        // The interface is looked up each frame; while it is missing, only the drawing is skipped
        // and time runs on. With 27 s to count and 10.4 s gone, the text gets 16.6.
        if (const auto current = Interface()) current->UpdateTimeText(std::max(nowTurnTime - elapsed, 0.0f), false);
        // Tested after the drawing, so the last value shown is 0. The field is read afresh each
        // frame, so a phase that sets it to 0 ends the countdown on its next pass.
        if (elapsed >= nowTurnTime) co_return;
        co_await NextFrame();
    }
}

void NetworkGameTurnNotifier::RpcStandbyPhaseBeginEnd() {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseBeginEnd")) return;
    // Placement opens here, while the bottom panel and the lock wait for RpcStandbyPhaseBeginEnd2.
    FieldArea::SetActiveGrid(true);
    if (const Ref<AllocateHelper> placement = Placement()) {
        placement->SetMyAllocateComplete(false);
        placement->OpenOffenceUI();
        placement->ShowAllUnitBtns();
    }
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const bool isTutorial = root && root->ManagerType() == EGameManagerType::InGameManager_Tutorial;
    // The button is only ever switched on here, so repeating this on later turns changes nothing.
    if (isTutorial || nowTurn.Get() >= kSurrenderFromTurn) ShowSurrenderButton(Interface());
}

void NetworkGameTurnNotifier::RpcStandbyPhaseBeginEnd2() {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseBeginEnd2")) return;
    Log::Info("Standby {0} opens at {1}", nowTurn.Get(), Clock::RealNow());
    const auto ui = Interface();
    // Without an interface there is neither a panel to open nor a lock to lift.
    if (!ui) return;
    if (ui->BottomUI()) ui->BottomUI()->Open(true);
    // The first tutorial match's guides hand out the cards one at a time: they stay locked until a guide opens them.
    int32_t freed = UIManager_InGame::kStandbyLockMask;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const bool isTutorial = root && root->IncludedManagerType(EGameManagerType::InGameManager_Tutorial);
    // Takes only the card bit out of the mask, so the other standby locks still open.
    if (isTutorial && UserInfo::Instance().isIngameTutorial()) freed &= ~UIManager_InGame::ELockUIType::CardUI;
    ui->UnlockUI(freed);
}

void NetworkGameTurnNotifier::RpcStandbyPhaseShowNocardUI(int32_t northPortalDmg, int32_t southPortalDmg) {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseShowNocardUI")) return;
    if (const auto ui = Interface()) ui->ShowNocardUI(northPortalDmg, southPortalDmg, 1, 2);
}

void NetworkGameTurnNotifier::RpcStandbyPhaseAfter() {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseAfter")) return;
    const auto ui = Interface();
    // Undoes what the two opening calls set up: the panel, the placement, the unit buttons and the
    // grid. The steps also work for a client whose panel is already closed.
    if (ui && ui->BottomUI() && ui->BottomUI()->IsOpened()) ui->BottomUI()->Close();
    const Ref<AllocateHelper> placement = Placement();
    if (placement) placement->CancelAllocate(true, true);
    ResetInput();
    SoundManager::StopBgm(false);
    if (placement) placement->CloseAllUnitBtns();
    FieldArea::SetActiveGrid(false);
}

void NetworkGameTurnNotifier::RpcMonsterBattlePhaseBegin() {
    if (!ReceivedOnClient(*this, "RpcMonsterBattlePhaseBegin")) return;
    StartRoutine(MonsterPhaseBeginSequence());
}

Routine NetworkGameTurnNotifier::MonsterPhaseBeginSequence() {
    // Spell stones stay locked through the introduction; RpcBattlePhaseBeginEnd unlocks the same
    // mask.
    if (const auto ui = Interface()) ui->LockUI(UIManager_InGame::kSpellStoneLockMask);
    if (const Ref<AllocateHelper> placement = Placement()) placement->CloseAllUnitBtns();
    ShowBattleView(kBattleViewDelaySeconds);
    co_await Seconds(0.5f);
    // The spawn effect comes at 0.5 s, the banner and the opening gates at 1 s, and the emptied
    // timer text at 2 s.
    if (const auto ui = Interface()) ui->ShowSpawnBossFx();
    co_await Seconds(0.5f);
    const auto ui = Interface();
    if (ui && ui->TurnChangeIntro()) ui->TurnChangeIntro()->Open(EStateType::MonsterPhase, false);
    if (const auto map = Map()) map->GateWayOpen(2);
    // Also stops a standby countdown that is still counting: its next pass finds the time used up,
    // draws 0 and returns.
    nowTurnTime = totalTurnTime = 0;
    co_await Seconds(1);
    if (ui) ui->UpdateTimeText(totalTurnTime, true);
    co_await WhileBannerShows(ui);
    SoundManager::PlayIngameBgm(SoundManager::EIngameBGM::BattlePhase);
}

void NetworkGameTurnNotifier::RpcShowMonsterSpawnFx() {
    if (!ReceivedOnClient(*this, "RpcShowMonsterSpawnFx")) return;
    if (const auto ui = Interface()) ui->ShowSpawnBossFx();
}

void NetworkGameTurnNotifier::RpcMonsterBattlePhaseAfter() {
    if (!ReceivedOnClient(*this, "RpcMonsterBattlePhaseAfter")) return;
    // The line records the match as this client holds it when the phase ends, for comparison with
    // the same turn on another machine.
    Log::Info("Turn({0}) end, {1}", nowTurn.Get(), MatchDigest());
    if (const auto ui = Interface(); ui && ui->BossHpBar()) ui->BossHpBar()->Close();
    // A cast still in progress is dropped here, so it does not carry over into the next phase.
    CancelCasting();
}

void NetworkGameTurnNotifier::RpcBattlePhaseBegin() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseBegin")) return;
    StartRoutine(BattlePhaseBeginSequence(false));
}

void NetworkGameTurnNotifier::RpcBattlePhaseBeginOnSuddenDeath() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseBeginOnSuddenDeath")) return;
    StartRoutine(BattlePhaseBeginSequence(true));
}

Routine NetworkGameTurnNotifier::BattlePhaseBeginSequence(bool isSuddenDeath) {
    if (const Ref<AllocateHelper> placement = Placement()) placement->CloseAllUnitBtns();
    const auto ui = Interface();
    if (ui) {
        ui->LockUI(UIManager_InGame::kSpellStoneLockMask);
        // Here the banner opens at once, where the monster phase waits a second for its spawn
        // effect.
        if (ui->TurnChangeIntro()) ui->TurnChangeIntro()->Open(EStateType::Battleable, isSuddenDeath);
    }
    ShowBattleView(kBattleViewDelaySeconds);
    // Zeroed before the first wait, so a leftover countdown ends early and the text below is drawn
    // as 0.
    nowTurnTime = totalTurnTime = 0;
    co_await Seconds(1);
    if (const auto map = Map()) map->GateWayOpen(1);
    if (ui) ui->UpdateTimeText(totalTurnTime, true);
    if (isSuddenDeath) {
        // In sudden death the portal damage display follows 2.5 s after the start, without waiting
        // for the banner to close.
        co_await Seconds(1.5f);
        if (ui) ui->ShowPortalDamageUI(1, 1, 0, 2);
    }
    // The battle music holds back until the banner has gone, as in the other two phase sequences.
    co_await WhileBannerShows(ui);
    SoundManager::PlayIngameBgm(SoundManager::EIngameBGM::BattlePhase);
}

void NetworkGameTurnNotifier::RpcBattlePhaseBeginEnd() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseBeginEnd")) return;
    if (const auto ui = Interface()) ui->UnlockUI(UIManager_InGame::kSpellStoneLockMask);
}

void NetworkGameTurnNotifier::RpcBattlePhaseAfter() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseAfter")) return;
    Log::Info("Turn({0}) end, {1}", nowTurn.Get(), MatchDigest());
    // The same closing steps as after a monster phase, except that there is no boss bar to close.
    CancelCasting();
}

REGISTER_COMPONENT(NetworkGameTurnNotifier);

}  // namespace duelgate
