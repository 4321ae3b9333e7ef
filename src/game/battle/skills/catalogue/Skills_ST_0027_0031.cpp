/*
 * Implements four unit skills that share one pattern: DataSetting fills the numbers from the data
 * row, RegistEvent subscribes handlers to battle events, and the handlers act and send client
 * calls for the effects. The first adds damage to a hit, the second burns a card through a record
 * on the player field, the third runs a long channelled sequence, and the last listens to deaths
 * across the match and summons. ActiveSkill holds the timed part of the second and third; in the
 * other two it only waits a frame, as their work is done in UseSkill.
 */
#include "game/battle/skills/catalogue/Skills_ST_0027_0031.h"

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/match/InGameUI_CardEnergyExtract.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

bool AlwaysUseable() {
    return true;
}

/// The unit of a skill's object: clients have no bound unit, only the object.
Ref<Unit> UnitOf(const SkillComponent& skill) {
    // The bound unit is preferred; the component look-up is the fallback that lets client effects
    // find their unit.
    return skill.RefUnit() ? skill.RefUnit() : skill.GetObject()->FindComponent<Unit>();
}

/// A share of a damage, truncated toward zero, taken off it.
int CutBy(int damage, float share) {
    // The truncation favours the damage: 15 with a share of 0.5 loses 7 and leaves 8, and 1 stays
    // 1 for any share from 0 up to but not including 1.
    return damage - ShareTruncated(damage, share);
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0027);
REGISTER_COMPONENT(Skill_ST_0029);
REGISTER_COMPONENT(Skill_ST_0030);
REGISTER_COMPONENT(Skill_ST_0031);

// The share of the remaining hit points

void Skill_ST_0027::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtGiveDamage.Add(this, &Skill_ST_0027::UseSkill);
    RegistActionEvent();
}

void Skill_ST_0027::DataSetting(const DataTexts& data) {
    addDmg = SkillHelper::StringParseToPercent(*this, data[0], 1);
    maxAddDmg = SkillHelper::StringParseToInt(*this, data[1], 1);
}

int Skill_ST_0027::ExtraDamage(int targetHp) const {
    // With addDmg 0.5 and maxAddDmg 80, a target left with 100 hit points takes 50 more, and one
    // left with 1000 takes 80 instead of 500.
    return std::min(ShareTruncated(targetHp, addDmg), maxAddDmg);
}

void Skill_ST_0027::UseSkill() {
    const Ref<Unit> target = refUnit->Target();
    if (!target || target->isDie) return;
    // The hit is dealt as Skill damage, so it falls under rules for that type, such as the cut in
    // Skill_ST_0033, and not under those for ranged or melee hits.
    target->Attacked(AttackInfo(refUnit->ownerFieldType, refUnit->unitKey, ExtraDamage(target->nowHp),
                                DamageType::Skill, false, refUnit->GiveAttackDamageCallback()));
}

Routine Skill_ST_0027::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

// The card burn

void Skill_ST_0029::Describe(Fields& fields) {
    SkillComponent::Describe(fields);
    fields.Optional("steam", steam);
}

void Skill_ST_0029::RegistEvent() {
    if (!BeginRegistEvent()) return;
    // The use handler below only registers a record, so the check answers true without looking at
    // anything; the real conditions are tested when the skill runs.
    refUnit->skillEvents.OnCheckUseableSkillAtAllocateEnd.Add(this, &AlwaysUseable);
    refUnit->skillEvents.OnUseSkillAtAllocateEnd.Add(this, &Skill_ST_0029::RegistAllocatedCharacter);
    RegistActionEvent();
}

void Skill_ST_0029::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    AddOnce(refUnit->unitActionEvents.OnUnitDie, this, &Skill_ST_0029::RemoveAllocatedCharacter);
}

void Skill_ST_0029::Initialize() {
    // A reference that is already set is kept, so running this again does not repeat the cast.
    if (!refCharacter && refUnit) refCharacter = refUnit.As<Character>();
    isBreakSkill = false;
}

void Skill_ST_0029::DataSetting(const DataTexts& data) {
    breakCardCount = SkillHelper::StringParseToInt(*this, data[2], 1);
    returnCostRate = SkillHelper::StringParseToPercent(*this, data[3], 1);
}

int Skill_ST_0029::ReturnedCost(int cost) const {
    // Converting to tenths before taking the share keeps the fraction: cost 3 at a rate of 0.5
    // gives 15 tenths, where whole points would truncate to 1.
    return ShareTruncated(cost * 10, returnCostRate);
}

void Skill_ST_0029::RegistAllocatedCharacter() {
    const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType);
    if (!field || !refCharacter) return;
    // The field holds this callback after the method returns, so it is tied to the life of the
    // component. This record, and not a skill event, is what calls UseSkill.
    field->AddAllocatedCharacter({refCharacter, WhileAlive(this, [this] { UseSkill(); }), kRecordDelaySeconds});
}

void Skill_ST_0029::RemoveAllocatedCharacter(Ref<Unit> /*unit*/, bool /*isCompleteDie*/) {
    // A character that can be allocated again keeps its record, so that it still takes part after
    // this death.
    if (!refCharacter || refCharacter->IsCanReallcate()) return;
    if (const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType))
        field->RemoveAllocatedCharacter(*refCharacter);
}

void Skill_ST_0029::UseSkill() {
    Log::Info("########### UseSkill 0029");
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0029::ActiveSkill(std::string /*targetName*/) {
    const FieldType side = refUnit->ownerFieldType;
    const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
    const std::shared_ptr<DeckBase> deck = DeckBase::GetDeck(side);
    if (!info || !deck) co_return;
    Log::Info("# UseSkill 0029 1 :: {0} ", info->deckCardCount.Get());
    // An empty deck ends the skill before the cast, so clients see no casting effect without a
    // burn.
    if (info->deckCardCount < 1) co_return;

    // The two countdowns put the cast 1 second after the start and the burn half a second after
    // the cast, about 1.5 seconds in all.
    for (float wait = kBeforeCastSeconds; wait > 0; wait -= Clock::Delta()) co_await NextFrame();
    CallRpcCastingSkill();
    for (float wait = kBeforeBurnSeconds; wait > 0; wait -= Clock::Delta()) co_await NextFrame();

    const HandCardData card = deck->DrawCard("", false);
    const int returned = ReturnedCost(card.cost);
    // Straight into the held cost: the burn is no spending, so the cost-change callback stays quiet.
    info->haveCost = info->haveCost + returned;
    // The amount goes out in tenths, just as it was added to haveCost; RpcShowEffectoUI turns it
    // into points.
    CallRpcShowEffectoUI(card.cardKey, returned);
}

void Skill_ST_0029::ClientCastingSkill() {
    SkillComponent::ClientCastingSkill();
    for (const Ref<Object>& point : steam) {
        if (!point) continue;
        const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(steamFx, point->Position(), point->Rotation());
        if (!fx) {
            Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "ClientCastingSkill", steamFx);
            // All points use the same effect key, so after one failed spawn the rest are not tried
            // and the error is logged once.
            return;
        }
        fx->On({});
    }
}

void Skill_ST_0029::RpcShowEffectoUI(const std::string& key, int32_t cost) {
    Ref<InGameUI_CardEnergyExtract> energy;
    if (!SpawnMaster::TrySpawnUI(InGameUI_CardEnergyExtract::kPoolKey, GameHelper::OffenceStayPos, energy)) return;
    // The float divisor keeps the tenths for display: 15 shows as 1.5.
    energy->Set(key, refUnit, cost / 10.0f);
    energy->Open();
}

// The barrel

void Skill_ST_0030::Describe(Fields& fields) {
    SkillComponent::Describe(fields);
    fields.Optional("barrelObj", barrelObj);
}

void Skill_ST_0030::RegistEvent() {
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnCheckUseableSkillAtUpdate.Add(this, &Skill_ST_0030::CheckUseableSkill);
    events.OnUseSkillAtUpdate.Add(this, &Skill_ST_0030::UseSkill);
    // Subscribed for as long as the skill is, so the cut on Range damage also works outside the
    // barrel; CutoffRangeDmg itself checks isBarrel for buildings.
    events.OnSkillUpdateFromAttackedDamageBefore.Add(this, &Skill_ST_0030::CutoffRangeDmg);
    events.OnSkillUpdateFromBattelPhaseEnd.Add(this, [this] {
        Initialize();
        // isActived is cleared here and not in Initialize, because ActiveSkill also calls
        // Initialize when it ends; clearing it there would let the skill fire again in the same
        // phase.
        isActived = false;
    });
    RegistActionEvent();
}

void Skill_ST_0030::Initialize() {
    // Undoes what ShowBarrel changed, so model and barrel are right again however the sequence
    // ended.
    if (refUnit && refUnit->unitStateCon) refUnit->unitStateCon->SetUnitModelActive(true);
    if (barrelObj) barrelObj->SetActive(false);
    isBarrel = false;
    ClearSkill();
}

void Skill_ST_0030::DataSetting(const DataTexts& data) {
    skillActiveHpRate = SkillHelper::StringParseToPercent(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    dmgCutoff = SkillHelper::StringParseToPercent(*this, data[2], 1);
    duration = SkillHelper::StringParseToFloat(*this, data[3], 1);
}

int Skill_ST_0030::SkillActiveHp() const {
    // Truncation rounds the threshold down: a maximum of 999 at a rate of 0.5 gives 499, so the
    // skill is not yet usable at 500.
    return ShareTruncated(refUnit->GetMaxHp(), skillActiveHpRate);
}

bool Skill_ST_0030::CheckUseableSkill() {
    return SkillActiveHp() >= refUnit->nowHp;
}

int Skill_ST_0030::CutoffRangeDmg(int damage, DamageType dmgType) const {
    if (dmgType == DamageType::Range || (dmgType == DamageType::Range_Building && isBarrel)) {
        return CutBy(damage, dmgCutoff);
    }
    return damage;
}

void Skill_ST_0030::UseSkill() {
    // The update check stays true while the hit points are low, so this flag is what stops a new
    // routine from starting on each update.
    if (isActived) return;
    isActived = true;
    isUseSkill = true;
    StartRoutine(ActiveSkill({}));
}

bool Skill_ST_0030::IsInterrupted() const {
    return refUnit->isDie || isBreakSkill || !GameTurnBase::IsBattleTurn();
}

// Runs the whole sequence: a first search, the cast motion, a second search, the provoke, the
// barrel and the closing motion. Channelling is switched on at the start, so each exit has to end
// it, either directly or through CancelChanneling; a new early return must do the same.
Routine Skill_ST_0030::ActiveSkill(std::string /*targetName*/) {
    constexpr auto findType = kVisibleEnemyFighters | EUnitFindType::RangeUnit;
    refUnit->SetChannelingSkill(true);
    if (const Ref<Movement> movement = refUnit->movement) movement->StopMove(false);
    std::vector<Ref<Unit>> found;
    // With no enemy ranged unit in range the cast is called off. isActived stays set, so the
    // attempt still uses up this battle phase.
    if (!Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, findType)) {
        CallRpcCancelSkill();
        isUseSkill = false;
        co_await Seconds(NotUseSkillDelay);
        co_return refUnit->SetChannelingSkill(false);
    }

    CallRpcCastingSkill();
    for (float wait = SkillMotionBeforeDelay; wait > 0; wait -= Clock::Delta()) {
        if (IsInterrupted()) co_return CancelChanneling();
        co_await NextFrame();
    }
    // Checked once more because the interruption may have come during the last awaited frame,
    // after the check inside the loop.
    if (IsInterrupted()) co_return CancelChanneling();

    // Targets may have moved or died during the motion, so the provoke works on a fresh search and
    // can still be called off here.
    if (!Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, findType)) {
        CallRpcCancelSkill();
        isUseSkill = false;
        co_await Seconds(NotUseSkillDelay);
        co_return refUnit->SetChannelingSkill(false);
    }
    // ApplyCrowdControl takes the source as text, so the unit is named by its network id.
    const std::string provoker = Format("{0}", refUnit->NetId());
    for (const Ref<Unit>& unit : found) {
        if (unit && !unit->isDie && unit->unitStateCon) {
            unit->unitStateCon->ApplyCrowdControl(EUnitState::Provoke, duration, provoker);
        }
    }
    // The flag drives the damage cut where the skill runs, while the call changes what clients
    // see; both have to change together.
    isBarrel = true;
    CallRpcChangeBarrel(true);

    for (float left = duration; left > 0; left -= Clock::Delta()) {
        co_await NextFrame();
        // An interruption in this stage must also turn the barrel back, which is why it is undone
        // step by step here and not by CancelChanneling alone.
        if (IsInterrupted()) {
            CallRpcCancelSkill();
            isBarrel = false;
            CallRpcChangeBarrel(false);
            Initialize();
            refUnit->SetChannelingSkill(false);
            co_return;
        }
    }
    // The barrel ends before the closing motion, so ranged building damage counts in full again
    // during that motion.
    isBarrel = false;
    CallRpcChangeBarrel(false);

    for (float wait = SkillMotionAfterDelay; wait > 0; wait -= Clock::Delta()) {
        if (IsInterrupted()) co_return CancelChanneling();
        co_await NextFrame();
    }
    Initialize();
    refUnit->SetChannelingSkill(false);
}

void Skill_ST_0030::RpcChangeBarrel(bool barrel) {
    ShowBarrel(barrel);
    const Vec3 at = Position();
    if (barrel) {
        if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(castingFx, at)) {
            fx->On({});
        } else {
            Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "RpcChangeBarrel", castingFx);
        }
    }
    // This effect plays on both changes, into the barrel and out of it; castingFx above plays only
    // on the way in.
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(activeFx, at)) {
        fx->On({});
    } else {
        Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "RpcChangeBarrel", activeFx);
    }
}

void Skill_ST_0030::ShowBarrel(bool barrel) {
    const Ref<Unit> unit = UnitOf(*this);
    // Exactly one of model and barrel is meant to show, so the model gets the opposite value.
    if (unit && unit->unitStateCon) unit->unitStateCon->SetUnitModelActive(!barrel);
    if (barrelObj) barrelObj->SetActive(barrel);
    if (unit && unit->unAnimator) unit->unAnimator->UpdateAnimState();
}

// The summon on an own character's death

void Skill_ST_0031::RegistEvent() {
    if (!BeginRegistEvent()) return;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        // The cast picks the overload with the dead unit and its position, since the base class's
        // UseSkill is visible under the same name.
        root->onUnitDie.Add(this, static_cast<void (Skill_ST_0031::*)(Ref<Unit>, Vec3)>(&Skill_ST_0031::UseSkill));
    }
    RegistActionEvent();
}

void Skill_ST_0031::DataSetting(const DataTexts& data) {
    coolTime = SkillHelper::StringParseToFloat(*this, data[0], 1);
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    key = data[7].value_or("");
}

void Skill_ST_0031::UseSkill(Ref<Unit> deadUnit, Vec3 position) {
    // The event reports deaths from the whole match, so this method filters them: its own unit
    // must be active and alive, and the dead unit must be another one.
    if (!refUnit || !refUnit->isActive || refUnit->isDie || !deadUnit || deadUnit == refUnit) return;
    if (!CheckUseableSkill()) return;
    const EStateType state = GameTurnBase::CurrentState();
    if (state != EStateType::Battleable && state != EStateType::EndGame) return;
    if (deadUnit->unitType() != EUnitType::Character || deadUnit->ownerFieldType != refUnit->ownerFieldType) return;
    // The comparison is strict: a death at exactly range does not count.
    if (!(Distance(refUnit->Position(), position) < range)) return;

    CallRpcCastingSkill();
    // The summon appears 2 units ahead of this skill's unit, facing the same way, and not where
    // the character died.
    NetworkSpawner::SpawnSubCharacter(key, skillLevel, refUnit->Position() + 2.0f * refUnit->GetObject()->Forward(),
                                      refUnit->Rotation(), refUnit->ownerFieldType, refUnit->positionState);
    Initialize();
}

Routine Skill_ST_0031::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

void Skill_ST_0031::ClientCastingSkill() {
    SkillComponent::ClientCastingSkill();
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(castingFxKey, Position())) {
        fx->On({});
    } else {
        Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "ClientCastingSkill", castingFxKey);
    }
    // The charging effect is created by OnFrame, so it may not exist yet when the first cast
    // arrives.
    if (chargingFx) chargingFx->On({});
}

void Skill_ST_0031::OnFrame() {
    if (!IsClient()) return;
    const Ref<Unit> unit = UnitOf(*this);
    if (!unit) return;
    if (!isChargingFxTaken) {
        // Set before the spawn, so a failed spawn is not tried again on every frame.
        isChargingFxTaken = true;
        chargingFx = SpawnMaster::SpawnEffect<Fx_Switch>(chargingFxKey, unit->Position());
        if (!chargingFx) return;
        chargingFx->GetObject()->SetParent(unit->GetObject(), KeepPose::World);
        // Parented first and then moved to the hit position, so the effect follows the unit from
        // there.
        chargingFx->GetObject()->SetPosition(unit->UnitHitPos());
        chargingFx->On({});
    }
    if (!chargingFx) return;
    // The client's copy of the charge; a client has no bound unit for the base check.
    const bool isReady = currentCoolTime >= coolTime && !unit->IsSilenced();
    if (!isReady) {
        // The playing checks here and below make On and Off run on a change of state and not on
        // each frame.
        if (!chargingFx->isPlayingOn()) {
            // Scales the effect by the range measured in tiles; if a tile were 2 wide, a range of
            // 6 would give a width of 3.
            const float width = range * FieldArea::tileSizeXinverse;
            chargingFx->GetObject()->SetLocalScale({width, 1, width});
            chargingFx->On({});
        }
    } else if (!chargingFx->isPlayingOff()) {
        chargingFx->Off();
    }
}

}  // namespace duelgate
