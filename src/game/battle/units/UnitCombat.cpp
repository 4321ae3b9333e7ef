// Damage, healing, death, the reset of a dead unit and the nexus attack.

#include <algorithm>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/match/UIManager_InGame.h"
#include "game/ui/match/UnitHpUI.h"
#include "platform/math/Scalar.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

/// Off the screen, until the bar has placed itself over its unit.
constexpr Vec3 kHpBarSpawnPoint{100, 0, 0};

}  // namespace

// Returns true if the unit died in the course of the hit, and false if it lived or was not in a
// battle position. The damage passes through the Painful status, a skill hook, the attacker's
// callback and the shields, in that order, before it reaches nowHp.
bool Unit::Attacked(AttackInfo info) {
    if (!IsBattlePosState()) return false;
    if (unitActionEvents.OnAttacked) unitActionEvents.OnAttacked.Raise(AttackInfo(info));

    int damage = std::max(info.dmg, 0);
    if (unitStateCon && unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Painful)) {
        const float fixed = unitStateCon->GetStatusEffectValue(EUnitStatusEffectApplyPartType::AttackedDamage,
                                                               EUnitStatusEffectApplyType::Fixed);
        // The factor starts at 1, so the percentage comes on top of the hit and covers the fixed
        // part too. A hit of 100 with a fixed 10 and a fraction of 0.5 becomes 1.5 times 110,
        // which is 165.
        FractionSum factor(1.0f);
        factor.Add(unitStateCon->GetStatusEffectFraction(EUnitStatusEffectApplyPartType::AttackedDamage,
                                                         EUnitStatusEffectApplyType::Percent));
        damage = ShareTruncated(damage + Truncate(fixed), factor);
    }
    if (skillEvents.OnSkillUpdateFromAttackedDamageBefore) {
        damage = skillEvents.OnSkillUpdateFromAttackedDamageBefore.Raise(damage, info.dmgType);
    }
    // The skill hook may return a negative number, which would otherwise raise nowHp further down.
    damage = std::max(damage, 0);
    if (info.onGiveAttackDamage) info.onGiveAttackDamage(damage, info.dmgType);

    const int hpDamage = unitStateCon ? unitStateCon->DamegeToShield(damage) : damage;
    // A broken mirror shield's splash can meet an enemy's mirror shield, whose splash kills this unit: that death has
    // run its course already.
    if (isDie) return true;

    const int remaining = nowHp - hpDamage;
    const bool immortal = unitStateCon && unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Immortal);
    // Immortal stops the fall at 1 instead of preventing the damage: with 30 hit points and 50
    // damage, remaining is -20 and nowHp becomes 1. Without it the same hit ends at 0.
    nowHp = immortal && remaining <= 0 ? 1 : remaining;
    if (nowHp <= 0) {
        nowHp = 0;
        // Raised before isDie is set. nowHp is read again below, so a hook that refills it through
        // RecoveryHp keeps the unit alive; HealHp can't do that, as it refuses a unit at 0.
        if (skillEvents.OnUseSkillAtDie) skillEvents.OnUseSkillAtDie.Raise();
    }
    if (battleDataRecorder) battleDataRecorder->recvDamage += hpDamage;
    if (info.fxKey.empty()) {
        // Clients receive the resulting hit points, not a difference to subtract. This goes out
        // before the next hooks run, so a change they make to nowHp is sent after this hit.
        CallRpcAttacked(nowHp, hpDamage, info.dmgType, info.isCriticalDmg);
    } else {
        CallRpcAttackedWithFx(nowHp, hpDamage, info.dmgType, info.fxKey, info.isCriticalDmg);
    }
    if (skillEvents.OnSkillUpdateFromAttackedDamageAfter) skillEvents.OnSkillUpdateFromAttackedDamageAfter.Raise();

    if (nowHp >= 1) {
        // Two steps: the first event answers whether a skill can be used now, and only then does
        // the second one use it.
        if (skillEvents.OnCheckUseableSkillAtAttacked && skillEvents.OnCheckUseableSkillAtAttacked.Raise() &&
            skillEvents.OnUseSkillAtAttacked) {
            skillEvents.OnUseSkillAtAttacked.Raise();
        }
        return false;
    }
    // A hook of the steps above may have ended this life already.
    if (isDie) return true;
    // Recorded before OnDie, because the record takes the unit's current position and OnDie hands
    // control to the game manager and the listeners. Every damage type except Spell counts as a
    // death by a unit.
    RecordDeath(info.dmgType == DamageType::Spell ? EUnitDeathType::Die_Spell : EUnitDeathType::Die_Unit);
    OnDie(true, true);
    return true;
}

// The callback travels inside an AttackInfo and is run by the target's Attacked. It holds its own
// Ref to the attacker and tests it on each call, since the hit may land later than it was made.
AttackInfo::GiveAttackDamage Unit::GiveAttackDamageCallback() {
    return [attacker = Ref<Unit>(this)](int dmg, DamageType dmgType) {
        if (attacker && attacker->unitActionEvents.OnGiveAttackDamage) {
            attacker->unitActionEvents.OnGiveAttackDamage.Raise(dmg, dmgType);
        }
    };
}

// Heals the attacker by a share of the damage it dealt, for melee and ranged hits only. The amount
// was taken before the target's shields, so absorbed damage heals as well: 80 damage at a share of
// 0.25 gives 20.
void Unit::OnGiveAttackDamage(int dmg, DamageType dmgType) {
    if (!isActive || isDie || !IsBattlePosState()) return;
    if (dmgType != DamageType::Melee && dmgType != DamageType::Range) return;
    if (!unitStateCon || !unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::Blood_AttackDamage)) {
        return;
    }
    const FractionSum share = unitStateCon->GetStatusEffectFraction(EUnitStatusEffectApplyPartType::Blood_AttackDamage,
                                                                    EUnitStatusEffectApplyType::Percent);
    HealHp(ShareTruncated(dmg, share), Vec3(1), "CFX_0048");
}

void Unit::HealHp(int amount, Vec3 /*fxScale*/, const std::string& fxKey) {
    // A unit at 0 is dying or dead, and a heal must not bring it back.
    if (nowHp < 1) return;
    if (fxKey.empty()) {
        if (IsBuilding) {
            NetworkSpawner::SyncFxToClient("CFX_0036", Position() + Vec3(0, unitHeight, 0));
        } else {
            NetworkSpawner::SyncFxToClient("CFX_0011", Position());
        }
    } else {
        NetworkSpawner::SyncFxToClient(fxKey, Position() + Vec3(0, UnitHalfHeight, 0));
    }
    // The cap also limits the number shown to players, because clients work out the gain
    // themselves: at 95 of 100, a heal of 10 sends 100 and shows 5.
    nowHp = std::min(nowHp + amount, GetMaxHp());
    CallRpcChangeNowHp(nowHp, true);
}

// Fills the hit points without an effect or a heal number. Unlike HealHp it has no check for 0, so
// it also works on a unit that has none left.
void Unit::RecoveryHp() {
    nowHp = GetMaxHp();
    CallRpcChangeNowHp(nowHp, false);
}

void Unit::RecoverySkillGauge(float percAmount, float fixedAmount) {
    // The size is read again on each pass and the skill is held by a Ref during the call, so the
    // loop doesn't depend on the list staying unchanged.
    for (size_t i = 0; i < skillComponents.size(); ++i) {
        if (const Ref<SkillComponent> skill = skillComponents[i]) skill->RecoverySkillGauge(percAmount, fixedAmount);
    }
}

void Unit::OnDie(bool isCompleteDie, bool /*showFx*/) {
    if (isDie) return;
    // Set before anything is notified, so that a listener which causes another OnDie returns at
    // the check above and the death is announced once.
    isDie = true;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->OnUnitDie(Ref<Unit>(this), Position());
    if (unitActionEvents.OnUnitDie) unitActionEvents.OnUnitDie.Raise(Ref<Unit>(this), isCompleteDie);
    // Comes last, so the listeners above can still see whom the unit was targeting.
    ClearTargets();
}

// Takes the unit off the field and strips what its last life left behind: movement, status
// effects, listeners, target priority and skill state. The new position state is set last, so the
// unit enters it already reset.
void Unit::Refresh(bool /*isCompleteDie*/, DeathType deathType, EPositionState nextPosState) {
    if (deathType != DeathType::None) {
        // Position() is evaluated before the warp, so the effect gets the place of death and not
        // the waiting place.
        WarpToOffenceStayPosWithDeathFx(ownerFieldType, deathType, Position());
    } else {
        WarpToOffenceStayPos();
    }
    if (movement) movement->StopMovement();
    if (unitStateCon) unitStateCon->ClearUnitState();
    if (unAnimator) {
        unAnimator->CallRpcRefresh();
        unAnimator->ServerSetIsMove(false);
    }
    // Emptying has to come before renewing. The other way round, the unit's own handlers would be
    // dropped as well; without the emptying, they would be subscribed twice.
    unitActionEvents.Initialize();
    RenewActionEvents();
    if (firstPriorityTarget() != ETargetChangeOrder::Nearest) {
        m_FirstPriorityTarget = ETargetChangeOrder::Nearest;
        changedFirstPriorityTarget = true;
    }
    for (size_t i = 0; i < skillComponents.size(); ++i) {
        if (const Ref<SkillComponent> skill = skillComponents[i]) skill->ClearSkill();
    }
    isChannelingSkill = false;
    ChangePositionState(nextPosState);
}

void Unit::DestroySelf() {
    // The hook runs while the unit is still active, and the clients are told before the object is
    // destroyed, as the call is sent through this object.
    if (skillEvents.OnUseSkillAtDestory) skillEvents.OnUseSkillAtDestory.Raise();
    isActive = false;
    if (IsServer()) CallRpcDeactiveUnit();
    if (data) NetworkSpawner::Destroy(GetObject(), data->unitKey);
}

void Unit::AttackNexus() {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    // The complement flips every bit, turning 0 into -1 and -1 into 0, so the values of the two
    // sides have to be complements of each other.
    const FieldType enemySide = static_cast<FieldType>(~static_cast<int>(ownerFieldType.Get()));
    const Ref<Nexus> nexus = root && root->ingameMapGroup ? root->ingameMapGroup->GetPortal(enemySide) : Ref<Nexus>();
    int damage = GetDamageToNexus();
    if (skillEvents.OnAddedNexusDamage) damage = skillEvents.OnAddedNexusDamage.Raise(damage);
    if (battleDataRecorder) battleDataRecorder->giveDamageToPortal += damage;
    // The nexus stops at 0, while the recorder counts the full damage: 5 damage against 3 hit
    // points leaves 0 and records 5.
    if (nexus) nexus->SetNexusHp(std::max(nexus->NowHp() - damage, 0), true);
    if (unitActionEvents.OnAttackNexus) unitActionEvents.OnAttackNexus.Raise(Ref<Unit>(this));
    // The nexus change or a listener may already have ended this life. OnDie checks that for
    // itself, but RecordDeath would write a second entry.
    if (!isDie) RecordDeath(EUnitDeathType::AttackNexus);
    OnDie(false, false);
}

void Unit::RecordDeath(EUnitDeathType deathType) const {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root || !root->IncludedManagerType(EGameManagerType::InGameManager)) return;
    root->ingameRecordData.RecordDieUnit(GameTurnBase::NowTurn(), GameTurnBase::time(), ownerFieldType, unitKey,
                                         Position(), deathType);
}

// Gives an ordered pair one number: with a factor of 1000, attacker 7 and victim 42 give 7042, the
// reverse 42007. Pairs stay distinct only while victim ids are below the factor and the result
// fits in 32 bits.
uint32_t Unit::CombineAttackerAndTargetId(const Unit& attacker, const Unit& victim) {
    return attacker.NetId() * kCombinedIdFactor + victim.NetId();
}

// Client side

void Unit::RpcChangeNowHp(int32_t hp, bool showHealUI) {
    ClientChangeNowHp(hp, showHealUI);
}

void Unit::ClientChangeNowHp(int hp, bool showHealUI) {
    if (IsPureClient()) {
        // The gain has to be worked out before nowHp is overwritten below.
        if (showHealUI && hp > nowHp) {
            if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) ui->ShowHealUI(hp - nowHp, Position());
        }
        nowHp = hp;
    }
    UpdateHpUI(true);
}

void Unit::UpdateHpUI(bool openWithHpUI) {
    if (IsSpellStone) return;
    // Once something listens for updates, it is notified and no second bar is spawned.
    if (hpBarUpdate) {
        hpBarUpdate.Raise();
        return;
    }
    // Only where the match is shown: the match server has no display.
    if (nowHp == 0 || !UIManagerBase::GetManager<UIManager_InGame>()) return;
    if (const Ref<UnitHpUI> bar = SpawnMaster::SpawnUi<UnitHpUI>("UnitHpBar", kHpBarSpawnPoint)) {
        bar->SetData(this, openWithHpUI);
    }
}

// Shows a hit to the player. dmg is what got past the shields, so a fully absorbed hit arrives as
// 0, and hp replaces the client's value.
void Unit::RpcAttacked(int32_t hp, int32_t dmg, DamageType dmgType, bool isCriticalDmg) {
    if ((dmgType == DamageType::Skill || dmgType == DamageType::Spell) && unitStateCon && unitStateCon->CCImmuneFx()) {
        unitStateCon->CCImmuneFx()->On({});
    }
    ClientChangeNowHp(hp, false);
    StartRoutine(AttackedEffectColor());
    StartRoutine(AttackedEffectScale());
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        ui->ShowDamageUI(dmg, dmgType, Position() + Vec3(0, UnitHalfHeight, 0), isCriticalDmg, ClientIsMyUnit());
    }
}

// Does the same as RpcAttacked and also plays the one-time effect named by fxKey at the unit's
// position.
void Unit::RpcAttackedWithFx(int32_t hp, int32_t dmg, DamageType dmgType, const std::string& fxKey,
                             bool isCriticalDmg) {
    if ((dmgType == DamageType::Skill || dmgType == DamageType::Spell) && unitStateCon && unitStateCon->CCImmuneFx()) {
        unitStateCon->CCImmuneFx()->On({});
    }
    ClientChangeNowHp(hp, false);
    StartRoutine(AttackedEffectColor());
    StartRoutine(AttackedEffectScale());
    if (const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, Position(), kNoRotation)) fx->On({});
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        ui->ShowDamageUI(dmg, dmgType, Position() + Vec3(0, UnitHalfHeight, 0), isCriticalDmg, ClientIsMyUnit());
    }
}

Routine Unit::AttackedEffectColor() {
    const Color flashColor = ClientIsMyUnit() ? Color(0, 0.18823f, 0.77647f, 1) : Color(0.251f, 0.0274f, 0.0274f, 1);
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) renderer->OwnMaterial().flashColor = flashColor;
    }
    float t = 1;
    // Fades the flash from 1 to 0 in about a third of a second. At 0.1 s a frame it draws 1, 0.7,
    // 0.4 and 0.1, then leaves; the loop after it sets the exact 0 that is never drawn here.
    while (true) {
        co_await EndOfFrame();
        for (const Ref<Renderer>& renderer : renderers) {
            if (renderer) renderer->OwnMaterial().flash = t;
        }
        t -= 3 * Clock::Delta();
        if (t <= 0) break;
    }
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) renderer->OwnMaterial().flash = 0;
    }
}

Routine Unit::AttackedEffectScale() {
    if (!unitStateCon) co_return;
    const Vec3 damaged = unitStateCon->GetDamagedScale();
    const Vec3 normal = unitStateCon->GetOriginScale();
    const auto setScale = [this](Vec3 scale) {
        for (const Ref<Object>& model : unitStateCon->OriginUnitObjs()) {
            if (model) model->SetLocalScale(scale);
        }
    };
    setScale(damaged);
    float t = 1;
    // Returns to the normal scale in about a tenth of a second. At 0.04 s a frame the blend is 0,
    // 0.4 and 0.8, and the last call sets the normal scale exactly.
    while (true) {
        co_await EndOfFrame();
        setScale(Lerp(damaged, normal, 1 - t));
        t -= 10 * Clock::Delta();
        if (t <= 0) break;
    }
    setScale(normal);
}

Routine Unit::InvisibleColor(bool isInvisible) {
    co_await EndOfFrame();
    if (!unitStateCon) co_return;
    const Ref<Material> general = isInvisible ? unitStateCon->InvisibleShader() : unitStateCon->NormalShader();
    if (general) {
        for (const Ref<Renderer>& renderer : renderers) {
            if (renderer) renderer->SetMaterial(general);
        }
    }
    // Has to follow the general material, because renderers listed here have their own pair of
    // materials, which replaces it.
    for (const RenderMatInfo& info : unitStateCon->RenderMatInfos()) {
        if (info.renderer) info.renderer->SetMaterial(isInvisible ? info.invisibleMat : info.normalMat);
    }
}

// Fades the frost colour in and leaves it standing; a second call with false takes it away.
Routine Unit::FrostbiteColor(bool isActive) {
    if (isActive) {
        for (const Ref<Renderer>& renderer : renderers) {
            if (renderer) renderer->OwnMaterial().flashColor = Color(0, 0.8f, 1, 1);
        }
        float value = 0;
        // The last value drawn stays on the model: at 0.1 s a frame that is 0, 0.3, 0.6 and then
        // 0.9.
        while (value <= 1) {
            for (const Ref<Renderer>& renderer : renderers) {
                if (renderer) renderer->OwnMaterial().flash = value;
            }
            value += 3 * Clock::Delta();
            co_await EndOfFrame();
        }
    } else {
        for (const Ref<Renderer>& renderer : renderers) {
            if (renderer) renderer->OwnMaterial().flash = 0;
            // The wait is inside the loop, so the colour leaves one renderer per frame.
            co_await EndOfFrame();
        }
    }
}

}  // namespace duelgate
