/*
 * Runs a designer's script for one side, turn by turn. The index nowSequence picks the turn's
 * entry: its standby steps place characters and spells one after another, and its battle steps are
 * tried in each frame until they are marked done. The unit and nexus handlers feed the counters
 * that the steps' conditions read, and SequenceEnd hands the turn's kills over and moves to the
 * next entry. Spells go through the side's two spell stones, which standby fills and battle
 * spends.
 */
#include "game/match/devmodes/PlayerAiBase.h"

#include <algorithm>

#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/EUnitFindType.h"
#include "game/battle/units/FieldArea.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Monster.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(PlayerAiBase);

namespace {

// The pause before each standby step: ten steps take at least one second.
constexpr float kStandbyStepSeconds = 0.1f;
constexpr int kMinSpellLevel = 1;
constexpr int kMaxSpellLevel = 5;

/// Each side of the flags, as the spell finders look: everything but the side and the finder's own unit kinds.
constexpr EUnitFindType kAnyOtherKind = EUnitFindType::BuildingUnit | EUnitFindType::NonBuildingUnit |
                                        EUnitFindType::IncludeFinder | EUnitFindType::IncludeInvisivleUnit |
                                        EUnitFindType::Damaged | EUnitFindType::NonDamaged;

bool IsMonster(const Unit& unit) {
    const EUnitType type = unit.unitType();
    return type == EUnitType::Monster_Normal || type == EUnitType::Monster_FinalBoss ||
           type == EUnitType::Monster_MiddleBoss;
}

// A unit that is null, inactive, dead or outside a battle position cannot be the centre of a
// spell.
bool Fights(const Unit* unit) {
    return unit && unit->isActive && !unit->isDie && unit->IsBattlePosState();
}

Ref<PlayerField> FieldOf(FieldType side) {
    const Ref<GameManagerBase> root = GameManagerBase::Instance();
    return root && root->ingameMapGroup ? root->ingameMapGroup->GetField(side) : Ref<PlayerField>();
}

// An unknown comparison gives false, so its step is held back.
bool Compare(ECompareType compare, int value, int threshold) {
    switch (compare) {
        case ECompareType::Less: return value < threshold;
        case ECompareType::EquelLess: return value <= threshold;
        case ECompareType::Equal: return value == threshold;
        case ECompareType::EqualOver: return value >= threshold;
        case ECompareType::Over: return value > threshold;
        default: return false;
    }
}

}  // namespace

FieldType PlayerAiBase::AiSide() const {
    return aiPlayer ? aiPlayer->fieldType.Get() : FieldType::NONE;
}

// If no info exists yet for the side, aiInfo stays empty and StartSequenceInit looks up the info
// and the field again.
void PlayerAiBase::SetPlayer(Ref<Player> p) {
    aiPlayer = p;
    aiField = FieldOf(AiSide());
    aiInfo = PlayerInfo::GetPlayerInfo(AiSide());
}

// Starts the script from its first turn with cleared counters. The list is held by address, so its
// owner must keep it alive and in place while this component runs. Done marks already in the list
// are not cleared here.
void PlayerAiBase::SetAiSequence(std::vector<AiTurnSequence>& sequences) {
    nowSequence = 0;
    myKillMonsterCount = 0;
    myPrevTurnKillMonsterCount = 0;
    myTotalKillMonsterCount = 0;
    myNexusDamage = 0;
    aiSequences = &sequences;
}

Routine PlayerAiBase::StartSequenceInit() {
    co_await NextFrame();
    // The nexus is looked up only together with the info, so a set aiInfo leaves aiNexus as it is.
    if (!aiInfo) {
        aiInfo = PlayerInfo::GetPlayerInfo(AiSide());
        aiField = FieldOf(AiSide());
        aiNexus = aiField ? aiField->Portal() : nullptr;
    }
    // Stones that the host has already set are kept.
    if (!leftSpellStone) leftSpellStone = SpellStone::GetSpellStone(AiSide(), ESpellStonePosition::Left);
    if (!rightSpellStone) rightSpellStone = SpellStone::GetSpellStone(AiSide(), ESpellStonePosition::Right);
}

Routine PlayerAiBase::StandbySequenceProcess() {
    // Past the script's last turn, or without a script, the count stops the routine here and
    // nothing is placed.
    if (nowSequence >= SequenceCount()) co_return;
    // The turn's own list; a step only reads and places, and the list does not change while it runs.
    std::vector<AiStandbyBehaviourSequence>& steps = (*aiSequences)[nowSequence].standbyPhaseSequence.behaviourSequence;
    for (AiStandbyBehaviourSequence& step : steps) {
        co_await Seconds(kStandbyStepSeconds);
        // The condition is checked just before its own step, not for the whole list up front, so a
        // cost condition sees what the earlier steps have already paid.
        if (CheckSequenceCondition(step)) StandbyBehaviour(step);
    }
}

// The timer adds up the battle frames since the last SequenceEnd, and the steps' times are
// measured against it. It runs on even when the script has no entry left.
void PlayerAiBase::BattleSequenceProcess() {
    timer += Clock::Delta();
    if (nowSequence >= SequenceCount()) return;
    for (AiBattleBehaviourSequence& step : (*aiSequences)[nowSequence].battlePhaseSequence.behaviourSequence) {
        // A step whose time has not come, or that finds no target, stays unmarked and is tried
        // again in the next frame.
        if (!step.IsSuccessedSequence && CheckSequenceCondition(step)) BattleBehaviour(step, timer);
    }
}

// Must run once a turn. With 3 kills in this turn, a MyKillMonster condition sees 3 throughout the
// next one, while the current count starts again at 0. The total is kept.
void PlayerAiBase::SequenceEnd() {
    timer = 0;
    myPrevTurnKillMonsterCount = myKillMonsterCount;
    myKillMonsterCount = 0;
    diedUnitIdList.clear();
    leakUnitIdList.clear();
    ++nowSequence;
}

void PlayerAiBase::OnDamagedNexus(Ref<Nexus> dmgedNexus) {
    // This counts hits, not lost health: three hits on the own nexus give 3, however hard they
    // were.
    if (dmgedNexus && aiInfo && dmgedNexus->ownerField == aiInfo->fieldType) ++myNexusDamage;
}

void PlayerAiBase::OnUnitDie(Ref<Unit> unit, bool /*isCompleteDie*/) {
    if (!unit) return;
    // The id list keeps a monster whose death is reported twice from being counted twice. The dead
    // of the own side do not count.
    if (IsMonster(*unit) && unit->ownerFieldType != AiSide() &&
        std::ranges::find(diedUnitIdList, unit->NetId()) == diedUnitIdList.end()) {
        diedUnitIdList.push_back(unit->NetId());
        ++myKillMonsterCount;
        ++myTotalKillMonsterCount;
    }
    // Both events are cleared, so a monster that has died is not reported as a leak afterwards,
    // nor the other way round in OnAttackNexus.
    unit->unitActionEvents.OnUnitDie.RemoveAll();
    unit->unitActionEvents.OnAttackNexus.RemoveAll();
}

void PlayerAiBase::OnAttackNexus(Ref<Unit> unit) {
    if (!unit) return;
    // A monster that reaches a nexus is noted by id but adds nothing to the kill counts.
    if (IsMonster(*unit) && unit->ownerFieldType != AiSide() &&
        std::ranges::find(leakUnitIdList, unit->NetId()) == leakUnitIdList.end()) {
        leakUnitIdList.push_back(unit->NetId());
    }
    unit->unitActionEvents.OnUnitDie.RemoveAll();
    unit->unitActionEvents.OnAttackNexus.RemoveAll();
}

// Picks the value that the condition names and compares it with the condition's threshold. A
// missing nexus or info counts as 0, and a step without a condition passes at once.
bool PlayerAiBase::CheckSequenceCondition(AiBehaviourSequence& bs) {
    AiCondition& condition = bs.condition;
    if (condition.conditionType == EBehaviourConditionType::None) return true;
    int value = 0;
    switch (condition.conditionType) {
        // This is the count of the turn before, which SequenceEnd stored, not that of the running
        // turn.
        case EBehaviourConditionType::MyKillMonster: value = myPrevTurnKillMonsterCount; break;
        case EBehaviourConditionType::MyTotalKillMonster: value = myTotalKillMonsterCount; break;
        case EBehaviourConditionType::MyNexusHp: value = aiNexus ? aiNexus->NowHp() : 0; break;
        case EBehaviourConditionType::MyCost:
            value = aiInfo ? aiInfo->HaveCost() : 0;
            // For a step with a card, the card's price replaces the scripted threshold, and the
            // new value stays in the script. Held cost is in tenths: a card of cost 3 gives 30, so
            // with EqualOver a held 35 passes and 25 does not.
            if (!bs.card.key.empty()) condition.conditionValue = StorageMaster::GetCardCost(bs.card.key) * 10;
            break;
        case EBehaviourConditionType::MyNexusHpDamage: value = myNexusDamage; break;
        default: value = 0;
    }
    return Compare(condition.compareType, value, condition.conditionValue);
}

void PlayerAiBase::Pay(const std::string& cardKey) {
    if (!aiInfo) return;
    // The price is scaled as in the cost condition. With 50 held, a card of cost 3 leaves 20; with
    // 25 held it leaves 0 rather than -5.
    aiInfo->SetHaveCost(std::max(0, aiInfo->HaveCost() - StorageMaster::GetCardCost(cardKey) * 10));
}

void PlayerAiBase::AllocateUnit(const AiStandbyBehaviourSequence& bs, FieldType side, bool pays) {
    const std::string& key = bs.card.key;
    // The first letter of the key tells the kind of card: "C" is accepted here, and "S" for spells
    // in StandbyBehaviour. Another key is logged and costs nothing.
    if (!key.starts_with("C")) {
        Log::Error("AllocateUnit :: Character가 아닌 카드를 소환하려고 시도함! ({0})", key);
        return;
    }
    const Ref<PlayerField> field = FieldOf(side);
    const Vec3 at = FieldArea::GetAllocatePosFromGridPos(bs.pos.x, bs.pos.y, side);
    if (!NetworkSpawner::SpawnCharacter(side, key, bs.card.level, at, field ? field->FieldRot : kNoRotation,
                                        EPositionState::Standby)) {
        Log::Error("AllocateUnit :: {0}/{1} 위치에 유닛이 이미 배치되어 있음.", bs.pos.x, bs.pos.y);
    }
    if (pays) Pay(key);
}

void PlayerAiBase::StandbyBehaviour(AiStandbyBehaviourSequence& bs) {
    switch (bs.behaviourType) {
        case EStandbyBehaviourType::AllocateAiUnit: AllocateUnit(bs, AiSide(), true); break;
        // The unit on the player's side is placed free of charge, so it leaves the AI's cost
        // untouched.
        case EStandbyBehaviourType::AllocatePlayerUnit: AllocateUnit(bs, PlayerInfo::GetMyFieldType(), false); break;
        case EStandbyBehaviourType::AllocateAiSpell: {
            const std::string& key = bs.card.key;
            if (!key.starts_with("S")) {
                Log::Error("AllocateSpell :: Spell 아닌 카드를 배치하려고 시도함! ({0})", key);
                break;
            }
            // The left stone is preferred; the right one is taken only if the left is missing or
            // not allocatable.
            SpellStone* stone = leftSpellStone && leftSpellStone->isAllocatable()     ? leftSpellStone.Get()
                                : rightSpellStone && rightSpellStone->isAllocatable() ? rightSpellStone.Get()
                                                                                      : nullptr;
            if (!stone) {
                Log::Error("AllocateSpell :: 모든 Spell Stone에 스펠이 이미 배치되어 있음.");
                break;
            }
            const auto definition = StorageMaster::Instance().spellStorage.GetData(key, bs.card.level);
            // A spell without a definition at this level is still set, with a range of 0.
            stone->SetSpell(key, bs.card.level, definition ? definition->MainRange() : 0);
            Pay(key);
            break;
        }
        case EStandbyBehaviourType::OffenceTransferUnitPos: {
            const Vec3 at = FieldArea::GetAllocatePosFromGridPos(bs.pos.x, bs.pos.y, AiSide());
            const bool found = std::ranges::any_of(Unit::GetAllCharacters(), [&](const Ref<Character>& each) {
                const Character* character = each.Get();
                return character && !character->IsBuilding &&
                       Distance(character->GetObject()->Position(), at) <= kTransferReach;
            });
            if (!found) {
                Log::Error("OffenceTransferUnitPos :: {0}/{1} 위치에 유닛이 존재하지 않음.", bs.pos.x, bs.pos.y);
            }
            break;
        }
        default: break;
    }
}

// Casts one scripted spell once its time has come. The behaviour type decides which units may be
// the centre and which side is counted around them; the stone that holds the key gives level and
// area. The cast goes to the centre that reaches the most units.
void PlayerAiBase::BattleBehaviour(AiBattleBehaviourSequence& bs, float time) {
    if (time < bs.time) return;
    if (bs.behaviourType == EBattleBehaviourType::SpawnNewOffencer) {
        bs.IsSuccessedSequence = true;
        return;
    }
    const std::string& key = bs.card.key;
    SpellStone* stone = nullptr;
    // The left stone is looked at first, so it is the one used when both hold the same spell.
    for (SpellStone* each : {leftSpellStone.Get(), rightSpellStone.Get()}) {
        if (each && each->spellKey.Get() == key) {
            stone = each;
            break;
        }
    }
    const FieldType side = AiSide();
    std::vector<Ref<Unit>> candidates;
    // The search counts enemies unless one of the two ally behaviours below replaces the flag.
    EUnitFindType findType = kAnyOtherKind | EUnitFindType::Enemy;
    std::string missing;
    std::string_view name;
    switch (bs.behaviourType) {
        case EBattleBehaviourType::UseSpellEnemyCharacter:
            name = "UseSpellEnemyCharacter";
            missing = Format("UseSpellEnemyCharacter :: Unregisted spell({0})", key);
            for (const Ref<Character>& each : Unit::GetAllCharacters()) {
                if (each && each->ownerFieldType != side) candidates.push_back(each);
            }
            break;
        case EBattleBehaviourType::UseSpellEnemyMonster:
            name = "UseSpellEnemyMonster";
            missing = Format("UseSpellEnemyMonster :: Unregisted spell({0})", key);
            for (const Ref<Monster>& each : Unit::GetAllMonsters()) {
                if (each && each->ownerFieldType != side) candidates.push_back(each);
            }
            break;
        case EBattleBehaviourType::UseSpellAllyOffencer:
            findType = kAnyOtherKind | EUnitFindType::OurSide;
            missing = "UseSpellAllyOffencer :: Spell Stone들 중에 " + key + " 스펠이 장착되어 있지 않음.";
            for (const Ref<Monster>& each : Unit::GetAllMonsters()) {
                if (each && each->ownerFieldType == side) candidates.push_back(each);
            }
            break;
        case EBattleBehaviourType::UseSpellAllyDeffencer:
            findType = kAnyOtherKind | EUnitFindType::OurSide;
            missing = "UseSpellAllyDeffencer :: Spell Stone들 중에 " + key + " 스펠이 장착되어 있지 않음.";
            for (const Ref<Unit>& each : Unit::GetAllUnits()) {
                if (each && each->ownerFieldType == side) candidates.push_back(each);
            }
            break;
        default: return;
    }
    if (!stone) {
        Log::Info("{0}", missing);
        // Marking the step done keeps the message from being logged again in each frame of the
        // battle.
        bs.IsSuccessedSequence = true;
        return;
    }
    if (!name.empty() && (stone->level < kMinSpellLevel || stone->level > kMaxSpellLevel)) {
        Log::Info("{0} :: Invalid spell level({1})", name, stone->level.Get());
        bs.IsSuccessedSequence = true;
        return;
    }
    const Unit* target = nullptr;
    size_t best = 0;
    for (const Ref<Unit>& each : candidates) {
        const Unit* candidate = each.Get();
        if (!Fights(candidate)) continue;
        std::vector<Ref<Unit>> reached;
        Unit::TryFindUnitAtRangeFromPos(side, candidate->GetObject()->Position(), stone->spellArea, reached, findType);
        // Only a strictly larger count replaces the best one. With counts of 2, 4 and 4 the second
        // candidate wins, and one that reaches nothing is not chosen.
        if (reached.size() > best) {
            best = reached.size();
            target = candidate;
        }
    }
    // Without a target the stone is not used and the step stays open, so the spell waits until a
    // unit is in reach.
    if (!target) return;
    // The spawn reads key, level and position from the stone, so it comes before Use, which may
    // change the stone.
    NetworkSpawner::SpawnSpell(side, stone->spellKey.Get(), stone->level, target->GetObject()->Position(),
                               stone->position);
    stone->Use();
    bs.IsSuccessedSequence = true;
}

}  // namespace duelgate
