#pragma once

#include <memory>
#include <optional>

#include "game/match/EStateType.h"
#include "game/match/StateMachine.h"
#include "platform/object/Component.h"
#include "platform/scene/Scenes.h"
#include "platform/text/NamedEnum.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class NetworkGameTurnNotifier;

NAMED_ENUM(EGameTurnType, NormalGameTurn, Tutorial, MotionTestGameTurn, NormalGameTurn_Tutorial,
           ProductionGameTurn = 3);

/// The turn driver of a match, on an object named "GameTurn". It owns the state machine where the rules run; its
/// static reads follow the replicated notifier, so they answer alike on the server and on clients.
class GameTurnBase : public Component {
public:
    /// The driver of the current match.
    static Ref<GameTurnBase> Instance();

    /// Makes the driver of kind `T` on a new "GameTurn" object, or answers the one the scene has.
    template <class T>
    static Ref<T> CreateGameTurn();

    // The virtual operations, in order.

    virtual EGameTurnType GameTurnType() const = 0;

    /// Builds the machine and its graph.
    virtual void Initialize() = 0;
    virtual void StartGameTurn();

    /// Whole seconds left of the standby phase.
    int RemainTurnTime() const;
    /// Kept, and read by nothing.
    void SetRemainTurnTime(int seconds) { remainTurnTime = seconds; }

    /// Server: the seconds that the standby's timer has left; before it starts, the standby's length and the wait until
    /// it does. Nothing while no standby has told its clients that it opens.
    std::optional<float> StandbyTimeLeft() const;

    StateMachine& TurnStateMachine() { return *turnStateMachine; }

    // Static reads. Without a notifier: -1, `None` and false.

    static Ref<NetworkGameTurnNotifier> Notifier();
    static void SetNotifier(Ref<NetworkGameTurnNotifier> notifier);
    static int NowTurn();
    static EStateType CurrentState();
    static bool IsBattleTurn();
    static bool IsStandbyTurn();
    static bool IsMonsterTurn();
    static bool EqualsTurnState(EStateType mask);

    /// The running match time in seconds, advanced on every fixed step once the driver has started.
    static float time();

    /// The last phase the notifier was told of.
    static EStateType LastState();
    static void SetLastState(EStateType state);

    /// Forgets the driver, the notifier, the match time and the last state, with the match root.
    static void ReleaseStatics();

    bool isTimeStart = false;
    DateTime turnStartTime;
    /// When the timer of the standby that the clients were told of is due to start; nothing outside a standby.
    std::optional<DateTime> standbyTimerDue;
    /// North's share of the damage dealt to the boss of the running monster phase, once the boss has fallen and taken
    /// its totals with it; nothing before.
    std::optional<float> fallenBossNorthShare;
    float turnTimer = 0;
    int remainTurnTime = 0;
    bool isGamStart = false;

protected:
    void OnFixedStep() override;

    std::unique_ptr<StateMachine> turnStateMachine;

private:
    static void SetInstance(Ref<GameTurnBase> driver);
    static Ref<GameTurnBase> FindGameTurn();
    static void AddNotifierHandler(GameTurnBase& driver);
};

template <class T>
Ref<T> GameTurnBase::CreateGameTurn() {
    if (const Ref<GameTurnBase> present = FindGameTurn()) {
        SetInstance(present);
        return present.template As<T>();
    }
    const Ref<T> driver = Object::Create("GameTurn")->template AddComponent<T>();
    SetInstance(driver);
    driver->Initialize();
    AddNotifierHandler(*driver);
    return driver;
}

}  // namespace duelgate
