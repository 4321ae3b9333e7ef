/*
 * Drives four structure skills: a paid upgrade, a repair of damaged buildings, a periodic aura and
 * a tower that prefers weak targets and scales its damage. For the upgrade, the repair and the
 * tower, RegistEvent hooks methods to the unit's skill events; DataSetting fills the fields that
 * later steps read. An upgrade offer goes from CheckHatch through RpcCreateHatchButton, whose
 * request OnFixedStep turns into a button on the owner's client, while UseSkill takes the cost and
 * replaces the building. Repair and aura do their work in ActiveSkill, a routine that acts on a
 * fresh search after its wait.
 */
#include "game/battle/skills/catalogue/BuildingSkillTypes.h"

#include <cmath>

#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/Unit.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/GameSetting.h"
#include "game/fx/FxBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/InGameUI_UpgradeBtn.h"
#include "platform/log/Log.h"
#include "platform/math/Scalar.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// Answers the allocate-end check for the upgradable building and the repairer, so this check never
// holds back what they hook to the end of allocation.
bool AlwaysUseable() {
    return true;
}

}  // namespace

REGISTER_COMPONENT(SkillType_Building);
REGISTER_COMPONENT(SkillType_BuildingRepair);
REGISTER_COMPONENT(SkillType_AuraSE_Building);
REGISTER_COMPONENT(SkillType_BaseTower);

// The upgradable building

void SkillType_Building::RegistEvent() {
    // When this returns false nothing is subscribed; refUnit is used only past this point.
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnCheckUseableSkillAtAllocateEnd.Add(this, &AlwaysUseable);
    // The offer is made on placement and again at each standby start, because the request on the
    // client is used up once it has been handled.
    events.OnUseSkillAtAllocateEnd.Add(this, &SkillType_Building::CheckHatch);
    events.OnUseSkillAtStandbyStart.Add(this, &SkillType_Building::CheckHatch);
    events.OnUseSkillAtBattleStart.Add(this, [this] { unitBtn = nullptr; });
    events.OnUseSkillAtDie.Add(this, &SkillType_Building::DieUnit);
    RegistActionEvent();
}

// Drops a button request that is still waiting: with isCreatedButton false, OnFixedStep leaves at
// its first test.
void SkillType_Building::Initialize() {
    ClearSkill();
    isCreatedButton = false;
    createDelay = 0;
}

// Columns 1 and 2 hold the level-2 cost and unit key, columns 3 and 4 those of level 3. A missing
// key becomes an empty string, which CheckHatch and UseSkill take as "no such level".
void SkillType_Building::DataSetting(const DataTexts& data) {
    defensivePercent = SkillHelper::StringParseToPercent(*this, data[0], 1);
    upgrade2_cost = SkillHelper::StringParseToInt(*this, data[1], 1);
    upgrade2_unitKey = data[2].value_or("");
    upgrade3_cost = SkillHelper::StringParseToInt(*this, data[3], 1);
    upgrade3_unitKey = data[4].value_or("");
}

// Finds the unit's level by comparing its own key with the row's keys. With level-2 key B and
// level-3 key C, a unit A is offered upgrade2_cost, B is offered upgrade3_cost and C gets no
// offer.
void SkillType_Building::CheckHatch() {
    if (upgrade2_unitKey.empty() || refUnit->unitKey == upgrade3_unitKey) return;
    if (upgrade3_unitKey.empty() || refUnit->unitKey != upgrade2_unitKey)
        return CallRpcCreateHatchButton(upgrade2_cost);
    CallRpcCreateHatchButton(upgrade3_cost);
}

// Only notes the request; OnFixedStep builds the button later. A second call before that replaces
// the cost and starts the delay again.
void SkillType_Building::RpcCreateHatchButton(int32_t cost) {
    clientCost = cost;
    isCreatedButton = true;
    createDelay = kButtonDelaySeconds;
}

void SkillType_Building::OnFixedStep() {
    // A request waits here, with its delay untouched, for as long as the unit has no owner side.
    if (!IsClient() || !isCreatedButton || !refUnit || refUnit->ownerFieldType == FieldType::NONE) return;
    if (createDelay > 0) {
        createDelay -= Clock::kFixedStepSeconds;
        return;
    }
    // Other clients build no button, yet they fall through to the reset below, so the request ends
    // there too.
    if (refUnit->ownerFieldType == PlayerInfo::GetMyFieldType()) {
        Ref<InGameUI_UpgradeBtn> button;
        const Ref<Character> character = refUnit.As<Character>();
        if (SpawnMaster::TrySpawnUI(upgradeBtnPrefabKey, Vec3(0), button) && character) {
            button->SetTarget(character, [this] { Upgrade(); });
            if (button->CostTxt()) button->CostTxt()->SetText(ToText(clientCost));
            unitBtn = button->GetObject();
        } else {
            Log::Error("{0} : {1}, {2} not found.", "SkillType_Building", "OnFixedStep", upgradeBtnPrefabKey);
        }
    }
    // The reset follows success and failure alike: a button that could not be made is logged once
    // and not tried again on the next step.
    isCreatedButton = false;
    clientCost = 0;
    createDelay = 0;
}

// Checks come before any change: with no level-2 key, no player for the side or too little cost,
// the building stays and nothing is taken. After that the order is pay, start the spawn routine,
// then let the building die.
void SkillType_Building::UseSkill() {
    if (upgrade2_unitKey.empty()) return;
    // Stored before the building dies, since SpawnUnit reads both members only after its wait.
    spawnPos = Position();
    spawnRot = Rotation();
    // The level is chosen by the same key comparison as in CheckHatch; a change to one needs the
    // same change in the other, or the price shown and the price taken differ.
    const bool toLevel3 = !upgrade3_unitKey.empty() && refUnit->unitKey == upgrade2_unitKey;
    // The player's cost is counted in tenths of the row's unit: a row cost of 5 needs and takes
    // 50, while the button shows 5.
    const int price = (toLevel3 ? upgrade3_cost : upgrade2_cost) * 10;
    const std::string& key = toLevel3 ? upgrade3_unitKey : upgrade2_unitKey;

    const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(refUnit->ownerFieldType);
    if (!side) return;
    if (side->HaveCost() < price) return ForwardCanvasHelper::ShowMessageByTextNo(NotEnoughCostTextNo, 1);
    side->SetHaveCost(side->HaveCost() - price);

    // The building goes now; the routine must outlive its object's death.
    const Ref<GameManagerBase> host = GameManagerBase::Instance();
    // SpawnUnit takes owner, key and level by value, so the routine has its own copies, read from
    // the unit before OnDie.
    Routine spawn = SpawnUnit(refUnit->ownerFieldType, key, refUnit->level);
    if (host) {
        host->StartRoutine(std::move(spawn));
    } else {
        StartRoutine(std::move(spawn));
    }
    refUnit->OnDie(true, true);
}

// The wait puts the spawn after the OnDie call in UseSkill, so the old building is told to die
// before its successor appears in the same place.
Routine SkillType_Building::SpawnUnit(FieldType owner, std::string key, int level) {
    co_await Seconds(kSpawnDelaySeconds);
    NetworkSpawner::SpawnCharacter(owner, key, level, spawnPos, spawnRot, EPositionState::Standby);
}

Routine SkillType_Building::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

void SkillType_Building::DieUnit() {
    refUnit->OnDie(true, true);
}

// The repairer

void SkillType_BuildingRepair::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnCheckUseableSkillAtAllocateEnd.Add(this, &AlwaysUseable);
    // Placement only files a record with the field. Healing starts from the callback in that
    // record, not from a battle-start hook of this skill.
    refUnit->skillEvents.OnUseSkillAtAllocateEnd.Add(this, &SkillType_BuildingRepair::RegistAllocatedCharacter);
    RegistActionEvent();
}

void SkillType_BuildingRepair::RegistActionEvent() {
    if (!refUnit) return;  // Not set up yet: its set-up subscribes.
    AddOnce(refUnit->unitActionEvents.OnUnitDie, this, &SkillType_BuildingRepair::RemoveAllocatedCharacter);
}

// Keeps the unit in its Character form. While this is null, neither adding nor removing a record
// touches the field. restoredHp is left alone, so the total carries on through a reset.
void SkillType_BuildingRepair::Initialize() {
    refCharacter = refUnit ? refUnit.As<Character>() : nullptr;
    isBreakSkill = false;
}

// Column 0 is not read; the values start at column 1.
void SkillType_BuildingRepair::DataSetting(const DataTexts& data) {
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    repairRate = SkillHelper::StringParseToPercent(*this, data[2], 1);
}

void SkillType_BuildingRepair::RegistAllocatedCharacter() {
    const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType);
    const EUnitType kind = refUnit->unitType();
    if (!field || !refCharacter || (kind != EUnitType::Character && kind != EUnitType::Building)) return;
    // The record carries the character, the callback that starts the repair and the delay before
    // it. The field holds on to the callback, so it is wrapped in WhileAlive instead of capturing
    // a bare pointer.
    field->AddAllocatedCharacter({refCharacter, WhileAlive(this, [this] { UseSkill(); }), kBattleStartDelaySeconds});
}

void SkillType_BuildingRepair::RemoveAllocatedCharacter(Ref<Unit> /*unit*/, bool /*isCompleteDie*/) {
    // A character that can be placed again keeps its record through death. The kind test below
    // mirrors the one used when adding.
    if (!refCharacter || refCharacter->IsCanReallcate()) return;
    const EUnitType kind = refUnit->unitType();
    if (kind != EUnitType::Character && kind != EUnitType::Building) return;
    if (const Ref<PlayerField> field = IngameMapGroup::FieldOfMatchRoot(refUnit->ownerFieldType))
        field->RemoveAllocatedCharacter(*refCharacter);
}

void SkillType_BuildingRepair::UseSkill() {
    StartRoutine(ActiveSkill({}));
}

Routine SkillType_BuildingRepair::ActiveSkill(std::string /*targetName*/) {
    CallRpcCastingSkill();
    // Counts down frame by frame. With a zero delay the loop body never runs and the heal follows
    // in the same frame, unlike Countdown in CastingSteps, which takes at least one frame.
    for (float casting = SkillMotionBeforeDelay; casting > 0; casting -= Clock::Delta()) co_await NextFrame();
    NetworkSpawner::SyncFxToClient(FxKey, Position());

    std::vector<Ref<Unit>> found;
    // The result is not needed: with no damaged building in range the list is empty and the loop
    // does nothing, though the effect has already been shown.
    Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found,
                                     EUnitFindType::OurSide | EUnitFindType::BuildingUnit | EUnitFindType::Damaged);
    for (const Ref<Unit>& building : found) {
        if (!building) continue;
        const int before = building->nowHp;
        // The heal is a truncated share of the maximum, not of the missing hit points: 250 at a
        // rate of 0.15 gives 37.
        building->HealHp(ShareTruncated(building->GetMaxHp(), repairRate), Vec3(1), "");
        // Counts the real change instead of the amount asked for. If a building at 990 of 1000 is
        // offered 100 and stops at its maximum, the total grows by 10.
        restoredHp += building->nowHp - before;
    }
}

// The aura building

EUnitStatusEffectState SkillType_AuraSE_Building::StateOf(const Tracked& caller, int auraType) {
    // The Perc and Fixed variants of a kind share one state, so the result alone does not tell
    // them apart; aureSEType keeps the exact kind.
    switch (static_cast<EUnitAuraSEType>(auraType)) {
        case EUnitAuraSEType::Slow_Perc:
        case EUnitAuraSEType::Slow_Fixed: return EUnitStatusEffectState::Slow;
        case EUnitAuraSEType::Haste_Perc:
        case EUnitAuraSEType::Haste_Fixed: return EUnitStatusEffectState::Haste;
        case EUnitAuraSEType::Weakness_Perc:
        case EUnitAuraSEType::Weakness_Fixed: return EUnitStatusEffectState::Weakness;
        case EUnitAuraSEType::Strengthen_Perc:
        case EUnitAuraSEType::Strengthen_Fixed: return EUnitStatusEffectState::Strengthen;
        // The number comes straight from the row, so it may match no enumerator. The caller is
        // passed in because a static function has no object to name in the log.
        default:
            Log::Error("{0} : {1}, EUnitAuraSEType({2}) is not implemented. default is Slow", caller.ClassName(),
                       "DataSetting", auraType);
            return EUnitStatusEffectState::Slow;
    }
}

void SkillType_AuraSE_Building::DataSetting(const DataTexts& data) {
    // Read as whole seconds. The same value later serves as the duration of the status effect in
    // ActiveSkill.
    coolTime = static_cast<float>(SkillHelper::StringParseToInt(*this, data[0], 1));
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    amount = SkillHelper::StringParseToPercent(*this, data[2], 1);
    const int auraType = SkillHelper::StringParseToInt(*this, data[7], 1);
    aureSEType = static_cast<EUnitAuraSEType>(auraType);
    unitSEState = StateOf(*this, auraType);
}

void SkillType_AuraSE_Building::UseSkill() {
    // One routine at a time: ActiveSkill holds isUseSkill while it works. The range search below
    // keeps a routine from starting when nobody is near.
    if (isUseSkill || refUnit->isDie) return;
    if (Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kAllies)) StartRoutine(ActiveSkill({}));
}

Routine SkillType_AuraSE_Building::ActiveSkill(std::string /*targetName*/) {
    isUseSkill = true;
    co_await NextFrame();
    std::vector<Ref<Unit>> found;
    // Tested again because a frame has passed since UseSkill looked. The search comes last, so it
    // runs only for a living unit in battle position, and it fills the list used below.
    if (refUnit->isDie || !refUnit->IsBattlePosState() ||
        !Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, kAllies)) {
        // The flag stays set during this pause, so UseSkill cannot start a second attempt until
        // Initialize has run.
        co_await Seconds(NotUseSkillDelay);
        co_return Initialize();
    }
    CallRpcCastingSkill();
    // Names the source of the aura: the unit's net id, a bar, then the range. One string serves
    // all targets.
    const std::string args = Format("{0}|{1}", refUnit->NetId(), range);
    for (const Ref<Unit>& unit : found) {
        if (!unit || !unit->unitStateCon) continue;
        unit->unitStateCon->ApplyStatusEffect(skillKey, unitSEState | EUnitStatusEffectState::Aura,
                                              EUnitStatusEffectApplyType::Percent, coolTime, amount, false, args, "");
    }
    Initialize();
}

void SkillType_AuraSE_Building::ClientCastingSkill() {
    if (!refUnit) return;
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, refUnit->Position(), refUnit->Rotation());
    if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "ClientCastingSkill", fxKey);
    // The effect is spawned at the unit's pose and then parented with its world pose kept, so it
    // does not jump and moves along with the unit.
    fx->GetObject()->SetParent(refUnit->GetObject(), KeepPose::World);
    fx->On({});
}

// The spell stone's tower

void SkillType_BaseTower::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtBattleStart.Add(
        this, [this] { refUnit->SetFirstPriorityTarget(Unit::ETargetChangeOrder::HpLess); });
    refUnit->skillEvents.OnAddedDamage.Add(this, &SkillType_BaseTower::AddedDamage);
    RegistActionEvent();
}

// Takes nothing from the row: the factor comes from the game settings, and without settings the
// field keeps the value it had.
void SkillType_BaseTower::DataSetting(const DataTexts& /*data*/) {
    if (const Ref<GameSetting> settings = GameSetting::GetGameSetting()) {
        FastForwardSpellStoneAttDmg = settings->FastForwardSpellStoneAttDmg;
    }
}

Routine SkillType_BaseTower::ActiveSkill(std::string /*targetName*/) {
    co_await NextFrame();
}

int SkillType_BaseTower::AddedDamage(int damage, DamageType /*dmgType*/) const {
    const Ref<GameManagerBase> manager = GameManagerBase::Instance();
    // Outside fast forward, or with no manager, the damage passes through unchanged.
    if (!manager || !manager->IsAppliedFastForward) return damage;
    return ScaledDamage(damage, FastForwardSpellStoneAttDmg);
}

int SkillType_BaseTower::ScaledDamage(int damage, float factor) {
    // A factor of 0.5 turns 5 into 2 (from 2.5) and 7 into 4 (from 3.5).
    return ShareHalfEven(damage, factor);
}

}  // namespace duelgate
