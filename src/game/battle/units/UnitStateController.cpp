/*
 * Keeps the crowd control, status effects and shields that act on one unit, and shows them. The
 * Apply methods and AddShield fill the lists and set isSet, which lets UpdateState tick the
 * entries and drop those that have ended; damage drops shields through DamegeToShield, and
 * ClearUnitState empties everything. Beside the lists stand state bits and counts: a status or
 * normal shield bit stays on while at least one entry of its kind is held. The Change methods take
 * a new state or amount, store it and bring the visuals or the health bar into line with it.
 */
#include "game/battle/units/UnitStateController.h"

#include <algorithm>

#include "game/assets/ObjectPool.h"
#include "game/battle/skills/CrowdControl.h"
#include "game/battle/skills/Shield.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/StatusEffect.h"
#include "game/battle/units/AttackComponent.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/fx/FxBase.h"
#include "game/fx/Fx_MirrorShield_Loop.h"
#include "game/match/GameTurnBase.h"
#include "platform/animation/Animator.h"
#include "platform/object/Fields.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace duelgate {

// The same key spawns a visual and hands it back to the pool, so both places use the constant.
const char* const UnitStateController::HasteFxKey = "CFX_0010";
const char* const UnitStateController::SlowFxKey = "CFX_0001";
const char* const UnitStateController::WeaknessFxKey = "CFX_0003";
const char* const UnitStateController::StrenghtenFxKey = "CFX_0012";
const char* const UnitStateController::NoEnemyHasteFxKey = "CFX_0026";
const char* const UnitStateController::PainfulFxKey = "CFX_0032";
const char* const UnitStateController::FrostbiteFxKey = "CFX_0033";
const char* const UnitStateController::ImmotalFxKey = "CFX_0035";
const char* const UnitStateController::SighOfDeachFxKey = "CFX_0037";
const char* const UnitStateController::ProvokeFxKey = "CFX_0040";
const char* const UnitStateController::CCImmuneFxKey = "KFX_0044";
namespace {

/// Switches a visual off and hands it back to the pool.
template <class T>
void ReleaseFx(Ref<T>& fx, const char* key) {
    if (!fx) return;
    fx->Off();
    ObjectPool::Destroy(fx->GetObject(), key);
    // Forgetting the visual makes the next SwitchOn spawn a new one instead of switching on one
    // that is back in the pool.
    fx = nullptr;
}

/// Makes the visual the first time, at `position` and attached to `parent` where it stands, and switches it on.
template <class T>
void SwitchOn(Ref<T>& fx, const char* key, Vec3 position, Quat rotation, Ref<Object> parent) {
    if (!fx) {
        fx = SpawnMaster::SpawnEffect<T>(key, position, rotation);
        if (fx && parent) fx->GetObject()->SetParent(parent, KeepPose::World);
    }
    if (fx) fx->On({});
}

// Keeps the visual for the next SwitchOn; only ReleaseFx gives it up.
template <class T>
void SwitchOff(Ref<T>& fx) {
    if (fx) fx->Off();
}

// An effect from an aura counts as the same kind as a direct one: Haste with Aura and plain Haste
// share one count and one bit.
constexpr EUnitStatusEffectState WithoutAura(EUnitStatusEffectState state) {
    return state & ~EUnitStatusEffectState::Aura;
}

}  // namespace

REGISTER_COMPONENT(UnitStateController);

void RenderMatInfo::Describe(Fields& fields) {
    fields.Required("renderer", renderer);
    fields.Optional("normalMat", normalMat);
    fields.Optional("invisibleMat", invisibleMat);
}

void UnitStateController::Describe(Fields& fields) {
    fields.Optional("refUnit", refUnit);
    fields.Optional("originUnitObjs", originUnitObjs);
    fields.Optional("renderMatInfos", renderMatInfos);
    fields.Optional("shadowObj", shadowObj);
    fields.Optional("normalShader", normalShader);
    fields.Optional("invisibleShader", invisibleShader);
}

void UnitStateController::OnWake() {
    Replicated::OnWake();
    if (!originUnitObjs.empty() && originUnitObjs.front()) originScale = originUnitObjs.front()->LocalScale();
    damagedScale = originScale * kDamagedScale;
}

// Server

void UnitStateController::ApplyCrowdControl(EUnitState type, float duration, const std::string& args) {
    if (!GameTurnBase::IsBattleTurn() || !refUnit) return;
    // Buildings accept only Fascinated, spell stones nothing, and CCImmune turns all control away.
    if (!refUnit->IsBattlePosState() || IncludedUnitStatusEffectState(EUnitStatusEffectState::CCImmune) ||
        (refUnit->IsBuilding && type != EUnitState::Fascinated) || refUnit->IsSpellStone) {
        return;
    }
    isSet = true;
    const std::shared_ptr<CrowdControl> control = CrowdControl::CreateStatusEffect(type);
    if (!control) return;
    // Listeners may change the duration, so this has to run before Set receives it.
    if (onApplyCrowdControl) duration = onApplyCrowdControl.Raise(duration);
    control->Set(refUnit, duration, args);
    // The replaced one is dropped without its end: ending it would clear the unit's skills.
    crowdControlList.clear();
    // The list was just emptied, so a unit is under one control at a time and the newest wins.
    crowdControlList.push_back(control);
    if (refUnit->skillEvents.OnBreakChanneling) refUnit->skillEvents.OnBreakChanneling.Raise();
    unitState = type;
}

// Effects are told apart by key. A known key refreshes the held effect in place; a new key creates
// one, counts its kind and adds its bit. Two keys that both slow give a count of 2, and applying
// either again leaves it at 2.
void UnitStateController::ApplyStatusEffect(const std::string& key, EUnitStatusEffectState type,
                                            EUnitStatusEffectApplyType applyType, float duration, float power,
                                            bool isBuildingEffectable, const std::string& args,
                                            const std::string& /*fxKey*/) {
    if (!refUnit) return;
    // NoEnemyHaste skips the checks on turn, position, immunity, building and spell stone, so it
    // also takes hold outside the battle turn.
    if (!HasAny(type, EUnitStatusEffectState::NoEnemyHaste)) {
        if (!GameTurnBase::IsBattleTurn() || !refUnit->IsBattlePosState() ||
            IncludedUnitStatusEffectState(EUnitStatusEffectState::CCImmune) ||
            (refUnit->IsBuilding && !isBuildingEffectable) || refUnit->IsSpellStone) {
            return;
        }
    }
    isSet = true;
    if (const auto held = statusEffectList.Find(key)) {
        (*held)->Set(refUnit, duration, power, args);
        return;
    }
    const std::shared_ptr<StatusEffect> effect = StatusEffect::CreateStatusEffect(type, applyType);
    if (!effect) return;
    effect->Set(refUnit, duration, power, args);
    const EUnitStatusEffectState kind = WithoutAura(type);
    ++statusEffectCount[kind];
    statusEffectList.Set(key, effect);
    unitStatusEffectState = unitStatusEffectState.Get() | kind;
}

// Null when the key is not held. The list keeps ownership, so the pointer is good only while the
// effect stays in it.
const StatusEffect* UnitStateController::HeldStatusEffect(const std::string& key) const {
    const auto held = statusEffectList.Find(key);
    return held ? held->get() : nullptr;
}

// At most one mirror shield exists and a second one is merged into it, while normal shields are
// stacked in a list. An applyRange that does not fit the unit leaves everything unchanged.
void UnitStateController::AddShield(EShieldType type, int amount, float duration, EApplyRange applyRange, float power) {
    if (!refUnit) return;
    if (applyRange == EApplyRange::NonBuildingUnit && refUnit->IsBuilding) return;
    if (applyRange == EApplyRange::BuildingUnit && !refUnit->IsBuilding) return;
    if (type == EShieldType::Mirror) {
        isSet = true;
        if (mirrorShield) {
            mirrorShield->OverloadMirrorShield(amount, duration, power);
            // The overload decides the resulting amount, so it is read back from the shield.
            mirrorShieldAmount = mirrorShield->shieldAmount;
            return;
        }
        mirrorShield = std::make_shared<Shield_Mirror>(amount, duration, static_cast<int>(power));
        mirrorShield->refUnit = refUnit;
        mirrorShieldAmount = amount;
        shieldState = shieldState.Get() | EShieldType::Mirror;
    } else if (type == EShieldType::Normal) {
        isSet = true;
        const std::shared_ptr<Shield> shield = Shield::CreateShield(EShieldType::Normal, amount, duration, power);
        if (!shield) return;
        shield->refUnit = refUnit;
        shieldList.push_back(shield);
        ++shieldCount[EShieldType::Normal];
        shieldState = shieldState.Get() | EShieldType::Normal;
        SumNormalShields();
    }
}

// Adds the list up afresh, so amounts changed inside the shields by damage are picked up.
void UnitStateController::SumNormalShields() {
    int sum = 0;
    for (const auto& shield : shieldList) sum += shield->shieldAmount;
    normalShieldAmount = sum;
}

void UnitStateController::DropShieldCount(EShieldType type) {
    const auto count = shieldCount.find(type);
    if (count == shieldCount.end()) return;
    // Tested before the decrement: with two shields the first drop goes from 2 to 1 and keeps the
    // bit, the second clears it and erases the entry.
    if (count->second == 1) shieldState = shieldState.Get() & ~type;
    if (--count->second <= 0) shieldCount.erase(count);
}

// Lets the mirror shield meet the hit first, then the normal shields from the oldest on, and
// returns the damage that is left. A shield answering true has held; false means it broke and is
// taken out.
int UnitStateController::DamegeToShield(int dmg) {
    if (normalShieldAmount == 0 && mirrorShieldAmount == 0) return dmg;
    if (const std::shared_ptr<Shield_Mirror> mirror = mirrorShield) {
        if (mirror->DamegeToShield(dmg)) {
            mirrorShieldAmount = mirror->shieldAmount;
        } else {
            // Out of the holder before its splash, which can come back here through another unit's hit.
            mirrorShield = nullptr;
            mirrorShieldAmount = 0;
            shieldState = shieldState.Get() & EShieldType::Mirror_Mask;
            mirror->EndProcess(true);
        }
    }
    while (dmg > 0 && !shieldList.empty()) {
        // The local pointer keeps the shield alive after the erase, since EndProcess is still to
        // run on it.
        const std::shared_ptr<Shield> shield = shieldList.front();
        if (shield->DamegeToShield(dmg)) break;
        shieldList.erase(shieldList.begin());
        DropShieldCount(shield->ShieldType());
        shield->EndProcess(true);
    }
    SumNormalShields();
    return dmg;
}

void UnitStateController::UpdateState() {
    // Until something has been applied there is nothing to tick; a dead or inactive unit is left
    // as it is.
    if (!isSet || !refUnit || !refUnit->isActive || refUnit->isDie) return;
    // Works on copies, since a tick may come back and change the real lists. A true from Tick
    // means the entry has ended. The break after a removal means that a call drops at most one
    // entry per list; a second one that is due goes in a later call.
    const auto controls = crowdControlList;
    for (const auto& control : controls) {
        if (!control->Tick()) continue;
        unitState = EUnitState::Normal;
        std::erase(crowdControlList, control);
        break;
    }
    const auto effects = statusEffectList;
    for (const auto& [key, effect] : effects) {
        if (!effect->Tick()) continue;
        const EUnitStatusEffectState kind = WithoutAura(effect->EffectType());
        if (const auto count = statusEffectCount.find(kind); count != statusEffectCount.end()) {
            // The bit goes only with the last effect of its kind, so one slow running out does not
            // end another.
            if (count->second == 1) unitStatusEffectState = unitStatusEffectState.Get() & ~kind;
            if (--count->second <= 0) statusEffectCount.erase(count);
        }
        statusEffectList.Remove(key);
        break;
    }
    const auto shields = shieldList;
    for (const auto& shield : shields) {
        if (!shield->Tick()) continue;
        DropShieldCount(shield->ShieldType());
        // Takes off what the shield still had: with 30 and 20 held, the 20 running out leaves 30.
        normalShieldAmount = normalShieldAmount - shield->shieldAmount;
        std::erase(shieldList, shield);
        break;
    }
    if (const std::shared_ptr<Shield_Mirror> mirror = mirrorShield; mirror && mirror->Tick()) {
        if (mirrorShield == mirror) mirrorShield = nullptr;
        shieldState = shieldState.Get() & EShieldType::Mirror_Mask;
        mirrorShieldAmount = 0;
    }
}

void UnitStateController::ClearUnitState() {
    isSet = false;
    increaseHp = 0;
    // Everything is out of the holder before its end runs, which may come back here.
    const auto controls = std::exchange(crowdControlList, {});
    unitState = EUnitState::Normal;
    for (const auto& control : controls) control->EndProcess();
    ReleaseStateFx();
    const auto effects = std::exchange(statusEffectList, {});
    unitStatusEffectState = EUnitStatusEffectState{};
    statusEffectCount.clear();
    for (const auto& [key, effect] : effects) effect->EndProcess();
    ReleaseStatusFx();
    const auto shields = std::exchange(shieldList, {});
    mirrorShield = nullptr;
    shieldState = EShieldType::None;
    normalShieldAmount = 0;
    mirrorShieldAmount = 0;
    shieldCount.clear();
    // Normal shields end with false here and with true when damage breaks them. The mirror shield
    // gets no EndProcess on this path.
    for (const auto& shield : shields) shield->EndProcess(false);
    ReleaseShieldFx();
    // A frozen unit has its animator stopped at 0, so the speed is restored too.
    SetAnimatorSpeed(1);
}

// Each held effect answers for the asked part and apply type, and the answers are added: 0.2 and
// 0.1 give 0.3, no effects give 0.
float UnitStateController::GetStatusEffectValue(EUnitStatusEffectApplyPartType type,
                                                EUnitStatusEffectApplyType applyType) const {
    float sum = 0;
    for (const auto& [key, effect] : statusEffectList) sum += effect->GetValue(type, applyType);
    return sum;
}

// The same walk as GetStatusEffectValue, but each value goes through FractionSum::Add, which
// decides how they combine.
FractionSum UnitStateController::GetStatusEffectFraction(EUnitStatusEffectApplyPartType type,
                                                         EUnitStatusEffectApplyType applyType) const {
    FractionSum sum;
    for (const auto& [key, effect] : statusEffectList) sum.Add(effect->GetValue(type, applyType));
    return sum;
}

std::vector<Ref<Renderer>> UnitStateController::GetOriginModelRenderers() const {
    std::vector<Ref<Renderer>> found;
    for (const Ref<Object>& model : originUnitObjs) {
        if (!model) continue;
        for (const Ref<Renderer>& renderer : model->FindAllInChildren<Renderer>(Inactive::Include)) {
            // Renderers listed in renderMatInfos are left out, so the caller gets only those
            // without a material entry of their own.
            const bool own = std::ranges::any_of(renderMatInfos,
                                                 [&](const RenderMatInfo& info) { return info.renderer == renderer; });
            if (!own) found.push_back(renderer);
        }
    }
    return found;
}

// Visuals

void UnitStateController::SetAnimatorSpeed(float speed) {
    if (refUnit && refUnit->animator) refUnit->animator->SetSpeed(speed);
}

void UnitStateController::ReleaseStateFx() {
    ReleaseFx(stunFx, "CFX_0002");
    ReleaseFx(provokeFx, ProvokeFxKey);
    ReleaseFx(fearFx, "CFX_0014");
    ReleaseFx(fascinatedFx, "CFX_0017");
    if (transformaionObj) {
        // The child is hidden before the object goes back to the pool; ChangeUnitState shows it
        // again on the next transformation.
        if (transformaionObj->ChildCount() > 0) transformaionObj->Child(0)->SetActive(false);
        ObjectPool::Destroy(transformaionObj, "Transformation");
        transformaionObj = nullptr;
    }
    if (iceObj) {
        ObjectPool::Destroy(iceObj, "FrozenIce");
        iceObj = nullptr;
    }
}

void UnitStateController::ReleaseStatusFx() {
    ReleaseFx(hasteFx, HasteFxKey);
    ReleaseFx(slowFx, SlowFxKey);
    ReleaseFx(weaknessFx, WeaknessFxKey);
    ReleaseFx(strenghtenFx, StrenghtenFxKey);
    ReleaseFx(noEnemyHasteFx, NoEnemyHasteFxKey);
    ReleaseFx(painfulFx, PainfulFxKey);
    ReleaseFx(frostbiteFx, FrostbiteFxKey);
    ReleaseFx(immotalFx, ImmotalFxKey);
    ReleaseFx(sighOfDeachFx, SighOfDeachFxKey);
    ReleaseFx(ccImmuneFx, CCImmuneFxKey);
}

void UnitStateController::ReleaseShieldFx() {
    if (normalShieldFx) {
        if (normalShieldFx->isPlayingOn()) normalShieldFx->Off();
        ObjectPool::Destroy(normalShieldFx->GetObject(), "CFX_0018");
        normalShieldFx = nullptr;
    }
    if (mirrorShieldFx) {
        mirrorShieldFx->Off();
        ObjectPool::Destroy(mirrorShieldFx->GetObject(), "KFX_0012");
        mirrorShieldFx = nullptr;
    }
    // Without this reset ChangeShield would take the loop for already shown and not spawn it for
    // the next mirror shield.
    isMirrorShieldShown = false;
}

// Clears visuals only: lists, bits and amounts stay, unlike in ClearUnitState.
void UnitStateController::OffAllStateFx() {
    ReleaseStateFx();
    ReleaseStatusFx();
    ReleaseShieldFx();
    SetAnimatorSpeed(1);
}

void UnitStateController::SetUnitModelActive(bool isActive) {
    for (const Ref<Object>& model : originUnitObjs) {
        if (model) model->SetActive(isActive);
    }
}

void UnitStateController::ChangeUnitState(EUnitState state) {
    // Read before the overwrite, as the ice below depends on the change and not on the new state
    // alone.
    const EUnitState previous = unitState;
    unitState = state;
    const Ref<Object> parent = refUnit ? refUnit->GetObject() : GetObject();
    const Vec3 raised = Position() + Vec3(0, refUnit ? refUnit->unitFxHeight : 0, 0);
    const auto stateFx = [&](Ref<Fx_Switch>& fx, EUnitState control, const char* key) {
        if (HasAll(state, control)) {
            SwitchOn(fx, key, raised, kNoRotation, parent);
        } else {
            SwitchOff(fx);
        }
    };
    stateFx(fascinatedFx, EUnitState::Fascinated, "CFX_0017");
    stateFx(fearFx, EUnitState::Fear, "CFX_0014");
    stateFx(stunFx, EUnitState::Stun, "CFX_0002");
    stateFx(provokeFx, EUnitState::Provoke, ProvokeFxKey);

    const Vec3 unitPosition = refUnit ? refUnit->Position() : Position();
    if (HasAll(state, EUnitState::Transformation)) {
        PlayOneShot("KFX_0019", unitPosition);
        if (!transformaionObj) {
            transformaionObj = SpawnMaster::SpawnEtcObject("Transformation", Position(), Rotation());
            if (transformaionObj) transformaionObj->SetParent(parent, KeepPose::World);
        }
        if (transformaionObj && transformaionObj->ChildCount() > 0) transformaionObj->Child(0)->SetActive(true);
        SetUnitModelActive(false);
        // Run on entering and on leaving the transformation, after the model has been switched.
        if (refUnit && refUnit->attackComponent) refUnit->attackComponent->InitAttackComponent();
    } else if (transformaionObj) {
        PlayOneShot("KFX_0019", unitPosition);
        if (transformaionObj->ChildCount() > 0) transformaionObj->Child(0)->SetActive(false);
        ObjectPool::Destroy(transformaionObj, "Transformation");
        transformaionObj = nullptr;
        SetUnitModelActive(true);
        if (refUnit && refUnit->attackComponent) refUnit->attackComponent->InitAttackComponent();
    }

    const bool wasFrozen = HasAll(previous, EUnitState::Frozen);
    const bool isFrozen = HasAll(state, EUnitState::Frozen);
    if (wasFrozen != isFrozen) {
        // Growing and shrinking run only when the frozen bit flips; a repeated state starts no
        // second routine.
        StartRoutine(IceProcess(isFrozen));
    } else if (!isFrozen && iceObj) {
        // Reached when the unit was not frozen before either, for example while a shrink is still
        // running: the ice goes at once, and IceProcess copes because it tests iceObj each frame.
        ObjectPool::Destroy(iceObj, "FrozenIce");
        iceObj = nullptr;
    }
}

void UnitStateController::PlayOneShot(const char* key, Vec3 position) {
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(key, position)) fx->On({});
}

Routine UnitStateController::IceProcess(bool growing) {
    float t = 0;
    // A half height of 1 gives ice of size 0.8; without a unit the size is 0.4.
    const float size = (refUnit ? refUnit->UnitHalfHeight : 0.5f) * 0.8f;
    if (growing) {
        // The animator stands still from the start of freezing; on thawing it runs again once the
        // ice has shrunk.
        SetAnimatorSpeed(0);
        if (!iceObj && refUnit) {
            iceObj = SpawnMaster::SpawnEtcObject("FrozenIce", refUnit->UnitHitPos());
            if (iceObj) iceObj->SetParent(refUnit->GetObject(), KeepPose::World);
        }
    }
    while (t < 1) {
        co_await NextFrame();
        // t gains ten times the frame time, so with a delta of 0.02 it rises by 0.2 a frame and
        // reaches 1 after about five; min keeps Lerp from overshooting.
        t = std::min(t + 10 * Clock::Delta(), 1.0f);
        if (iceObj) iceObj->SetLocalScale(growing ? Lerp(Vec3(1), Vec3(size), t) : Lerp(Vec3(size), Vec3(1), t));
    }
    if (!growing) {
        if (iceObj) ObjectPool::Destroy(iceObj, "FrozenIce");
        iceObj = nullptr;
        SetAnimatorSpeed(1);
    }
}

void UnitStateController::ChangeStatusEffecState(EUnitStatusEffectState state) {
    const EUnitStatusEffectState previous = unitStatusEffectState;
    unitStatusEffectState = state;
    if (refUnit) {
        const bool was = HasAny(previous, EUnitStatusEffectState::Invisible);
        const bool is = HasAny(state, EUnitStatusEffectState::Invisible);
        // The colour routine starts only when the Invisible bit flips, not when some other bit
        // changes.
        if (was != is) refUnit->StartRoutine(refUnit->InvisibleColor(is));
    }
    const Ref<Object> parent = refUnit ? refUnit->GetObject() : GetObject();
    // Switches one visual by its bit. With onlyWhenItWasSet, Off is called only when the bit was
    // on before; otherwise each call without the bit switches the visual off again.
    const auto statusFx = [&](Ref<Fx_Switch>& fx, EUnitStatusEffectState bit, const char* key, Quat rotation,
                              bool onlyWhenItWasSet) {
        if (HasAny(state, bit)) {
            SwitchOn(fx, key, Position(), rotation, parent);
        } else if (!onlyWhenItWasSet || HasAny(previous, bit)) {
            SwitchOff(fx);
        }
    };
    statusFx(hasteFx, EUnitStatusEffectState::Haste, HasteFxKey, kNoRotation, false);
    statusFx(noEnemyHasteFx, EUnitStatusEffectState::NoEnemyHaste, NoEnemyHasteFxKey, Rotation(), false);
    statusFx(slowFx, EUnitStatusEffectState::Slow, SlowFxKey, kNoRotation, false);
    statusFx(weaknessFx, EUnitStatusEffectState::Weakness, WeaknessFxKey, kNoRotation, false);
    statusFx(immotalFx, EUnitStatusEffectState::Immortal, ImmotalFxKey, kNoRotation, false);
    statusFx(strenghtenFx, EUnitStatusEffectState::Strengthen, StrenghtenFxKey, kNoRotation, false);
    statusFx(painfulFx, EUnitStatusEffectState::Painful, PainfulFxKey, kNoRotation, false);
    statusFx(sighOfDeachFx, EUnitStatusEffectState::SignOfDeath, SighOfDeachFxKey, kNoRotation, false);
    statusFx(frostbiteFx, EUnitStatusEffectState::Frostbite, FrostbiteFxKey, kNoRotation, true);
    statusFx(ccImmuneFx, EUnitStatusEffectState::CCImmune, CCImmuneFxKey, kNoRotation, true);
}

void UnitStateController::ChangeShield(EShieldType state) {
    shieldState = state;
    if (HasAny(state, EShieldType::Normal)) {
        SwitchOn(normalShieldFx, "CFX_0018", Position(), kNoRotation, GetObject());
    } else {
        SwitchOff(normalShieldFx);
    }
    // The loop follows the mirror bit: on when it comes, the burst when it goes.
    const bool hasMirror = HasAny(state, EShieldType::Mirror);
    if (hasMirror && !isMirrorShieldShown) {
        SwitchOn(mirrorShieldFx, "KFX_0012", Position(), kNoRotation, GetObject());
    } else if (!hasMirror && isMirrorShieldShown) {
        SwitchOff(mirrorShieldFx);
    }
    isMirrorShieldShown = hasMirror;
}

void UnitStateController::ChangeNormalShieldAmount(int32_t amount) {
    normalShieldAmount = amount;
    // The amount is stored before the event, so listeners that read it see the new value.
    if (refUnit && refUnit->hpBarUpdate) refUnit->hpBarUpdate.Raise();
}

void UnitStateController::ChangeMirrorShieldAmount(int32_t amount) {
    mirrorShieldAmount = amount;
    if (refUnit && refUnit->hpBarUpdate) refUnit->hpBarUpdate.Raise();
}

void UnitStateController::ChangeIncreaseHp(int32_t hp) {
    increaseHp = hp;
    if (refUnit && refUnit->hpBarUpdate) refUnit->hpBarUpdate.Raise();
}

}  // namespace duelgate
