/*
 * Runs a placed unit through its rounds of standby, battle and death. The position state drives
 * it: the phase methods and OnDie choose the next state, and ChangePositionState does the work
 * that goes with entering one, such as clearing skills, switching the AI on or off and stopping
 * movement. Static passes walk the shared character list at phase changes, and the lock, free-lock
 * and returned marks decide who survives the standby cleanup. The client part near the end answers
 * synchronised values and RPCs by updating models, buttons, counters and the income forecast.
 */
#include "game/battle/units/Character.h"

#include <algorithm>

#include "game/battle/skills/EUnitStatusEffectState.h"
#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Movement.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/battle/units/UnitFx.h"
#include "game/battle/units/UnitNetworkAnimator.h"
#include "game/battle/units/UnitStateController.h"
#include "game/core/StorageMaster.h"
#include "game/fx/FxBase.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/match/InGameUI_IncomeEffect.h"
#include "game/ui/match/InGameUI_UnitLockBtn.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace duelgate {

REGISTER_COMPONENT(Character);

namespace {

// Battle, and every bit of a death.
constexpr auto kFoughtStates = EPositionState{3841};

bool IsLiving(const Unit& unit) {
    return unit.isActive.Get() && !unit.isDie.Get();
}

// The other side is the bitwise complement, so applying this twice gives the first side back; as
// integers, 0 and -1 map to each other.
FieldType Opponent(FieldType side) {
    return static_cast<FieldType>(~static_cast<int>(side));
}

// Gives null when there is no game manager or no map group yet, so callers test the result before
// using it.
Ref<PlayerField> FieldOf(FieldType side) {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root && root->ingameMapGroup ? root->ingameMapGroup->GetField(side) : nullptr;
}

}  // namespace

void Character::Describe(Fields& fields) {
    Unit::Describe(fields);
    fields.Optional("fieldCircle", fieldCircle);
    fields.Optional("mineCircle", mineCircle);
    fields.Optional("enemyCircle", enemyCircle);
}

// The cast is unchecked, so the attached row has to be a CharacterData row. With no row attached
// the result is a null pointer.
std::shared_ptr<const CharacterData> Character::CharData() const {
    return std::static_pointer_cast<const CharacterData>(data);
}

void Character::OnWake() {
    Unit::OnWake();
    // Both flags are worked out again from the skill list, and the first building or spell-stone
    // skill found settles the kind, so at most one flag ends up true. Much of the code below
    // branches on them, including unitType.
    IsBuilding = IsSpellStone = false;
    for (const Ref<SkillComponent>& skill : skillComponents) {
        if (dynamic_cast<const BuildingSkill*>(skill.Get())) {
            IsBuilding = true;
            break;
        }
        if (dynamic_cast<const SpellStoneSkill*>(skill.Get())) {
            IsSpellStone = true;
            break;
        }
    }
}

void Character::OnEnable() {
    AttachMissingRow(StorageMaster::TryGetCharacterData);
    Unit::OnEnable();
    // The static passes and searches below go through this list, so a character has to be in it to
    // take part in the phases.
    ListOnce(GetAllCharacters(), this);
    SetAi();
}

void Character::OnClientSpawn() {
    Unit::OnClientSpawn();
    AttachMissingRow(StorageMaster::TryGetCharacterData);
    ClientCreateTeamShadow();
}

void Character::SetData(std::shared_ptr<const UnitData> row) {
    Unit::SetData(std::move(row));
    if (!data) return;
    // A new row also refills the hit points, so attaching one to a damaged unit heals it.
    // SightArea is a number of tiles: 3 tiles with an average size of 2 give a sight range of 6.
    nowHp = data->hp;
    sightRange = static_cast<float>(data->SightArea) * FieldArea::tileSizeAvg;
}

int Character::GetCost() const {
    // The attached row is preferred, then a lookup by key and level, so a cost can be asked for
    // before a row is attached. AddCost is added on top wherever the row came from.
    std::shared_ptr<const UnitData> row = data;
    if (!row) row = StorageMaster::TryGetCharacterData(unitKey, level);
    if (!row) {
        Log::Info("############# Character({0}, {1}) data not found.", unitKey, level.Get());
        row = StorageMaster::Instance().characterStorage.GetData(unitKey, level);
    }
    return row->cost + AddCost;
}

void Character::Initialize() {
    Unit::Initialize();
}

// The battle AI

void Character::SetAi() {
    // An existing AI is kept, so a repeated OnEnable does not replace it. This sets battleAI
    // alone; the unit starts to act on it when ChangePositionState(Battle) copies it to currentAI.
    if (battleAI) return;
    switch (aiType) {
        case EAiType::Blank: battleAI = std::make_shared<BlankAi>(); break;
        case EAiType::Character_Normal: battleAI = std::make_shared<CharacterAi>(this); break;
        case EAiType::SpellStone: battleAI = std::make_shared<SpellStoneAI>(this); break;
        case EAiType::Production: battleAI = std::make_shared<ProductionAi>(this); break;
        default:
            // An unknown type still gets a blank AI, so battleAI is not null after this method.
            battleAI = std::make_shared<BlankAi>();
            Log::Error("{0} : {1}, EAiType({2}) is not implemented.", "Character", "SetAi", NameOf(aiType));
            break;
    }
}

void Character::ChangeAi(EAiType type) {
    // Without this reset SetAi would return early and keep the old AI. currentAI is dropped too,
    // so a unit changed in mid-battle has no running AI until it is next put into Battle.
    battleAI.reset();
    currentAI.reset();
    aiType = type;
    SetAi();
}

// Position states

void Character::ChangePositionState(EPositionState state) {
    // The loop runs over a copy, so a skill that alters skillComponents while it is being cleared
    // cannot upset the iteration. Skills and channeling are cleared on every call, even for a
    // state that the switch below does not handle.
    for (const Ref<SkillComponent>& skill : std::vector(skillComponents)) {
        if (skill) skill->ClearSkill();
    }
    SetChannelingSkill(false);
    using enum EPositionState;
    switch (state) {
        case Battle:
            positionState = state;
            currentAI = battleAI;
            // The unit marches on the enemy's side, so the target is the portal of the opposing
            // field. If that field cannot be found, the previous target stays.
            if (const Ref<PlayerField> field = FieldOf(Opponent(ownerFieldType))) SetTargetNexus(field->Portal());
            break;
        case BattleEnd:
        // Unlike the resting and death states below, these two stop the unit without calling
        // Initialize and without clearing its status effects.
        case BattleReady:
            positionState = state;
            currentAI.reset();
            if (movement) movement->StopMove(true);
            break;
        case Standby:
        case Stop:
        case Die:
        case Die_Completed:
        case Die_Locked:
        case Die_Returned:
        case Die_FreeLocked:
        case StandBy_SignOfDeath:
        case Die_SignOfDeath: {
            positionState = state;
            currentAI.reset();
            Initialize();
            if (movement) {
                movement->StopMove(true);
                float yaw = GetObject()->Euler().y;
                // The body's yaw is synchronised as whole degrees with the fraction cut off, so
                // 89.7 is sent as 89.
                movement->SyncBodyRotationY = static_cast<int32_t>(yaw);
            }
            if (unitStateCon) unitStateCon->ClearUnitState();
            break;
        }
        // A state not listed above is not stored: positionState and currentAI keep their values,
        // though the skills have already been cleared.
        default: break;
    }
}

// Placement

void Character::AllocateStart() {
    // The origin is saved before the skill hooks run, so a skill used here already sees the new
    // place. It is also where the unit is warped back to at standby.
    originPos = Position();
    auto& hooks = skillEvents;
    // The use hook is raised only when a check hook is bound and answers true; a skill that binds
    // a use hook without a check does not fire here.
    if (hooks.OnCheckUseableSkillBeforeAllocate && hooks.OnCheckUseableSkillBeforeAllocate.Raise() &&
        hooks.OnUseSkillBeforeAllocate) {
        hooks.OnUseSkillBeforeAllocate.Raise();
    }
}

void Character::ServerAllocateEnd() {
    if (!IsServer()) return;
    auto& hooks = skillEvents;
    // The update hook comes before the check, so the check can rely on whatever the update has
    // just refreshed.
    if (hooks.OnSkillUpdateAtAllocateEnd) hooks.OnSkillUpdateAtAllocateEnd.Raise();
    if (hooks.OnCheckUseableSkillAtAllocateEnd && hooks.OnCheckUseableSkillAtAllocateEnd.Raise() &&
        hooks.OnUseSkillAtAllocateEnd) {
        hooks.OnUseSkillAtAllocateEnd.Raise();
    }
}

// The count is a plain member and not a Synced one, so this pair of RPC and local assignment is
// what keeps server and clients in step. Setting freeLockCount directly on the server would leave
// the clients with the old number.
void Character::SyncSetFreeLockCount(int count, bool playAnimation) {
    CallRpcSetFreeLockCount(count, playAnimation);
    freeLockCount = count;
}

void Character::WarpToOriginPos() {
    if (!isActive.Get()) return;
    const Ref<PlayerField> field = FieldOf(ownerFieldType);
    // Without a field the unit still goes back to its origin, but with no rotation.
    Warp(originPos, field ? field->FieldRot : kNoRotation);
}

void Character::WarpToOriginPosWithFxType(EWarpFxType fxType) {
    if (!isActive.Get()) return;
    const Ref<PlayerField> field = FieldOf(ownerFieldType);
    WarpWithFxType(fxType, originPos, field ? field->FieldRot : kNoRotation);
}

void Character::ReturnOffencer() {
    // The effect is sent first because it belongs where the attacker stood; after the warp,
    // Position() would give the waiting place.
    NetworkSpawner::SyncFxToClient("CFX_0006", Position());
    isReturned = true;
    // A lock takes precedence over the return when the state is chosen, but isReturned is set in
    // both cases. That mark lets the unit through the next AllUnlockCharacterStandbyStart and is
    // removed by AllFreeLockCharacterStandbyStart.
    ChangePositionState(isLocked ? EPositionState::Die_Locked : EPositionState::Die_Returned);
    WarpToOffenceStayPos();
}

// The battle movement step

void Character::Move() {
    MoveTowardTargetOrNexus();
}

// Phases

void Character::OnServerStandbyReady() {
    if (!isActive.Get()) return;
    using enum EPositionState;
    const EPositionState state = positionState;
    // The sign of death is tested before the other death states because HasAll compares bits, and
    // a state that shares bits with a plainer one must not be taken for it. Such a unit goes to
    // the marked standby state, which the unlock pass removes whatever locks it holds.
    if (HasAll(state, Die_SignOfDeath)) {
        ChangePositionState(StandBy_SignOfDeath);
    } else if (HasAll(state, Die_FreeLocked) || HasAll(state, Battle) || HasAll(state, Die_Locked) ||
               HasAll(state, Die_Returned) || HasAll(state, Die)) {
        ChangePositionState(Standby);
    } else if (IsSpellStone) {
        // A spell stone in none of the states above keeps its position state but still goes on to
        // the warp and the healing below.
        if (unitStateCon) unitStateCon->ClearUnitState();
    } else {
        // Other units, such as one that is already in standby, are left as they are, with neither
        // warp nor healing.
        return;
    }
    // A building may have changed state above, but it stays where it is and keeps its damage.
    if (IsBuilding) return;
    WarpToOriginPos();
    RecoveryHp();
    if (unitStateCon) unitStateCon->ClearUnitState();
}

void Character::OnServerBattleReady() {
    // Dead units and those outside standby stay out of the battle. The lock and free-lock count
    // are recorded as they stand at this moment, with the current turn.
    if (IsLiving(*this) && IsStandbyPosState()) {
        const Ref<GameManagerBase> root = GameManagerBase::Instance();
        if (root && root->IncludedManagerType(EGameManagerType::InGameManager)) {
            root->ingameRecordData.RecordUnitLock(GameTurnBase::NowTurn(), ownerFieldType, unitKey, isLocked,
                                                  freeLockCount);
        }
        if (const Ref<PlayerInfo> side = PlayerInfo::GetPlayerInfo(ownerFieldType)) {
            ++side->userQuestData.UnlockIncomeCount;
        }
        ChangePositionState(EPositionState::Battle);
    }
    // This also runs for units that were not moved into battle, so old status effects are removed
    // from them as well.
    if (!IsBuilding && unitStateCon) unitStateCon->ClearUnitState();
}

void Character::BattlePhaseEndProcess() {
    // Units that did not take part are skipped, so calling this for a resting character does
    // nothing.
    if (!isActive.Get() || !HasAny(positionState.Get(), kFoughtStates)) return;
    ClearTargets();
    // IsLiving is false while isDie is set, so without this reset a unit that fell in battle would
    // be passed over by OnServerBattleReady and by the standby passes.
    isDie = false;
    Unit::BattlePhaseEndProcess();
    // Buildings stop here and carry their damage and status effects over to the next turn.
    if (IsBuilding) return;
    RecoveryHp();
    if (unitStateCon) unitStateCon->ClearUnitState();
}

void Character::MonsterBattlePhaseEndProcess() {
    BattlePhaseEndProcess();
}

// Death

void Character::OnDie(bool isCompleteDie, bool showFx) {
    // Some skills end a unit inside a hit, which then ends it again: a second death changes nothing.
    if (isDie) return;
    Unit::OnDie(isCompleteDie, showFx);

    using enum EPositionState;
    // Spell stones show no ordinary death, nor does a call with showFx false. The sign-of-death
    // and standby branches below choose their own display and ignore this value.
    const DeathType shown = showFx && !IsSpellStone ? DeathType::Normal : DeathType::None;
    // The order of the branches is the priority. A unit in battle with one free lock and a normal
    // lock, for example, ends in Die_FreeLocked, because the count is tested before isLocked. The
    // sign of death comes first but counts only for a complete death; otherwise the unit falls
    // through to the ordinary cases.
    const bool signOfDeath =
        unitStateCon && unitStateCon->IncludedUnitStatusEffectState(EUnitStatusEffectState::SignOfDeath);
    if (isCompleteDie && signOfDeath) {
        Refresh(false, DeathType::SignOfDeath, Die_SignOfDeath);
    } else if (IsBuilding) {
        Refresh(isCompleteDie, shown, Stop);
        // Buildings, and units that die while in standby, are destroyed at once, even when locked.
        // The remaining branches only park the unit, so that OnServerStandbyReady can bring it
        // back.
        DestroySelf();
    } else if (IsStandbyPosState()) {
        const bool marked = HasAny(positionState.Get(), Mask_SignOfDeath);
        Refresh(isCompleteDie, marked ? DeathType::Standby_SignOfDeath : DeathType::Standby, Stop);
        DestroySelf();
    } else if (freeLockCount >= 1) {
        Refresh(false, shown, Die_FreeLocked);
    } else if (isLocked) {
        Refresh(false, shown, Die_Locked);
    } else if (isReturned) {
        Refresh(false, shown, Die_Returned);
    } else {
        Refresh(isCompleteDie, shown, Die);
    }
}

void Character::DestroySelf() {
    // The object is pooled and used again, so the marks of this life are wiped before the base
    // class lets it go; otherwise the next unit would start out locked or returned. Moving the
    // origin away also stops GetCharacterFromPos, which does not check isActive, from finding the
    // unit at its old place.
    originPos = GameHelper::OffenceStayPos;
    isReturned = false;
    isLocked = false;
    SyncSetFreeLockCount(0, true);
    Unit::DestroySelf();
}

// Over all characters

Routine Character::AllUnlockCharacterStandbyStart(float delaySeconds) {
    // Removes the units that nothing holds in place. It has to run before
    // AllFreeLockCharacterStandbyStart, which uses up the free locks and return marks read here.
    co_await NextFrame();
    bool waited = false;
    auto& characters = GetAllCharacters();
    // The index and the fresh size on each turn matter because the routine is suspended inside the
    // loop, and the list can change in the meantime.
    for (size_t i = 0; i < characters.size(); ++i) {
        const Ref<Character> character = characters[i];
        if (!character || !IsLiving(*character) || !character->IsStandbyPosState()) continue;
        if (character->IsBuilding || character->IsSpellStone) continue;
        const bool marked = character->positionState.Get() == EPositionState::StandBy_SignOfDeath;
        const bool kept = character->isLocked || character->freeLockCount > 0 || character->isReturned;
        // A unit marked with the sign of death goes even when it is locked; an unmarked one goes
        // only when it has no lock, no free lock and no return mark.
        if (!marked && kept) continue;
        // The opening delay is paid once, and only if there is a unit to remove. With a delay of 1
        // second and three removals the pass takes about 1 + 3 * 0.1 = 1.3 seconds.
        if (!waited) {
            waited = true;
            co_await Seconds(delaySeconds);
        }
        // The character may have gone during the wait, so the reference is tested again. If it
        // died in the meantime, OnDie returns without effect. Being in standby, it takes the
        // branch that destroys it.
        if (character) character->OnDie(true, false);
        co_await Seconds(0.1f);
    }
}

Routine Character::AllFreeLockCharacterStandbyStart() {
    // Uses up one standby's worth of protection. If this ran before the unlock pass, a unit with a
    // free-lock count of 1 would drop to 0 and be removed in the same standby it was meant to
    // survive.
    co_await NextFrame();
    auto& characters = GetAllCharacters();
    for (size_t i = 0; i < characters.size(); ++i) {
        const Ref<Character> character = characters[i];
        if (!character || !IsLiving(*character) || !character->IsStandbyPosState()) continue;
        if (character->IsBuilding || character->IsSpellStone) continue;
        bool changed = false;
        if (character->freeLockCount > 0) {
            character->SyncSetFreeLockCount(std::max(character->freeLockCount - 1, 0), true);
            changed = true;
        }
        if (character->isReturned) {
            character->isReturned = false;
            changed = true;
        }
        // The pause follows a change only, so untouched units cost no time and the lock animations
        // play one after another.
        if (changed) co_await Seconds(0.1f);
    }
}

void Character::AllCharacterUseSkillAtStandbyStart() {
    auto& characters = GetAllCharacters();
    // A skill may add characters to the list while it runs; the index and the re-read size cope
    // with that, where a range-based loop might not.
    for (size_t i = 0; i < characters.size(); ++i) {
        const Ref<Character> character = characters[i];
        if (!character || !IsLiving(*character) || !character->IsStandbyPosState()) continue;
        if (character->skillEvents.OnUseSkillAtStandbyStart) character->skillEvents.OnUseSkillAtStandbyStart.Raise();
    }
}

void Character::AllCharacterUseSkillAtBattleStart() {
    auto& characters = GetAllCharacters();
    for (size_t i = 0; i < characters.size(); ++i) {
        const Ref<Character> character = characters[i];
        if (!character || !IsLiving(*character) || !character->IsBattlePosState()) continue;
        if (character->skillEvents.OnUseSkillAtBattleStart) character->skillEvents.OnUseSkillAtBattleStart.Raise();
    }
}

void Character::BattlePhaseEndProcessAllSpawnCharacters() {
    auto& characters = GetAllCharacters();
    for (size_t i = 0; i < characters.size(); ++i) {
        const Ref<Character> character = characters[i];
        if (character && character->isActive.Get() && HasAny(character->positionState.Get(), kFoughtStates)) {
            // The call is virtual, so a subclass ends the battle in its own way.
            character->BattlePhaseEndProcess();
        }
    }
}

void Character::InitAllState() {
    constexpr auto kResting = EPositionState::Standby | EPositionState::Stop | EPositionState::Die;
    auto& characters = GetAllCharacters();
    for (size_t i = 0; i < characters.size(); ++i) {
        const Ref<Character> character = characters[i];
        if (!character || !character->isActive.Get() || !character->InCludedPosState(kResting)) continue;
        // The client's standby sequence: the visuals go, the server's states stay as they are.
        if (character->unitStateCon) character->unitStateCon->OffAllStateFx();
        if (character->unAnimator) character->unAnimator->Refresh();
    }
}

// Units without a lock do not count, and neither do buildings. A locked unit counts in standby and
// in battle, and goes on counting after it falls through Die_Locked, so its death does not free a
// place.
int Character::GetAllocateCharacterCount(FieldType side) {
    int count = 0;
    for (const Ref<Character>& character : GetAllCharacters()) {
        if (!character || !character->isActive.Get() || character->IsBuilding || character->ownerFieldType != side) {
            continue;
        }
        const bool placedAndLocked =
            character->isLocked && (character->IsStandbyPosState() || character->IsBattlePosState());
        if (placedAndLocked || character->positionState.Get() == EPositionState::Die_Locked) ++count;
    }
    return count;
}

// Buildings are included here, spell stones are not.
std::vector<Ref<Character>> Character::GetAllAllocatedCharacters() {
    return GetAllCharacters([](const Character& character) {
        return IsLiving(character) && character.IsStandbyPosState() && !character.IsSpellStone;
    });
}

std::vector<Ref<Character>> Character::GetAllocatedCharacters(FieldType side) {
    return GetAllCharacters([side](const Character& character) {
        return IsLiving(character) && character.IsStandbyPosState() && !character.IsSpellStone &&
               character.ownerFieldType == side;
    });
}

int Character::GetLockedAllocatedCharacters(FieldType side, bool includeFreeLocked) {
    int count = 0;
    for (const Ref<Character>& character : GetAllocatedCharacters(side)) {
        // A unit holding both kinds of lock is counted once.
        if (character->isLocked || (includeFreeLocked && character->freeLockCount > 0)) ++count;
    }
    return count;
}

int Character::GetOffenceCardCount(FieldType side) {
    int count = 0;
    for (const Ref<Character>& character : GetAllCharacters()) {
        // The position state alone decides, so buildings and spell stones in battle are counted as
        // well.
        if (character && character->ownerFieldType == side && character->IsBattlePosState()) ++count;
    }
    return count;
}

bool Character::TryFindCharacter(const std::string& key, FieldType side, EPositionState state,
                                 Ref<Character>& character) {
    for (const Ref<Character>& candidate : GetAllCharacters()) {
        // The state must match exactly, not just share bits, and the first match in list order
        // wins. On failure the output is set to null, so a caller's earlier value does not
        // survive.
        if (candidate && candidate->unitKey == key && candidate->ownerFieldType == side &&
            candidate->positionState == state) {
            character = candidate;
            return true;
        }
    }
    character = nullptr;
    return false;
}

bool Character::TryFindCharacters(const std::string& key, FieldType side, EPositionState state,
                                  std::vector<Ref<Character>>& characters) {
    // The result replaces whatever the caller's vector held, and it is empty when nothing matches.
    characters = GetAllCharacters([&](const Character& candidate) {
        return candidate.unitKey == key && candidate.ownerFieldType == side && candidate.positionState == state;
    });
    return !characters.empty();
}

Ref<Character> Character::GetCharacterFromPos(Vec3 position) {
    for (const Ref<Character>& character : GetAllCharacters()) {
        // The distance is measured to the origin, not to where the unit stands now, so a unit away
        // in battle is still found at its own place.
        if (character && Distance(character->originPos.Get(), position) <= 1.0f) return character;
    }
    return nullptr;
}

// Clients

void Character::OnClientActiveUnit(int lv) {
    Unit::OnClientActiveUnit(lv);
    // The model is hidden until the spawn effect has run for 0.6 seconds; spell stones skip the
    // effect and appear at once.
    if (unitStateCon) unitStateCon->SetUnitModelActive(false);
    if (IsSpellStone) {
        if (unitStateCon) unitStateCon->SetUnitModelActive(true);
    } else {
        const Ref<Object> fx = SpawnMaster::SpawnEffect("CFX_0005", Position());
        if (const auto oneTime = fx ? fx->FindComponent<Fx_OneTime>() : nullptr) {
            oneTime->On(
                [self = Ref<Character>(this)] {
                    // The effect is a separate object and may outlast the character, so the
                    // callback tests its reference before using it.
                    if (self) self->ClientActiveUnitAfterSpawnFx();
                },
                0.6f);
        } else {
            // If the effect or its timer component is missing, a plain delay of the same length
            // shows the model, which would otherwise stay hidden.
            CallAfter(0.6f, [this] { ClientActiveUnitAfterSpawnFx(); });
        }
    }
    // A pooled character comes back at another level: a pure client takes the row of this one, every time.
    if (IsPureClient() || !data) {
        // When no row exists for this level, the one already attached stays in place.
        if (auto row = StorageMaster::TryGetCharacterData(unitKey, lv)) SetData(std::move(row));
    }
    ClientCreateTeamShadow();
    // On a pure client the position state of a new character may arrive, and run its hook, before this call gives
    // the owner; the hook then took it for the other side's, and the character stood without its lock button.
    if (IsPureClient()) ChangePositionStateToClient();
}

void Character::ClientActiveUnitAfterSpawnFx() {
    if (unitStateCon) unitStateCon->SetUnitModelActive(true);
}

void Character::ClientCreateTeamShadow() {
    if (!IsSpellStone) ShowTeamCircle(fieldCircle, mineCircle, enemyCircle);
}

void Character::ChangePositionStateToClient() {
    // The owner's unit count is refreshed for either side and on every state, since a move into or
    // out of a locked death can change it. The lock button further down is only for the local
    // player's own units in standby.
    if (const Ref<PlayerInfo> owner = PlayerInfo::GetPlayerInfo(ownerFieldType)) owner->UpdateAllocateUnitCount();
    if (IsBattlePosState() || IsStandbyPosState()) UpdateHpUI(false);
    if (!IsStandbyPosState() || ownerFieldType.Get() != PlayerInfo::GetMyFieldType()) return;
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    if (!root || !root->allcateHelper) return;
    // The button opens at once only while nobody owns the touch.
    const Ref<InputManager> input = InputManager::Instance();
    const bool isIdle = !input || input->State() == InputManager::EState::NONE;
    root->allcateHelper->AddOffenceUI(this, isIdle);
}

void Character::ClientSetIsLockable(bool /*lockable*/) {}

void Character::ClientUpdatedIsLock(bool locked) {
    // The hook comes before the variable takes the value, and the forecast below reads it.
    isLocked = locked;
    if (ownerFieldType.Get() == PlayerInfo::GetMyFieldType()) {
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
            if (root->allcateHelper) root->allcateHelper->ShowAllUnitBtns();
        }
        if (const Ref<PlayerInfo> owner = PlayerInfo::GetPlayerInfo(ownerFieldType)) owner->UpdateAllocateUnitCount();
    }
    // The host forecasts income for both sides, a client for its own side alone. Nothing is
    // calculated until the Level flag is set, so a lock value that arrives earlier does not start
    // a forecast.
    const bool ownsIt = Replication::IsHost() || ownerFieldType == PlayerInfo::GetMyFieldType();
    if (!IsOnDirtyFlag(EClientDirtyFlag::Level) || !ownsIt) return;
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        root->ClientCalculateIncomeByTurn(GameTurnBase::NowTurn(), ownerFieldType);
    }
}

void Character::RpcSetFreeLockCount(int32_t count, bool playAnimation) {
    // The animation starts before the count changes: its icon takes the new count half a second later.
    if (unitLockBtnUI && playAnimation && ownerFieldType.Get() == PlayerInfo::GetMyFieldType()) {
        unitLockBtnUI->StartFreeLockUpdateAnimation();
    }
    freeLockCount = count;
}

void Character::RpcAllocateEnd() {
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer) continue;
        renderer->OwnMaterial().flashColor = kWhite;
        renderer->OwnMaterial().flash = 0;
    }
}

// Nothing sends this call yet.
void Character::RpcShowIncomeUFx(const SyncPos& position, int32_t income) {
    if (!ClientIsMyUnit()) return;
    const auto ui = UIManagerBase::GetManager<UIManager_InGame>();
    const Ref<Camera> camera = Camera::Main();
    if (!ui || !camera) return;
    Ref<InGameUI_IncomeEffect> text;
    if (!SpawnMaster::TrySpawnUI("IngameIncomeEffect", Vec3(0), text)) return;
    const Vec3 at = position.ToVector();
    // The parent is set before the scale, rotation and position, because those are local values
    // and take their meaning from the parent.
    if (ui->CostEffectLayer) text->GetObject()->SetParent(ui->CostEffectLayer);
    text->GetObject()->SetLocalScale(1);
    text->GetObject()->SetLocalRotation(kNoRotation);
    text->GetObject()->SetLocalPosition(
        UIHelper::WorldToScreenLocalPoint(camera, ui->MainCanvasRtf(), Vec3(at.x, unitHeight * 0.5f, at.z)));
    // Income travels as a whole number of tenths, so 25 is shown as 2.5.
    text->SetData(income * 0.1f);
    text->Open();
}

}  // namespace duelgate
