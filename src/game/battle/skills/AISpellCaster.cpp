/*
 * Casts one spell for a side of the battle without a player's input. The factory methods pair a
 * configuration with one of three target finders, and Cycle, a coroutine, then waits frame by
 * frame, asks the finder for a position and spawns the spell there unless the finder cancels. The
 * spell stone supplies the search range and the spell's starting position, and is used once the
 * spell has been spawned. Conditions for an immediate cast have to be registered after Initialize,
 * which clears them. A run of Cycle casts at most once.
 */
#include "game/battle/skills/AISpellCaster.h"

#include "game/battle/skills/SpellStone.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/EUnitFindType.h"
#include "game/battle/units/Unit.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr std::string_view kClass = "AISpellCaster";

// Differs from kOwnAround only in the side it looks for.
constexpr EUnitFindType kOthersAround = EUnitFindType::Enemy | EUnitFindType::WithoutBuildingDistinction |
                                        EUnitFindType::IncludeFinder | EUnitFindType::IncludeInvisivleUnit |
                                        EUnitFindType::WithoutDamagedDestinction;
constexpr EUnitFindType kOwnAround = EUnitFindType::OurSide | EUnitFindType::WithoutBuildingDistinction |
                                     EUnitFindType::IncludeFinder | EUnitFindType::IncludeInvisivleUnit |
                                     EUnitFindType::WithoutDamagedDestinction;

/// The character around which the most units of the kind stand, when at least `minCount` do.
AISpellCaster::CastInfo FindCrowd(const AISpellCaster& caster, EUnitFindType findType, int minCount) {
    // Without a stone the search still runs, with a range of 0; Cycle then stops before spawning.
    const float range = caster.spellStone ? caster.spellStone->spellArea.Get() : 0;
    Ref<Character> target;
    if (Unit::TryFindUnitAtMostUnitsNearby(caster.ownerField, range, findType, target, minCount) && target) {
        return {target->GetObject()->Position(), false};
    }
    return {Vec3{}, true};
}

AISpellCaster Build(const AISpellCaster::Configure& configure, AISpellCaster::FindCastPosition finder) {
    AISpellCaster caster;
    caster.Initialize(configure);
    // The finder takes the caster as an argument when it is called and keeps no pointer to this
    // local, so the caster can be returned by value.
    caster.RegistFindTargetPosition(std::move(finder));
    return caster;
}

AISpellCaster::CastInfo OnCrowdOfOthers(const AISpellCaster& caster) {
    return FindCrowd(caster, kOthersAround, 2);
}

AISpellCaster::CastInfo OnAnyOther(const AISpellCaster& caster) {
    return FindCrowd(caster, kOthersAround, 1);
}

/// Only while the other side has a unit on the field.
AISpellCaster::CastInfo OnOwnCrowd(const AISpellCaster& caster) {
    // The operator ~ turns the owner's side into the opposing one. With nobody there the cast is
    // cancelled, however many own units stand together.
    if (!Unit::IsExistFieldUnit(~caster.ownerField)) return {Vec3{}, true};
    return FindCrowd(caster, kOwnAround, 2);
}

}  // namespace

void AISpellCaster::Initialize(const Configure& configure) {
    ownerField = configure.ownerField;
    spellKey = configure.spellKey;
    level = configure.level;
    delay = configure.delay;
    spellStone = configure.spellStone;
    onImmediateCastCondition.clear();
}

void AISpellCaster::RegistImmediateCastCondition(std::function<bool()> condition) {
    onImmediateCastCondition.push_back(std::move(condition));
}

Routine AISpellCaster::Cycle() {
    // The first NextFrame comes before the first subtraction, so the starting frame is not
    // charged. With a delay of 1.0 and frames of 0.4 the timer goes 0.6, 0.2, -0.2, and the wait
    // ends on the third.
    float timer = delay;
    co_await NextFrame();
    while (true) {
        timer -= Clock::Delta();
        bool immediate = false;
        for (const auto& condition : onImmediateCastCondition) immediate = condition();
        if (immediate || timer <= 0) break;
        co_await NextFrame();
    }
    // Casters from the factory have a finder through Build; this catches one that was set up by
    // hand without RegistFindTargetPosition.
    if (!onFindCastPosition) {
        Log::Error("{0} : Cycle, onFindCastPosition is null reference.", kClass);
        co_return;
    }
    // Asked only after the wait, so the position fits the units as they stand at the moment of
    // casting.
    const CastInfo info = onFindCastPosition(*this);
    if (info.cancelCasting) {
        Log::Info("{0} : Cycle, spell casting canceled.(NO TARGET)", kClass);
        co_return;
    }
    // Needed before the next lines, which read the stone's position and use it up.
    if (!spellStone) co_return;
    NetworkSpawner::SpawnSpell(ownerField, spellKey, level, info.pos, spellStone->position.Get());
    spellStone->Use();
    Log::Info("{0} : Cycle, {1} cast at ({2}, {3}).", kClass, spellKey, info.pos.x, info.pos.z);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S0001(const AISpellCaster::Configure& configure) {
    return Build(configure, OnCrowdOfOthers);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S0002(const AISpellCaster::Configure& configure) {
    return Build(configure, OnCrowdOfOthers);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S0003(const AISpellCaster::Configure& configure) {
    return Build(configure, OnCrowdOfOthers);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S0004(const AISpellCaster::Configure& configure) {
    return Build(configure, OnOwnCrowd);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S0005(const AISpellCaster::Configure& configure) {
    return Build(configure, OnOwnCrowd);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S0006(const AISpellCaster::Configure& configure) {
    return Build(configure, OnAnyOther);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S0007(const AISpellCaster::Configure& configure) {
    return Build(configure, OnAnyOther);
}

AISpellCaster AISpellCasterFactory::CreateSpellCaster_S1001(const AISpellCaster::Configure& configure) {
    return Build(configure, OnCrowdOfOthers);
}

}  // namespace duelgate
