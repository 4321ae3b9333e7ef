#pragma once

#include <cstdint>

#include "game/match/EStateType.h"
#include "platform/replication/Replicated.h"

namespace duelgate {

/// Carries the turn number and state from the server to every client, and announces each phase with its calls. The
/// turn number grows by one on every change into a state with the standby bit, `EndGame` included.
class NetworkGameTurnNotifier : public Replicated {
public:
    static constexpr float kSendIntervalSeconds = 0.03f;

    /// The first turn whose standby shows the surrender flag, but in the tutorial, where it shows from the start. The
    /// server takes no surrender before it either.
    static constexpr int kSurrenderFromTurn = 4;

    void Describe(Fields& fields) override;
    float SendIntervalSeconds() const override { return kSendIntervalSeconds; }

    // Server

    /// The listener of the state machine's changes.
    void ChangeNextState(EStateType type);
    void ResetNotifier();

    /// Client: a reconnected client rebuilds the picture of the current state.
    void OnClientReconnect();

    /// Client: a client that joins a standby after its opening call counts down what is left of it. `left` is what the
    /// server's timer of the standby of `time` seconds has left, more than `time` before that timer starts.
    void ResumeStandbyCountdown(float time, float left);

    // Synchronised, in this order. The turn number holds a 16-bit value, packed on the wire.

    Synced<int32_t> nowTurn{this, &NetworkGameTurnNotifier::ChangeNowTurn};
    Synced<EStateType> turnType{this, EStateType::None};
    Synced<bool> isLimitTimeSpawn{this, &NetworkGameTurnNotifier::ChangeisLimitTimeSpawn};
    Synced<bool> isLastOffence{this};

    // The fourteen calls, in the order of registration.

    CLIENT_CALL(RpcUpdateNowTurn);
    CLIENT_CALL(RpcCloseBattleIntro);
    CLIENT_CALL(RpcStandbyPhaseBegin, float time);
    CLIENT_CALL(RpcStandbyPhaseBeginEnd);
    CLIENT_CALL(RpcStandbyPhaseBeginEnd2);
    CLIENT_CALL(RpcStandbyPhaseShowNocardUI, int32_t northPortalDmg, int32_t southPortalDmg);
    CLIENT_CALL(RpcStandbyPhaseAfter);
    CLIENT_CALL(RpcMonsterBattlePhaseBegin);
    CLIENT_CALL(RpcShowMonsterSpawnFx);
    CLIENT_CALL(RpcMonsterBattlePhaseAfter);
    CLIENT_CALL(RpcBattlePhaseBegin);
    CLIENT_CALL(RpcBattlePhaseBeginOnSuddenDeath);
    CLIENT_CALL(RpcBattlePhaseBeginEnd);
    CLIENT_CALL(RpcBattlePhaseAfter);

    // Client only
    float timerDelay = 0;
    float totalTurnTime = 0;
    float nowTurnTime = 0;

protected:
    /// Makes itself the turn driver's notifier, on the server and on clients.
    void OnStart() override;

    void ChangeNowTurn(int32_t turn);
    void ChangeisLimitTimeSpawn(bool isLimit);

private:
    static constexpr float kStandbyViewDelaySeconds = 1.5f;
    static constexpr float kBattleViewDelaySeconds = 0.5f;

    Routine StandbyPhaseBeginSequence();
    /// The standby countdown, on the wall clock.
    Routine ClientTimer();
    /// The countdown that the last standby call or rejoin started.
    RoutineHandle countdown;
    Routine MonsterPhaseBeginSequence();
    Routine BattlePhaseBeginSequence(bool isSuddenDeath);
};

}  // namespace duelgate
