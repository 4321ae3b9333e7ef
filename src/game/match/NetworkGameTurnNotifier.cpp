#include "game/match/NetworkGameTurnNotifier.h"

#include "game/match/GameTurnBase.h"
#include "game/match/MatchDigest.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace duelgate {

namespace {

/// A client call's handler acts only where a client runs.
bool ReceivedOnClient(const Replicated& notifier, std::string_view call) {
    if (notifier.IsClient()) return true;
    Log::Error("RPC {0} called on server.", call);
    return false;
}

}  // namespace

void NetworkGameTurnNotifier::Describe(Fields& /*fields*/) {}

void NetworkGameTurnNotifier::OnStart() {
    GameTurnBase::SetNotifier(this);
}

void NetworkGameTurnNotifier::ChangeNextState(EStateType type) {
    turnType = type;
    GameTurnBase::SetLastState(type);
    if (HasAny(type, EStateType::Allocateable)) nowTurn = nowTurn + 1;
}

void NetworkGameTurnNotifier::ResetNotifier() {
    isLastOffence = false;
    isLimitTimeSpawn = false;
    nowTurn = 0;
}

void NetworkGameTurnNotifier::ChangeNowTurn(int32_t turn) {
    nowTurn = turn;
    // PENDING: UIManager_InGame::UpdateTurnCount(turn), with the in-match interface.
}

void NetworkGameTurnNotifier::ChangeisLimitTimeSpawn(bool isLimit) {
    isLimitTimeSpawn = isLimit;
}

void NetworkGameTurnNotifier::OnClientReconnect() {
    // PENDING: the client's picture of the current state after a reconnect, with the client side of the notifier.
}

// The clients' reactions to the phase calls come with the client side of the notifier.

void NetworkGameTurnNotifier::RpcUpdateNowTurn() {
    if (!ReceivedOnClient(*this, "RpcUpdateNowTurn")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcCloseBattleIntro() {
    if (!ReceivedOnClient(*this, "RpcCloseBattleIntro")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcStandbyPhaseBegin(float time) {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseBegin")) return;
    totalTurnTime = time;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcStandbyPhaseBeginEnd() {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseBeginEnd")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcStandbyPhaseBeginEnd2() {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseBeginEnd2")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcStandbyPhaseShowNocardUI(int32_t /*northPortalDmg*/, int32_t /*southPortalDmg*/) {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseShowNocardUI")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcStandbyPhaseAfter() {
    if (!ReceivedOnClient(*this, "RpcStandbyPhaseAfter")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcMonsterBattlePhaseBegin() {
    if (!ReceivedOnClient(*this, "RpcMonsterBattlePhaseBegin")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcShowMonsterSpawnFx() {
    if (!ReceivedOnClient(*this, "RpcShowMonsterSpawnFx")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcMonsterBattlePhaseAfter() {
    if (!ReceivedOnClient(*this, "RpcMonsterBattlePhaseAfter")) return;
    Log::Info("Turn({0}) end, {1}", nowTurn.Get(), MatchDigest());
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcBattlePhaseBegin() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseBegin")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcBattlePhaseBeginOnSuddenDeath() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseBeginOnSuddenDeath")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcBattlePhaseBeginEnd() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseBeginEnd")) return;
    // PENDING: the client's reaction.
}

void NetworkGameTurnNotifier::RpcBattlePhaseAfter() {
    if (!ReceivedOnClient(*this, "RpcBattlePhaseAfter")) return;
    Log::Info("Turn({0}) end, {1}", nowTurn.Get(), MatchDigest());
    // PENDING: the client's reaction.
}

REGISTER_COMPONENT(NetworkGameTurnNotifier);

}  // namespace duelgate
