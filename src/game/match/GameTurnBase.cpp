/*
 * Keeps the current driver and notifier in file-level handles and answers the static turn and
 * phase reads from the notifier's fields, while the match clock and last phase live in per-run
 * statics. A phase change leaves the driver's state machine through the handler added here, lands
 * in the notifier and is read back through CurrentState. The notifier has to be set before a
 * driver is created, since the handler is added only then.
 */
#include "game/match/GameTurnBase.h"

#include <algorithm>

#include "game/core/GameSetting.h"
#include "game/match/NetworkGameTurnNotifier.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

struct TurnStatics {
    float time = 0;
    EStateType lastState = EStateType::None;
};

PerRun<TurnStatics> statics;
Ref<GameTurnBase> instance;
Ref<NetworkGameTurnNotifier> notifier;

}  // namespace

Ref<GameTurnBase> GameTurnBase::Instance() {
    return instance;
}

void GameTurnBase::SetInstance(Ref<GameTurnBase> driver) {
    instance = driver;
}

Ref<GameTurnBase> GameTurnBase::FindGameTurn() {
    return Scenes::FindActive<GameTurnBase>();
}

void GameTurnBase::AddNotifierHandler(GameTurnBase& driver) {
    if (!notifier) {
        Log::Error("GameTurnBase : CreateGameTurn, the turn notifier is not there yet.");
        return;
    }
    // Returning early above leaves the driver unhooked: its machine can still run, but its phase
    // changes do not reach the notifier.
    driver.turnStateMachine->onChangeNextState.Add(notifier.Get(), &NetworkGameTurnNotifier::ChangeNextState);
}

void GameTurnBase::ReleaseStatics() {
    instance = nullptr;
    notifier = nullptr;
    *statics = {};
}

void GameTurnBase::StartGameTurn() {
    StartRoutine(turnStateMachine->LifeCycle());
    statics->time = 0;
    isGamStart = true;
}

int GameTurnBase::RemainTurnTime() const {
    const Ref<GameSetting> setting = GameSetting::GetGameSetting();
    const double length = setting ? setting->AllocateTurnTimeLength : 0;
    // The cast cuts toward zero: with a length of 30 and 12.4 s gone, the answer is 17. Past the
    // end it goes negative, and without settings the length counts as 0.
    return static_cast<int>(length - (Clock::UtcNow() - turnStartTime).TotalSeconds());
}

std::optional<float> GameTurnBase::StandbyTimeLeft() const {
    if (!isTimeStart && !standbyTimerDue) return std::nullopt;
    const Ref<GameSetting> setting = GameSetting::GetGameSetting();
    const double length = setting ? setting->AllocateTurnTimeLength : 0;
    const DateTime now = Clock::UtcNow();
    if (isTimeStart) return static_cast<float>(length - (now - turnStartTime).TotalSeconds());
    // With a length of 30 and a start due in 4 s this gives 34. A due time already past adds
    // nothing, so the answer holds at 30 until isTimeStart is set.
    return static_cast<float>(length + std::max((*standbyTimerDue - now).TotalSeconds(), 0.0));
}

void GameTurnBase::OnFixedStep() {
    if (isGamStart) statics->time += Clock::Delta();
}

Ref<NetworkGameTurnNotifier> GameTurnBase::Notifier() {
    return notifier;
}

void GameTurnBase::SetNotifier(Ref<NetworkGameTurnNotifier> turnNotifier) {
    notifier = turnNotifier;
}

int GameTurnBase::NowTurn() {
    return notifier ? notifier->nowTurn.Get() : -1;
}

EStateType GameTurnBase::CurrentState() {
    return notifier ? notifier->turnType.Get() : EStateType::None;
}

bool GameTurnBase::IsBattleTurn() {
    return EqualsTurnState(EStateType::Battleable);
}

bool GameTurnBase::IsStandbyTurn() {
    return EqualsTurnState(EStateType::Allocateable);
}

bool GameTurnBase::IsMonsterTurn() {
    return EqualsTurnState(EStateType::MonsterPhase);
}

bool GameTurnBase::EqualsTurnState(EStateType mask) {
    // Every bit of the mask has to be present, so a combined state matches each of its parts, and
    // a mask without bits matches any state.
    return (static_cast<int>(CurrentState()) & static_cast<int>(mask)) == static_cast<int>(mask);
}

float GameTurnBase::time() {
    return statics->time;
}

EStateType GameTurnBase::LastState() {
    return statics->lastState;
}

void GameTurnBase::SetLastState(EStateType state) {
    statics->lastState = state;
}

}  // namespace duelgate
