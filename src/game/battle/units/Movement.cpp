/*
 * Steers a unit on the server with a navigation agent and shows the resulting motion on clients.
 * StartMove enables the agent and clears its stopped flag. Move then sets the speed and
 * destination at each step and hands control to the ByPass routine when an ally stands in the way,
 * and StopMove ends the walk. A dedicated server publishes a packed position and a yaw in whole
 * degrees, and the hooks of those values turn them into interpolation in OnFrame. Warps take a
 * separate path: ServerWarp moves the agent, while the client calls place the object at once and
 * cancel any interpolation in progress.
 */
#include "game/battle/units/Movement.h"

#include <cmath>

#include "game/battle/units/GameHelper.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitData.h"
#include "game/battle/units/UnitFx.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/WalkableArea.h"
#include "platform/object/Fields.h"
#include "platform/physics/Queries.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(Movement);
REGISTER_COMPONENT(NoneMovement);

namespace {

// Position states in which a walking step becomes a stop instead. Both Move and InvisibleMove test
// this mask.
constexpr EPositionState kNoWalkStates = EPositionState::Standby | EPositionState::Stop | EPositionState::Die;

Quat Yaw(float degrees) {
    return FromEuler(Vec3{0, degrees, 0});
}

// The unit itself does not count as its own ally, and inactive or dead units are ignored, so they
// neither block the way nor weigh on the choice of side.
bool IsLivingAlly(const Unit& unit, const Unit& self) {
    return &unit != &self && unit.isActive.Get() && !unit.isDie.Get() &&
           unit.ownerFieldType.Get() == self.ownerFieldType.Get();
}

bool IsProvoked(const Unit& unit) {
    return HasAny(unit.UnitState(), EUnitState::ProvokePure);
}

// The effect is scaled once it has started.
void PlayOneShot(const std::string& key, Vec3 position, std::optional<float> scale) {
    const Ref<Object> fx = PlayOneShotFx(key, position);
    if (fx && scale) fx->SetLocalScale(Vec3{*scale});
}

}  // namespace

void Movement::Describe(Fields& fields) {
    fields.Optional("movementType", movementType);
}

// Priorities: the lower, the more the others give way.

int Movement::MovingPriorityOf(EMovementType type, bool isMeleeRow) {
    // The weight classes ignore the melee flag and keep one number whether walking or standing.
    // Other units get a number 5 lower at rest (melee 50 against 55, others 60 against 65), and
    // IsWayBlocked relies on that gap: a standing melee unit at 50 blocks a walking one at 55, but
    // a standing non-melee unit at 60 does not.
    switch (type) {
        case EMovementType::Heavy: return 30;
        case EMovementType::VeryHeavy: return 25;
        default: return isMeleeRow ? 55 : 65;
    }
}

int Movement::RestingPriorityOf(EMovementType type, bool isMeleeRow) {
    switch (type) {
        case EMovementType::Heavy: return 30;
        case EMovementType::VeryHeavy: return 25;
        default: return isMeleeRow ? 50 : 60;
    }
}

int Movement::MovingPriority() const {
    // A missing unit or data row counts as not melee.
    return MovingPriorityOf(movementType, unit && unit->data && unit->data->IsMeleeUnitData());
}

int Movement::RestingPriority() const {
    return RestingPriorityOf(movementType, unit && unit->data && unit->data->IsMeleeUnitData());
}

// The unit and agent are looked up here, and the other methods tolerate either being absent. The
// huge acceleration and turn speed make the agent reach its set speed and heading practically at
// once, so the motion follows SetSpeed without a ramp.
void Movement::OnEnable() {
    Replicated::OnEnable();
    unit = FindComponent<Unit>();
    agent = FindComponent<NavAgent>();
    if (agent) {
        agent->SetAvoidanceQuality(AvoidanceQuality::Low);
        agent->SetAcceleration(100'000'000);
        agent->SetBrakesOnArrival(true);
        agent->SetTurnSpeed(1'000'000);
    }
    // A static setting, not tied to this agent, so it is set even when the unit has none.
    NavAgent::SetPredictionSeconds(5);
}

// Server

void Movement::StartMove() {
    // Must run before Move can steer, since Move returns while the agent is stopped. The stopped
    // flag is cleared only on the mesh, but OnStartMove is raised wherever the agent stands.
    isCompleteStop = false;
    if (!agent) return;
    agent->SetEnabled(true);
    agent->SetPriority(MovingPriority());
    if (agent->IsOnMesh()) agent->SetStopped(false);
    if (OnStartMove) OnStartMove.Raise(this);
}

void Movement::Move(Vec3 targetPos, float forceSpeed) {
    if (!unit || !agent) return;
    // Stopping with sync on also tells the animator that the unit no longer moves.
    if (unit->InCludedPosState(kNoWalkStates)) {
        StopMove(true);
        return;
    }
    if (agent->IsStopped()) return;

    speed = forceSpeed != 0 ? forceSpeed : unit->GetMoveSpeed();
    agent->SetSpeed(speed);
    // While a detour runs and there is a target, ByPass owns the destination. Going on would
    // overwrite the detour point with targetPos. The speed has been refreshed by then, so a change
    // still reaches the agent during the detour.
    if (isByPassStart && unit->Target()) return;
    if (unit->TargetCount() > 1 && !IsProvoked(*unit)) unit->TargetInitialize();

    const float velocity = Length(agent->Velocity());
    // Only a crawl counts as stuck: 0.05 does, exactly 0 does not. Halt leaves a velocity of
    // exactly zero, so an agent that has just been released from a stop is not mistaken for a
    // stuck one.
    const bool stuck = velocity < 0.1f && velocity != 0;
    // An agent that standing allies have walled in squeezes through them on its own, if it keeps its course.
    if ((IsWayBlocked() || stuck) && !agent->IsWalledIn()) {
        // The flag is raised before the routine starts because ByPass leaves at once without it,
        // and it also keeps a second routine from starting. A side chosen earlier is kept, so
        // successive detours go round the same way until StopMove resets it to 0.
        if (!isByPassStart) {
            isByPassStart = true;
            if (isByPassDir == 0) isByPassDir = ChooseByPassSide();
            StartRoutine(ByPass());
        }
    } else {
        agent->SetDestination(targetPos);
    }

    if (IsDedicatedServer()) Publish(agent->IsStopped());
    if (unit->skillEvents.OnSkillUpdateFromMove) unit->skillEvents.OnSkillUpdateFromMove.Raise();
}

bool Movement::IsWayBlocked() const {
    const Vec3 forward = GetObject()->Forward();
    const Vec3 right = GetObject()->Right();
    // The ray starts 1.5 ahead of the unit, leans slightly to the right and reaches 2 further.
    // Only the object it hits is examined, so a hit on anything but a living ally reads as a clear
    // way.
    const Ray probe(Position() + forward * 1.5f, forward * 0.85f + right * 0.15f);
    const auto hit = CastRay(probe, 2);
    if (!hit) return false;
    const Ref<Unit> other = hit->object->FindComponent<Unit>();
    if (!other || !IsLivingAlly(*other, *unit)) return false;
    const Ref<Movement> otherMovement = other->movement;
    const Ref<NavAgent> otherAgent = otherMovement ? otherMovement->agent : nullptr;
    // The strict comparison matters: two heavy units both hold 30, so neither counts as blocking
    // the other. The ally must also be stopped, as one that still walks may clear the way by
    // itself.
    return otherAgent && otherAgent->Priority() < agent->Priority() && agent->IsOnMesh() && otherAgent->IsOnMesh() &&
           otherAgent->IsStopped();
}

int Movement::CountAlliesAround(Vec3 center) const {
    int count = 0;
    for (const Ref<Object>& found : FindTouchingSphere(center, 1)) {
        const Ref<Unit> other = found->FindComponent<Unit>();
        if (other && IsLivingAlly(*other, *unit)) ++count;
    }
    return count;
}

// Samples a sphere of radius 1 centred one step to each side of the unit.
int Movement::ChooseByPassSide() const {
    const Vec3 right = GetObject()->Right();
    const int onRight = CountAlliesAround(Position() + right);
    const int onLeft = CountAlliesAround(Position() - right);
    return ByPassSideOf(onRight, onLeft, GameManagerBase::MatchRandom());
}

int Movement::ByPassSideOf(int alliesRight, int alliesLeft, Random& random) {
    // With 3 allies on the right and 1 on the left the result is -1, the left. Only equal counts
    // draw from the random source, so an uneven count does not advance the match's sequence.
    if (alliesRight != alliesLeft) return alliesRight < alliesLeft ? 1 : -1;
    return random.Int(0, 2) == 1 ? 1 : -1;
}

bool Movement::IsByPassProbeFree(Vec3 from, Vec3 direction) {
    // The cast is limited to the unit layers, so walls do not matter here; ChooseDetour checks the
    // walkable area separately.
    return !CastRay(Ray(from, direction), 2, Unit::UnitLayers());
}

// Pure geometry: the probes come in as functions, so the choice depends on nothing but the
// arguments. The point starts as the unit's own position and keeps that value when no probe is
// free.
Movement::Detour Movement::ChooseDetour(const ByPassProbe& probe, int side,
                                        const std::function<bool(Vec3 direction)>& isFree,
                                        const std::function<bool(Vec3 from, Vec3 to)>& isWayBlocked) {
    const Vec3 p = probe.position;
    Detour detour{p, side};
    // Side 0 skips the probes. It comes up when StopMove clears the chosen side during the frame
    // that ByPass waits before choosing.
    if (side != 0) {
        const Vec3 aside = probe.right * static_cast<float>(side);
        // The diagonal is normalized, so the point lies exactly the speed away: with speed 3,
        // forward +z and right +x, side 1 gives about (2.1, 0, 2.1) from the unit.
        if (isFree(probe.forward + aside)) {
            detour.point = p + Normalized(probe.forward + aside) * probe.speed;
        } else if (isFree(aside)) {
            // The sideways step scales with the actual velocity as well as the speed, so a
            // crawling agent gets a near point: speed 3 and velocity 0.05 give 0.15.
            detour.point = p + aside * probe.velocity * probe.speed;
        } else if (isFree(-probe.forward + aside)) {
            detour.point = p + Normalized(-probe.forward + aside) * probe.speed;
        } else {
            detour.side = -side;
        }
    }
    // A detour point that cannot be reached turns the detour round; for the rest of it the unit holds its place.
    if (isWayBlocked(p, detour.point)) {
        detour.side = -detour.side;
        detour.point = p;
    }
    return detour;
}

// Move starts this after raising isByPassStart. The destination is set once, and the loop then
// only waits, publishes and watches for a reason to end.
Routine Movement::ByPass() {
    if (!isByPassStart) co_return;
    co_await NextFrame();

    const Vec3 p = Position();
    const ByPassProbe probe{p, GetObject()->Forward(), GetObject()->Right(), speed,
                            agent ? Length(agent->Velocity()) : 0};
    const Detour chosen = ChooseDetour(
        probe, isByPassDir, [&](Vec3 direction) { return IsByPassProbeFree(p, direction); },
        [](Vec3 from, Vec3 to) { return WalkableArea::IsWayBlocked(from, to); });
    // Keeps a flipped side for the next detour, which then tries the other way round.
    isByPassDir = chosen.side;
    const Vec3 detour = chosen.point;
    if (agent && agent->IsOnMesh()) agent->SetDestination(detour);

    float timer = 0;
    co_await NextFrame();
    while (true) {
        timer += Clock::Delta();
        // StopMove clears the flag, so a halted unit leaves the detour on the next pass. Losing
        // the target ends it too, since Move steers by itself again without one.
        if (!isByPassStart || !unit || !unit->Target()) break;
        // Move returns before its own Publish during a detour, so the position is sent from here.
        if (IsDedicatedServer()) Publish(false);
        if (unit->TargetCount() > 1 && !IsProvoked(*unit)) unit->TargetInitialize();
        if (timer > 1) break;
        co_await NextFrame();
    }
    // Gives the destination back to Move. If the way is still blocked, its next step starts a new
    // detour.
    isByPassStart = false;
}

void Movement::StopMove(bool isSync) {
    if (!agent) return;
    // InvisibleStartMove switched the agent off. It has to be on again here, or the check below
    // would return before the unit is halted.
    if (unit && unit->IsInvisible()) agent->SetEnabled(true);
    // An agent already stopped returns early, so repeated stops do not reset the priority or call
    // the animator again.
    if (!agent->IsOnMesh() || !agent->IsEnabled() || agent->IsStopped()) return;
    isByPassStart = false;
    isByPassDir = 0;
    agent->SetPriority(RestingPriority());
    Halt(isSync);
}

// The caller must have checked the agent. Aiming at the unit's own position drops the old
// destination, so a later release does not resume the former path.
void Movement::Halt(bool isSync) {
    agent->SetDestination(Position());
    agent->SetVelocity(Vec3{0});
    agent->SetStopped(true);
    if (isSync && unit && unit->unAnimator) unit->unAnimator->SetIsMove(false);
}

// Ignores position state, targets and detours, and does not clear the stopped flag.
void Movement::ForceMove(Vec3 targetPos) {
    if (!agent || !unit) return;
    if (!agent->IsEnabled()) agent->SetEnabled(true);
    speed = unit->GetMoveSpeed();
    agent->SetSpeed(speed);
    agent->SetDestination(targetPos);
}

void Movement::StopMovement() {
    if (agent) agent->SetEnabled(false);
}

void Movement::InvisibleStartMove() {
    isCompleteStop = false;
    if (agent) agent->SetEnabled(false);
}

// With the agent switched off the unit walks in a straight line by its transform, without path
// finding or avoidance. It must turn first, because the step is taken along its forward direction.
void Movement::InvisibleMove(Vec3 targetPos) {
    if (!unit) return;
    if (unit->InCludedPosState(kNoWalkStates)) {
        StopMove(true);
        return;
    }
    GetObject()->LookAt(targetPos);
    SetPosition(Position() + GetObject()->Forward() * Clock::Delta() * unit->GetMoveSpeed());
    if (unit->TargetCount() > 1 && !HasAll(unit->UnitState(), EUnitState::Provoke)) unit->TargetInitialize();
    if (IsDedicatedServer()) Publish(false);
}

float Movement::GetVelocity() const {
    return agent ? Length(agent->Velocity()) : 0;
}

int Movement::GetPriority() const {
    return agent ? agent->Priority() : 0;
}

bool Movement::IsCompleteStop() const {
    return GetVelocity() == 0 && isCompleteStop;
}

void Movement::ServerWarp(Vec3 pos, Quat rot) {
    // The agent is enabled first, since the mesh check and the warp follow. The destination then
    // moves along with it, otherwise the agent would walk back towards its previous goal.
    StartMove();
    if (agent && agent->IsOnMesh()) {
        agent->Warp(pos);
        agent->SetDestination(pos);
    }
    SetRotation(rot);
}

void Movement::Publish(bool isStopped) {
    const SyncPosInt packed(Position(), isStopped);
    if (packed.CompressPos != SyncBodyPosition->CompressPos) SyncBodyPosition = packed;
    // The remainder keeps its sign, so negative angles are shifted: -90 becomes 270. The fraction
    // is cut off before the second comparison, so a turn from 5.2 to 5.8 degrees sends nothing.
    float yaw = std::fmod(GetObject()->Euler().y, 360.0f);
    if (yaw < 0) yaw += 360;
    if (static_cast<float>(SyncBodyRotationY.Get()) != yaw) {
        const auto whole = static_cast<int32_t>(yaw);
        if (whole != SyncBodyRotationY.Get()) SyncBodyRotationY = whole;
    }
}

void Movement::OnFrame() {
    Replicated::OnFrame();
    if (!unit) return;
    // A dedicated server never interpolates. It publishes during the battle turn even when Move is
    // not being called, but skips units parked below the height limit.
    if (IsDedicatedServer()) {
        if (GameTurnBase::IsBattleTurn() && unit->isActive.Get() && !unit->isDie.Get() && agent && agent->IsEnabled() &&
            Position().y > Unit::kParkedBelowHeight) {
            Publish(agent->IsStopped());
        }
        return;
    }
    if (!IsPureClient() || !isMoveSet) return;
    if (!unit->isActive.Get() || unit->isDie.Get() || !unit->IsBattlePosState()) return;
    // The timer reaches 1 after 0.1 s: frames of 0.025 s add 0.25 each, so four complete the way.
    // The clamp makes a long frame land on destPos rather than beyond it.
    mTimer += 10 * Clock::Delta();
    SetPosition(Lerp(startPos, destPos, std::clamp(mTimer, 0.0f, 1.0f)));
    if (mTimer >= 1) {
        isMoveSet = false;
        mTimer = 0;
        destPos = Position();
    }
}

// Client

void Movement::ChangePosition(SyncPosInt pos) {
    isStopState = pos.isStopState();
    if (!IsPureClient()) return;
    // Starts from the place currently shown, so an update that arrives midway bends the motion
    // without a jump.
    startPos = Position();
    destPos = pos.ToVector();
    mTimer = 0;
    isMoveSet = true;
}

void Movement::ClientChangeRotation(int32_t rot) {
    if (IsPureClient()) SetRotation(Yaw(static_cast<float>(rot)));
}

void Movement::ClientMove(Vec3 targetPos) {
    if (IsServer()) return;
    startPos = Position();
    destPos = targetPos;
    mTimer = 0;
    isMoveSet = true;
}

void Movement::ClientStop(Vec3 targetPos) {
    ClientMove(targetPos);
}

void Movement::ClientRotate(float targetRot) {
    if (!IsServer()) SetRotation(Yaw(targetRot));
}

void Movement::ClientWarp(Vec3 pos, Quat rot) {
    if (!IsClient()) return;
    // The pending interpolation has to be cancelled, or OnFrame would drag the object back towards
    // its old destination on the next frame.
    isMoveSet = false;
    mTimer = 0;
    destPos = pos;
    SetRotation(rot);
    SetPosition(pos);
}

void Movement::ClientReady() {
    mTimer = 0;
    isMoveSet = false;
    isStopState = true;
    destPos = Position();
}

void Movement::RpcWarp(const SyncPosInt& warpDest, float warpRotY) {
    // Where the rules run, the server's own warp has moved the object already.
    if (Replication::IsServerActive()) return;
    ClientWarp(warpDest.ToVector(), Yaw(warpRotY));
}

void Movement::RpcWarpToPosWithFxType(EWarpFxType fxType, const SyncPosInt& syncPos, int32_t rotY) {
    const Vec3 position = syncPos.ToVector();
    ClientWarp(position, Yaw(static_cast<float>(rotY)));
    // Other effect types warp without an effect. No scale is passed, so the effect keeps its own
    // size.
    if (fxType == EWarpFxType::LocationFx) PlayOneShot("CFX_0042", position, std::nullopt);
}

void Movement::RpcWarpToOffenceStayPos() {
    ClientWarp(GameHelper::OffenceStayPos, kNoRotation);
}

void Movement::RpcWarpToOffenceStayPosWithFx(const std::string& fxKey, const SyncPosInt& pressedFxPos) {
    ClientWarp(GameHelper::OffenceStayPos, kNoRotation);
    // Plays where the unit was, as given by the server, because the object has already been moved
    // to the stay position.
    PlayOneShot(fxKey, pressedFxPos.ToVector(), unit ? unit->unitDeathFxSize() : 1);
}

void Movement::RpcWarpToOffenceStayPosWithDeathFx(FieldType ownerField, DeathType deathType,
                                                  const SyncPosInt& pressedFxPos) {
    // The warp precedes the switch, so DeathType::None still removes the unit from the field, just
    // without an effect.
    ClientWarp(GameHelper::OffenceStayPos, kNoRotation);
    const Vec3 position = pressedFxPos.ToVector();
    std::string key;
    bool showsRefund = false;
    switch (deathType) {
        case DeathType::None: return;
        // The effect depends on whether the dead unit belongs to this client's side.
        case DeathType::Normal: key = ownerField == PlayerInfo::GetMyFieldType() ? "CFX_0004" : "CFX_0015"; break;
        case DeathType::SignOfDeath: key = "CFX_0041"; break;
        case DeathType::Monster: key = "CFX_0016"; break;
        case DeathType::Standby:
            key = "CFX_0006";
            showsRefund = true;
            break;
        case DeathType::Standby_SignOfDeath:
            key = "CFX_0041";
            showsRefund = true;
            break;
        default:
            // An unknown type is logged and shown with the same effect as a monster's death.
            Log::Error("{0} : {1}, DeathType({2}) is not implemented.", "Movement",
                       "RpcWarpToOffenceStayPosWithDeathFx", static_cast<int>(deathType));
            key = "CFX_0016";
            break;
    }
    PlayOneShot(key, position, unit ? unit->unitDeathFxSize() : 1);
    if (showsRefund) ShowRefund(position);
}

void Movement::ShowRefund(Vec3 position) const {
    if (!unit || !unit->ClientIsMyUnit()) return;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    const int ratio = root ? static_cast<int>(root->IngameSetting().IncomeCostRatio) : 0;
    // Multiplying first keeps the integer division useful: cost 5 and ratio 20 give 50 / 20 = 2. A
    // ratio of 0 shows 0 instead of dividing by it. The amount is only displayed here, and only to
    // the unit's owner.
    const int amount = ratio == 0 ? 0 : unit->GetCost() * 10 / ratio;
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        ui->ShowTakeIncomeUI_OnField(amount, position);
        ui->ShowTakeIncomeUI(amount);
    }
}

void Movement::RpcPRWarpWithFx(const std::string& fxKey, const SyncPosInt& pressedPos, float warpRotY) {
    const Vec3 position = pressedPos.ToVector();
    ClientWarp(position, Yaw(warpRotY));
    PlayOneShot(fxKey, position, std::nullopt);
}

void Movement::RpcPWarpWithFx(const std::string& fxKey, const SyncPosInt& pressedPos) {
    const Vec3 position = pressedPos.ToVector();
    ClientWarp(position, kNoRotation);
    PlayOneShot(fxKey, position, std::nullopt);
}

void Movement::RpcReadySync() {
    ClientReady();
}

// Buildings and other units that never walk

void NoneMovement::OnEnable() {
    // The base call must come first, since it finds the unit and agent that FixedPriority and the
    // next line use.
    Movement::OnEnable();
    if (agent) agent->SetPriority(FixedPriority());
}

int NoneMovement::FixedPriority() const {
    return unit && unit->IsBuilding ? 20 : 0;
}

// Unlike the base version this does not raise OnStartMove, and the priority is the same as at
// rest.
void NoneMovement::StartMove() {
    isCompleteStop = false;
    if (!agent) return;
    agent->SetEnabled(true);
    agent->SetPriority(FixedPriority());
    agent->SetStopped(false);
}

void NoneMovement::Move(Vec3 /*targetPos*/, float /*forceSpeed*/) {
    // A unit that does not walk uses its movement step only to initialise its targets again.
    if (unit) unit->TargetInitialize();
}

// Replaces the base version so that the fixed priority is not overwritten by a resting one.
void NoneMovement::StopMove(bool isSync) {
    if (!agent || !agent->IsEnabled() || agent->IsStopped()) return;
    agent->SetPriority(FixedPriority());
    Halt(isSync);
}

}  // namespace duelgate
