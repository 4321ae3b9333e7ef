#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/battle/units/DamageType.h"
#include "game/battle/units/EWarpFxType.h"
#include "game/battle/units/FieldType.h"
#include "game/battle/units/SyncPos.h"
#include "platform/replication/Replicated.h"
#include "platform/routine/Event.h"

namespace duelgate {

class NavAgent;
class Random;
class Unit;

/// How heavily a unit walks: heavier units are given way to.
NAMED_ENUM(EMovementType, None, Heavy, VeryHeavy);

/// Steers a unit on the server with its navigation agent and publishes its ground position and yaw; clients
/// interpolate toward each published position over 0.1 s and apply the warps.
class Movement : public Replicated {
public:
    using OnStartMoveEvent = Event<void(Ref<Movement> movement)>;

    static constexpr float kSendIntervalSeconds = 0.06666f;
    static constexpr int kSendChannel = 1;

    void Describe(Fields& fields) override;
    float SendIntervalSeconds() const override { return kSendIntervalSeconds; }
    int SendChannel() const override { return kSendChannel; }

    // The virtual operations, in order.

    virtual void StopMovement();
    virtual void InvisibleStartMove();
    virtual void InvisibleMove(Vec3 targetPos);
    virtual void StartMove();

    /// One steering step; `forceSpeed` 0 means the unit's own speed.
    virtual void Move(Vec3 targetPos, float forceSpeed);

    virtual void ForceMove(Vec3 targetPos);
    virtual void StopMove(bool isSync);

    // Server

    float GetVelocity() const;
    int GetPriority() const;
    bool IsCompleteStop() const;
    void ServerWarp(Vec3 pos, Quat rot);

    // Client

    void ClientMove(Vec3 targetPos);
    void ClientStop(Vec3 targetPos);
    void ClientRotate(float targetRot);
    void ClientWarp(Vec3 pos, Quat rot);
    void ClientReady();

    /// The hook of `SyncBodyRotationY`; also turns the model for `Unit::RpcReadyAttack`.
    void ClientChangeRotation(int32_t rot);

    // Synchronised, on channel 1. The yaw holds a 16-bit value of whole degrees, packed on the wire.

    Synced<SyncPosInt> SyncBodyPosition{this, &Movement::ChangePosition};
    Synced<int32_t> SyncBodyRotationY{this, &Movement::ClientChangeRotation};

    // Client calls. Every position that the server sends is packed with the stopped flag off.

    CLIENT_CALL(RpcWarp, const SyncPosInt& warpDest, float warpRotY);
    CLIENT_CALL(RpcWarpToPosWithFxType, EWarpFxType fxType, const SyncPosInt& syncPos, int32_t rotY);
    CLIENT_CALL(RpcWarpToOffenceStayPos);
    CLIENT_CALL(RpcWarpToOffenceStayPosWithFx, const std::string& fxKey, const SyncPosInt& pressedFxPos);
    CLIENT_CALL(RpcWarpToOffenceStayPosWithDeathFx, FieldType ownerField, DeathType deathType,
                const SyncPosInt& pressedFxPos);
    CLIENT_CALL(RpcPRWarpWithFx, const std::string& fxKey, const SyncPosInt& pressedPos, float warpRotY);
    CLIENT_CALL(RpcPWarpWithFx, const std::string& fxKey, const SyncPosInt& pressedPos);
    CLIENT_CALL(RpcReadySync);

    EMovementType movementType = EMovementType::None;
    OnStartMoveEvent OnStartMove;

    /// Where a detour starts from and how fast the unit goes.
    struct ByPassProbe {
        Vec3 position{0};
        Vec3 forward{0};
        Vec3 right{0};
        float speed = 0;
        float velocity = 0;  ///< The agent's, as a length.
    };

    struct Detour {
        Vec3 point{0};
        int side = 0;
    };

    /// The emptier side, +1 right or -1 left; a tie is drawn.
    static int ByPassSideOf(int alliesRight, int alliesLeft, Random& random);

    /// The avoidance priorities by weight; a lower number is given way to.
    static int MovingPriorityOf(EMovementType type, bool isMeleeRow);
    static int RestingPriorityOf(EMovementType type, bool isMeleeRow);

    /// A detour's probe: free unless a unit's collider lies within 2 of `from` along `direction`. The collider that
    /// `from` stands in, the unit's own, does not count.
    static bool IsByPassProbeFree(Vec3 from, Vec3 direction);

    /// The detour point on `side` (+1 right, -1 left) by the first free of the ahead, beside and behind probes. With
    /// all three blocked the side flips; a point that the walkable area does not reach flips it as well. Either way the
    /// unit then aims at its own position.
    static Detour ChooseDetour(const ByPassProbe& probe, int side, const std::function<bool(Vec3 direction)>& isFree,
                               const std::function<bool(Vec3 from, Vec3 to)>& isWayBlocked);

protected:
    void OnEnable() override;

    /// Client interpolation, and the server's publishing on a dedicated server.
    void OnFrame() override;

    /// The hook of `SyncBodyPosition`.
    void ChangePosition(SyncPosInt pos);

    /// Publishes the position and yaw when their packed values change.
    void Publish(bool isStopped);

    /// A detour around allied units of up to a second. A blocked detour point flips the side and aims at the unit's
    /// own position.
    Routine ByPass();

    int MovingPriority() const;
    int RestingPriority() const;

    /// Only the ahead-right probe decides: a standing ally there that this unit must give way to.
    bool IsWayBlocked() const;
    int CountAlliesAround(Vec3 center) const;

    /// The emptier side, +1 right or -1 left; a tie is drawn.
    int ChooseByPassSide() const;

    /// Stands the agent where it is, with its velocity exactly zero.
    void Halt(bool isSync);
    void ShowRefund(Vec3 position) const;

    Ref<NavAgent> agent;
    Ref<Unit> unit;
    bool isStopState = false;
    Vec3 destPos{0};
    Vec3 startPos{0};
    bool isMoveSet = false;
    float speed = 0;
    float mTimer = 0;
    bool isByPassStart = false;
    int isByPassDir = 0;  ///< +1 right, -1 left, 0 not chosen.
    bool isCompleteStop = false;
};

/// For units that never walk: the agent is only an obstacle, with a fixed priority.
class NoneMovement final : public Movement {
public:
    void StartMove() override;
    void Move(Vec3 targetPos, float forceSpeed) override;
    void StopMove(bool isSync) override;

protected:
    void OnEnable() override;

private:
    /// 20 for a building, else 0.
    int FixedPriority() const;
};

}  // namespace duelgate
