/*
 * Implements five skills that mostly serve a player's side rather than a fight: a stored card key,
 * a nexus runner, a periodic haste for allies, a raised unit limit and an income at standby. Most
 * act through handlers added in RegistEvent, so several ActiveSkill bodies end at once; only the
 * haste does its work there. The unit limit is the exception in its timing: it follows
 * SetReferenceUnit, joins a side on the server once the unit is alive, and shares one static list
 * among all its instances. The haste and the income change the game first-hand and leave their
 * visuals to ClientCastingSkill.
 */
#include "game/battle/skills/catalogue/SideSkills.h"

#include <algorithm>
#include <vector>

#include "game/battle/skills/EUnitStatusEffectState.h"
#include "game/battle/skills/SkillHelper.h"
#include "game/battle/skills/UnitSearches.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/UnitStateController.h"
#include "game/fx/FxBase.h"
#include "game/match/PlayerInfo.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/InGameUI_CostEffect.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

// Both flags are needed, since a pooled unit can be bound to its skills while it still carries the
// death of its last life.
bool IsAliveAndActive(const Unit& unit) {
    return unit.isActive.Get() && !unit.isDie.Get();
}

}  // namespace

REGISTER_COMPONENT(Skill_ST_0038);
REGISTER_COMPONENT(Skill_ST_0039);
REGISTER_COMPONENT(Skill_ST_0040);
REGISTER_COMPONENT(Skill_ST_0041);
REGISTER_COMPONENT(Skill_ST_0042);

// The card key

void Skill_ST_0038::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtStandbyStart.Add(this, &Skill_ST_0038::UseSkill);
    RegistActionEvent();
}

void Skill_ST_0038::DataSetting(const DataTexts& data) {
    // A missing column leaves the key empty.
    cardKey = data[7].value_or("");
}

Routine Skill_ST_0038::ActiveSkill(std::string /*targetName*/) {
    co_return;
}

// The nexus runner

void Skill_ST_0039::RegistEvent() {
    // The damage and speed handlers take a value and return the changed one. With `dmg` 5 a nexus
    // hit of 20 becomes 25; with `addPerMoveSpeed` 0.1 a speed of 2 becomes 2.2.
    if (!BeginRegistEvent()) return;
    SkillEvents& events = refUnit->skillEvents;
    events.OnUseSkillAtSpawnWave.Add(this, &Skill_ST_0039::SetPriorityTarget);
    events.OnAddedNexusDamage.Add(this, &Skill_ST_0039::UpdateAttakNexusDamage);
    if (const Ref<Movement> movement = refUnit->movement)
        movement->OnStartMove.Add(this, &Skill_ST_0039::SetMoveWeight);
    events.OnAddedMoveSpeed.Add(this, &Skill_ST_0039::AddedMoveSpeed);
    RegistActionEvent();
}

void Skill_ST_0039::DataSetting(const DataTexts& data) {
    dmg = SkillHelper::StringParseToInt(*this, data[1], 1);
    addPerMoveSpeed = SkillHelper::StringParseToPercent(*this, data[2], 0.1f);
}

Routine Skill_ST_0039::ActiveSkill(std::string /*targetName*/) {
    co_return;
}

void Skill_ST_0039::SetPriorityTarget() {
    refUnit->SetFirstPriorityTarget(Unit::ETargetChangeOrder::Nexus);
}

void Skill_ST_0039::SetMoveWeight(Ref<Movement> movement) {
    if (movement) movement->movementType = EMovementType::VeryHeavy;
}

// The haste around

void Skill_ST_0040::DataSetting(const DataTexts& data) {
    // Read as a whole number. The same value is also the duration of the haste, so changing it
    // alters both the interval and how long allies stay fast.
    coolTime = static_cast<float>(SkillHelper::StringParseToInt(*this, data[0], 1));
    range = SkillHelper::StringParseToRange(*this, data[1], 1);
    incSpdPerc = SkillHelper::StringParseToPercent(*this, data[2], 1);
}

void Skill_ST_0040::UseSkill() {
    if (isUseSkill || refUnit->isDie.Get()) return;
    // With no ally in range the routine is not started and no effect is shown.
    if (!Unit::IsExistTargetAtRangeFromUnit(*refUnit, range, kAllies)) return;
    StartRoutine(ActiveSkill({}));
}

Routine Skill_ST_0040::ActiveSkill(std::string /*targetName*/) {
    isUseSkill = true;
    co_await NextFrame();
    std::vector<Ref<Unit>> found;
    // A frame has passed since UseSkill looked, so the unit and its surroundings are checked
    // again. On failure isUseSkill stays set during the delay, which holds off new attempts until
    // Initialize.
    if (!refUnit || refUnit->isDie.Get() || !refUnit->IsBattlePosState() ||
        !Unit::TryFindUnitAtRangeFromUnit(*refUnit, range, found, kAllies)) {
        co_await Seconds(NotUseSkillDelay);
        co_return Initialize();
    }
    CallRpcCastingSkill();
    const std::string args = Format("{0}|{1}", refUnit->NetId(), range);
    for (const Ref<Unit>& unit : found) {
        if (!unit || !unit->unitStateCon) continue;
        unit->unitStateCon->ApplyStatusEffect(skillKey, EUnitStatusEffectState::Aura | EUnitStatusEffectState::Haste,
                                              EUnitStatusEffectApplyType::Percent, coolTime, incSpdPerc, false, args,
                                              "");
    }
    Initialize();
}

void Skill_ST_0040::ClientCastingSkill() {
    if (!refUnit) return;
    const Ref<Fx_OneTime> fx = SpawnMaster::SpawnEffect<Fx_OneTime>(fxKey, refUnit->Position(), refUnit->Rotation());
    if (!fx) return Log::Error("{0} : {1}, Fx({2}) not found.", ClassName(), "ClientCastingSkill", fxKey);
    fx->GetObject()->SetParent(refUnit->GetObject(), KeepPose::World);
    fx->On({});
}

// The unit limit

void Skill_ST_0041::SetReferenceUnit(Ref<Unit> unit) {
    // The base call comes first because JoinCurrentSide and JoinOnceAlive work on refUnit.
    SkillComponent::SetReferenceUnit(unit);
    if (!unit || !IsServer()) return;
    // The factory binds the skills before it clears the death of the unit's last life: join once it is alive.
    if (IsAliveAndActive(*unit)) return JoinCurrentSide();
    // One waiter is enough: it reads refUnit when it resumes, so it also serves a unit bound in
    // the meantime.
    if (!joining.IsRunning()) joining = StartRoutine(JoinOnceAlive());
}

void Skill_ST_0041::RegistEvent() {
    if (!BeginRegistEvent()) return;
    RegistActionEvent();
}

void Skill_ST_0041::DataSetting(const DataTexts& data) {
    incMaxAllocateCnt = SkillHelper::StringParseToInt(*this, data[1], 1);
}

Routine Skill_ST_0041::ActiveSkill(std::string /*targetName*/) {
    co_return;
}

// A dead unit's skill may stay in the shared list, as it adds 0 here.
int Skill_ST_0041::OwnRaise() const {
    return refUnit && IsAliveAndActive(*refUnit) ? incMaxAllocateCnt : 0;
}

// Sums over the list instead of adding only its own raise. With a limit of 10, living units
// raising by 1 and 2 and a dead one by 3, the answer is 10 + 1 + 2 + 0 = 13, whichever subscriber
// is asked.
int Skill_ST_0041::OnAddedMaxAllocate(int limit) const {
    for (const Ref<Skill_ST_0041>& skill : AllServing()) {
        if (skill && skill->servedSide && skill->servedSide == servedSide) limit += skill->OwnRaise();
    }
    return limit;
}

// The list is shared by the skills of both sides, which is why OnAddedMaxAllocate compares
// servedSide.
std::vector<Ref<Skill_ST_0041>>& Skill_ST_0041::AllServing() {
    static std::vector<Ref<Skill_ST_0041>> skills;
    return skills;
}

Routine Skill_ST_0041::JoinOnceAlive() {
    // The wait also ends when the unit is gone, so the routine cannot hang on it; hence the second
    // test below.
    co_await Until([this] { return !refUnit || IsAliveAndActive(*refUnit); });
    if (refUnit) JoinCurrentSide();
}

void Skill_ST_0041::JoinCurrentSide() {
    const FieldType side = refUnit->ownerFieldType;
    const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
    // The old subscription must go before servedSide is overwritten, as that is the only link to
    // the former side.
    if (servedSide && servedSide != info)
        servedSide->onAddedMaxAllocate.Remove(this, &Skill_ST_0041::OnAddedMaxAllocate);
    // Set before the null test, so a failed lookup leaves the skill serving no side and out of
    // every sum.
    servedSide = info;
    if (!info) {
        return Log::Error("{0} : {1}, PlayerInfo(FieldType : {2}) not found.", ClassName(), "JoinCurrentSide",
                          NameOf(side));
    }
    std::vector<Ref<Skill_ST_0041>>& serving = AllServing();
    std::erase_if(serving, [](const Ref<Skill_ST_0041>& skill) { return !skill; });
    // A unit that respawns is already listed; a second entry would count its raise twice. The hook
    // below is guarded in the same way.
    if (std::ranges::find(serving, Ref<Skill_ST_0041>(this)) == serving.end()) serving.push_back(Ref(this));
    if (!info->onAddedMaxAllocate.Has(this, &Skill_ST_0041::OnAddedMaxAllocate))
        info->onAddedMaxAllocate.Add(this, &Skill_ST_0041::OnAddedMaxAllocate);
    // Adding 0 serves only to have the limit recomputed. It comes last because the sum needs
    // servedSide, the list entry and the hook in place.
    info->ServerAddMaxAllocateUnitCount(0);
}

// The standby income

void Skill_ST_0042::RegistEvent() {
    if (!BeginRegistEvent()) return;
    refUnit->skillEvents.OnUseSkillAtStandbyStart.Add(this, &Skill_ST_0042::UseStandbySkill);
    RegistActionEvent();
}

void Skill_ST_0042::DataSetting(const DataTexts& data) {
    turnCount = SkillHelper::StringParseToInt(*this, data[1], 1);
    // Converts to tenths of cost and drops the rest: 1.5 becomes 15, 0.25 becomes 2.
    incIncome = static_cast<int>(SkillHelper::StringParseToFloat(*this, data[2], 1) * 10);
}

Routine Skill_ST_0042::ActiveSkill(std::string /*targetName*/) {
    co_return;
}

void Skill_ST_0042::UseStandbySkill() {
    // Life is tested before the delay only, so a unit that dies during the wait still brings its
    // gain.
    if (!IsAliveAndActive(*refUnit)) return;
    StartRoutine(SkillCastingDelay());
}

Routine Skill_ST_0042::SkillCastingDelay() {
    co_await Seconds(kCastingDelaySeconds);
    // The side is looked up after the wait, so the gain goes to whoever owns the unit at that
    // moment.
    if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(refUnit->ownerFieldType)) {
        side->SetHaveCost(side->HaveCost() + incIncome);
    }
    CallRpcCastingSkill();
}

void Skill_ST_0042::ClientCastingSkill() {
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    if (!ui || !refUnit) return;
    Ref<InGameUI_CostEffect> gain;
    if (!SpawnMaster::TrySpawnUI("IngameCostEffect", Vec3(0), gain)) return;
    const Ref<Object> text = gain->GetObject();
    // Attached before scale, rotation and position are set, since those are local values and count
    // relative to the parent layer.
    if (ui->CostEffectLayer) text->SetParent(ui->CostEffectLayer);
    text->SetLocalScale(1);
    text->SetLocalRotation(kNoRotation);
    // Places the text one world unit above the unit, converted to a point on the canvas. Without a
    // main camera it still opens, just not at the unit.
    if (const Ref<Camera> camera = Camera::Main()) {
        text->SetLocalPosition(
            UIHelper::WorldToScreenLocalPoint(camera, ui->MainCanvasRtf(), refUnit->Position() + Vec3(0, 1, 0)));
    }
    gain->SetData(incIncome);
    gain->Open();
}

}  // namespace duelgate
