/*
 * Spawns units when a unit dies, runs a bare test cast, flies a rocket on the clients and steers a
 * unit toward buildings. The summons and the test cast raise isUseSkill, start a coroutine that
 * waits out its delays, and call Initialize at the end to make the skill ready again. Client calls
 * carry the visible part, while spawning stays in the coroutines. The rocket goes through two
 * client steps, readying and firing, which share one fire effect.
 */
#include "game/battle/skills/catalogue/SummonSkillTypes.h"

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/fx/FxBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// Plays a one-time effect where the skill stands; nothing for an empty key.
void PlayOneTime(const std::string& key, Vec3 position) {
    if (key.empty()) return;
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(key, position)) fx->On({});
}

}  // namespace

REGISTER_COMPONENT(SkillType_Summon_OnEvent);
REGISTER_COMPONENT(SkillType_Test_Summon_OnEvent);
REGISTER_COMPONENT(SkillType_Test_OnlyCasting);
REGISTER_COMPONENT(SkillType_TakeCard);
REGISTER_COMPONENT(SkillType_TakeCard_0039);
REGISTER_COMPONENT(SkillType_AI02);

// The death summon

void SkillType_Summon_OnEvent::RegistEvent() {
    if (!BeginRegistEvent()) return;
    // Another event type is logged but does not stop the registration: the die hook is added in
    // either case.
    if (eventType != EEventType::OnDie) {
        Log::Error("{0} : {1}, EEventType({2}) is not implemented.(Default is EEventType.OnDie)", ClassName(),
                   "RegistEvent", static_cast<int>(eventType));
    }
    refUnit->skillEvents.OnUseSkillAtDie.Add(this, &SkillType_Summon_OnEvent::UseSkill);
    RegistActionEvent();
}

void SkillType_Summon_OnEvent::DataSetting(const DataTexts& data) {
    eventType = static_cast<EEventType>(SkillHelper::StringParseToInt(*this, data[0], 0));
    summonCount = SkillHelper::StringParseToInt(*this, data[1], 1);
    // A missing text becomes an empty key.
    summonUnitKey = data[7].value_or("");
}

void SkillType_Summon_OnEvent::UseSkill() {
    if (isUseSkill) return;
    isUseSkill = true;
    // The summons are owed from this moment: a monster phase whose last fighter this was waits for them, so that
    // they fight in it rather than after it.
    HoldForSummons();
    // The death that follows the hook parks the unit: its place is taken now.
    diePos = refUnit->Position();
    dieRight = refUnit->GetObject()->Right();
    dieRot = refUnit->Rotation();
    dieSide = refUnit->ownerFieldType;
    dieState = refUnit->positionState;
    StartRoutine(ActiveSkill({}));
}

// Works from the die fields that UseSkill filled and never reads the unit's place again, since the
// unit is parked by the time the delay ends.
Routine SkillType_Summon_OnEvent::ActiveSkill(std::string /*targetName*/) {
    CallRpcActiveSkill();
    co_await Seconds(kSummonDelaySeconds);
    for (int i = 0; i < summonCount; ++i) {
        // Renewed before each spawn. The hold taken in UseSkill lasts 1 s and the delay is 0.2 s,
        // so the first renewal comes while that hold still runs.
        HoldForSummons();
        // The row starts at the fallen unit's own place and grows to its right: a count of 3 gives
        // offsets of 0, 1 and 2 units. A count of 0 or less spawns nothing.
        NetworkSpawner::SpawnSubCharacter(summonUnitKey, skillLevel, diePos + dieRight * static_cast<float>(i), dieRot,
                                          dieSide, dieState);
    }
    co_await NextFrame();
    Initialize();
}

void SkillType_Summon_OnEvent::HoldForSummons() {
    // Without a manager there is no hold, but the summons still appear.
    if (const Ref<GameManagerBase> manager = GameManagerBase::Instance())
        manager->SetServerSpawnWaitSubCharTime(kSpawnWaitSeconds);
}

void SkillType_Summon_OnEvent::RpcActiveSkill() {
    PlayOneTime(summonFxKey, Position());
}

// The test summon

void SkillType_Test_Summon_OnEvent::Describe(Fields& fields) {
    SkillComponent::Describe(fields);
    fields.Optional("summonCount", summonCount);
    fields.Optional("summonUnitKey", summonUnitKey);
}

void SkillType_Test_Summon_OnEvent::RegistEvent() {
    if (!BeginRegistEvent()) return;
    if (eventType != SkillType_Summon_OnEvent::EEventType::OnDie) {
        Log::Error("{0} : {1}, EEventType({2}) is not implemented.(Default is EEventType.OnDie)", ClassName(),
                   "RegistEvent", static_cast<int>(eventType));
    }
    refUnit->skillEvents.OnUseSkillAtDie.Add(this, &SkillType_Test_Summon_OnEvent::UseSkill);
    RegistActionEvent();
}

void SkillType_Test_Summon_OnEvent::UseSkill() {
    if (isUseSkill) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine SkillType_Test_Summon_OnEvent::ActiveSkill(std::string /*targetName*/) {
    isUseSkill = true;
    refUnit->SetChannelingSkill(true);
    if (refUnit->movement) refUnit->movement->StopMove(false);
    CallRpcActiveSkill();
    // The pose and side are copied before OnDie below, because a completed death can move the unit
    // away from where the row should stand.
    const Vec3 position = refUnit->Position();
    const Vec3 right = refUnit->GetObject()->Right();
    const Quat rotation = refUnit->Rotation();
    const FieldType side = refUnit->ownerFieldType;
    CallRpcCastingSkill();
    co_await Seconds(kChannelSeconds);
    // The unit can die by other means during the channel, so the death is completed here just when
    // that has not happened.
    if (!refUnit->isDie) refUnit->OnDie(true, false);
    co_await Seconds(kSpawnDelaySeconds);
    for (int i = 0; i < summonCount; ++i) {
        // Spawned in the Stop state, so that a summon does not fight until the switch to Battle
        // below.
        const Ref<Character> summoned = NetworkSpawner::SpawnCharacter(
            side, summonUnitKey, skillLevel, position + right * static_cast<float>(i), rotation, EPositionState::Stop);
        // This wait sits inside the loop, so the summons are staggered: with a count of 2 they
        // appear about 1.0 s and 2.4 s after the cast starts, and fight from 2.4 s and 3.8 s. A
        // failed spawn still takes its 1.4 s.
        co_await Seconds(kStartFightSeconds);
        if (summoned) summoned->ChangePositionState(EPositionState::Battle);
    }
    Initialize();
    refUnit->SetChannelingSkill(false);
}

void SkillType_Test_Summon_OnEvent::RpcActiveSkill() {
    PlayOneTime(summonFxKey, Position());
}

// The test cast

void SkillType_Test_OnlyCasting::Describe(Fields& fields) {
    SkillComponent::Describe(fields);
    fields.Optional("castingTime", castingTime);
}

void SkillType_Test_OnlyCasting::UseSkill() {
    if (isUseSkill) return;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

Routine SkillType_Test_OnlyCasting::ActiveSkill(std::string /*targetName*/) {
    refUnit->SetChannelingSkill(true);
    if (refUnit->movement) refUnit->movement->StopMove(false);
    CallRpcCastingSkill();
    co_await Seconds(castingTime);
    Initialize();
    refUnit->SetChannelingSkill(false);
}

// The card takers

void SkillType_TakeCard::RegistEvent() {
    if (!BeginRegistEvent()) return;
    // UseSkill is virtual, so this one hook serves the derived skills too: the base does nothing
    // at standby, while the rocket launcher readies its rocket.
    refUnit->skillEvents.OnUseSkillAtStandbyStart.Add(this, [this] { UseSkill(); });
    RegistActionEvent();
}

void SkillType_TakeCard::DataSetting(const DataTexts& data) {
    cardState = SkillHelper::StringParseToInt(*this, data[1], 1);
    cardKey = data[7].value_or("");
}

Routine SkillType_TakeCard::ActiveSkill(std::string /*targetName*/) {
    co_return;
}

void SkillType_TakeCard_0039::Describe(Fields& fields) {
    SkillType_TakeCard::Describe(fields);
    fields.Optional("rocket", rocket);
    fields.Optional("rocketAnimator", rocketAnimator);
    fields.Optional("rocketFxPos", rocketFxPos);
    fields.Optional("rocketSpeed", rocketSpeed);
    fields.Optional("rocketAcc", rocketAcc);
}

void SkillType_TakeCard_0039::UseSkill() {
    if (refUnit && !refUnit->isDie && refUnit->isActive) CallRpcReadyFire();
}

// Spawns the effect once and reuses it in later rounds. Both the readying and the cast call this,
// so a client that fires without having been readied still gets its effect.
bool SkillType_TakeCard_0039::AttachFireFx() {
    if (!fireFx) fireFx = SpawnMaster::SpawnEffect<Fx_Switch>(fireFxKey, Vec3(0));
    if (!fireFx) {
        Log::Error("{0} : {1}, FireFx({2}) can't spawned.", ClassName(), "RpcReadyFire", fireFxKey);
        return false;
    }
    // Without a rocketFxPos the effect hangs on the skill's own object. The local pose is zeroed
    // below so that it sits exactly on its parent.
    fireFx->GetObject()->SetParent(rocketFxPos ? rocketFxPos : GetObject(), KeepPose::Local);
    fireFx->GetObject()->SetLocalPosition(Vec3(0));
    fireFx->GetObject()->SetLocalRotation(kNoRotation);
    return true;
}

void SkillType_TakeCard_0039::RpcReadyFire() {
    // Without the effect the rocket is not put back or shown either.
    if (!AttachFireFx()) return;
    fireFx->Off();
    if (rocket) {
        // The last flight moved the rocket in world space and left it hidden far away, so it must
        // be set back on its parent before it is shown.
        rocket->SetLocalPosition(Vec3(0));
        rocket->SetActive(true);
    }
    if (rocketAnimator) {
        // A "Skill" trigger still pending from an earlier cast would otherwise start the launch
        // motion during standby.
        rocketAnimator->ClearTrigger("Skill");
        rocketAnimator->Trigger("Idle");
    }
}

Vec3 SkillType_TakeCard_0039::FlightDirection(FieldType viewer) {
    // The vector's length is about 1.41, so a speed of 2 moves the rocket about 2.8 units per
    // second. Any side but NORTH gets the second direction.
    return viewer == FieldType::NORTH ? Vec3(0, 1, 1) : Vec3(0, 1, -1);
}

void SkillType_TakeCard_0039::ClientCastingSkill() {
    // The base's part of the cast runs even when the effect cannot be spawned; just the flight is
    // skipped then.
    SkillComponent::ClientCastingSkill();
    if (!AttachFireFx()) return;
    StartRoutine(Fire());
}

// Runs the launch in three stages: the animation trigger, 1.15 s of ignition, then 5 s of flight.
// The speed is a local copy, so the next launch starts again from rocketSpeed.
Routine SkillType_TakeCard_0039::Fire() {
    float timer = kIgniteSeconds;
    float speed = rocketSpeed;
    const float acceleration = rocketAcc;
    const Vec3 direction = FlightDirection(PlayerInfo::GetMyFieldType());
    co_await NextFrame();
    if (rocketAnimator) rocketAnimator->Trigger("Skill");
    co_await NextFrame();
    while (true) {
        timer -= Clock::Delta();
        if (timer <= 0) break;
        co_await NextFrame();
    }
    if (fireFx) fireFx->On({});
    timer = kFlightSeconds;
    while (true) {
        // Moves with the current speed first and accelerates after. With the defaults and a frame
        // of 0.1 s, the first step is 0.2 times the direction and the speed becomes 2.6; after 5 s
        // it is near 32. The rocket is checked each frame because it may be unset or vanish in
        // flight.
        if (rocket) rocket->SetPosition(rocket->Position() + direction * speed * Clock::Delta());
        speed += Clock::Delta() * acceleration;
        timer -= Clock::Delta();
        if (timer <= 0) break;
        co_await NextFrame();
    }
    if (fireFx) fireFx->Off();
    if (rocketAnimator) rocketAnimator->Trigger("Idle");
    // Hidden where the flight ended; RpcReadyFire brings it back.
    if (rocket) rocket->SetActive(false);
}

// The building hunter

void SkillType_AI02::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtBattleStart.Add(
        this, [this] { refUnit->SetFirstPriorityTarget(Unit::ETargetChangeOrder::IsBuilding); });
    if (const Ref<Movement> movement = refUnit->movement) {
        // Set again at each start of a move, so a type given in between does not last into the
        // next walk. A unit without Movement gets just the target rule.
        movement->OnStartMove.Add(this, [](Ref<Movement> moving) {
            if (moving) moving->movementType = EMovementType::Heavy;
        });
    }
    RegistActionEvent();
}

Routine SkillType_AI02::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

}  // namespace duelgate
