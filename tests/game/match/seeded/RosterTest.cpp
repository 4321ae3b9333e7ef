// The whole roster in a long run of seeded matches: how often the decks that hold each card win, and every skill that
// a card carries at work.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/skills/SkillComponent.h"
#include "game/battle/skills/SkillEvents.h"
#include "game/battle/skills/catalogue/SideSkills.h"
#include "game/battle/skills/catalogue/Skills_ST_0027_0031.h"
#include "game/battle/skills/catalogue/SynergySkillTypes.h"
#include "game/battle/skills/catalogue/UnitSkills0001.h"
#include "game/battle/units/AttackInfo.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/SubCharacter.h"
#include "game/battle/units/UnitStateController.h"
#include "game/match/GameTurnBase.h"
#include "platform/text/Format.h"
#include "support/MarkedUses.h"
#include "support/SeededMatch.h"

namespace duelgate::test {
namespace {

constexpr double kLimitSeconds = 3600;

/// The decks that held a card, and how they ended.
struct CardTally {
    int decks = 0;
    int won = 0;
    int drawn = 0;

    /// A draw counts half.
    double Rate() const { return decks == 0 ? 0 : (won + 0.5 * drawn) / decks; }
};

/// What the run saw of one skill.
struct SkillTally {
    std::set<std::string> carriers;  ///< The cards whose units carried it into a battle.
    int uses = 0;
};

class RosterRun {
public:
    void Play(uint64_t first, uint64_t count) {
        for (uint64_t seed = first; seed < first + count; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            SeededMatch match(seed);
            using_.clear();
            credited.clear();
            watched.clear();
            fighting.clear();
            present.clear();
            marks = {};
            const SeededMatch::Outcome outcome = match.Play(kLimitSeconds, [&] { Look(); });
            // A match that does not end fails the run, and counts for no card.
            EXPECT_TRUE(outcome.ended) << "still in turn " << outcome.turn;
            if (!outcome.ended) continue;
            // The card burner says when it sets to work.
            for (const std::string& message : match.stage.log.Messages()) {
                if (message.find("########### UseSkill 0029") != std::string::npos) ++skills["ST_0029"].uses;
            }
            Count(match.decks[0], outcome.north);
            Count(match.decks[1], outcome.south);
            ++matches;
        }
    }

    /// The cards by their rate, highest first: decks that held the card, of them won and drawn, and the rate.
    std::string CardTable() const {
        std::vector<std::pair<std::string, CardTally>> rows(cards.begin(), cards.end());
        std::ranges::stable_sort(rows, [](const auto& a, const auto& b) { return a.second.Rate() > b.second.Rate(); });
        std::string table =
            Format("{0} matches\n| card | decks | won | drawn | rate |\n|---|---:|---:|---:|---:|\n", matches);
        for (const auto& [key, tally] : rows) {
            const auto tenths = static_cast<int>(std::lround(1000 * tally.Rate()));
            table += Format("| {0} | {1} | {2} | {3} | {4}.{5} % |\n", key, tally.decks, tally.won, tally.drawn,
                            tenths / 10, tenths % 10);
        }
        return table;
    }

    /// Every skill that a unit carried into a battle, with its uses.
    std::string SkillTable() const {
        std::string table = "| skill | uses | carried by |\n|---|---:|---|\n";
        for (const auto& [key, tally] : skills) {
            std::string carriers;
            for (const std::string& card : tally.carriers) carriers += (carriers.empty() ? "" : " ") + card;
            table += Format("| {0} | {1} | {2} |\n", key, tally.uses, carriers);
        }
        return table;
    }

    std::map<std::string, CardTally> cards;
    std::map<std::string, SkillTally> skills;
    int matches = 0;

private:
    void Count(const std::vector<DeckData>& deck, EGameResult result) {
        std::set<std::string> held;
        for (const DeckData& card : deck) held.insert(card.cardKey);
        for (const std::string& key : held) {
            CardTally& tally = cards[key];
            ++tally.decks;
            if (result == EGameResult::WIN) ++tally.won;
            if (result == EGameResult::DRAW) ++tally.drawn;
        }
    }

    /// Credits the unit's skills with a use.
    void Credit(const Unit& unit) {
        if (!unit.isActive || unit.isDie) return;
        for (const Ref<SkillComponent>& skill : unit.skillComponents) {
            if (skill) credited.insert(skill.Get());
        }
    }

    /// Hears the hooks of a unit's skills being called: a use hook that has a listener besides this one, and the hooks
    /// that change a number, through what calls them.
    void Watch(Unit& unit) {
        if (!watched.insert(&unit).second) return;
        SkillEvents& hooks = unit.skillEvents;
        for (SkillEvents::OnUseSkill* use :
             {&hooks.OnUseSkillBeforeAllocate, &hooks.OnUseSkillAtAllocateEnd, &hooks.OnUseSkillAtAttack,
              &hooks.OnUseSkillAtGiveDamage, &hooks.OnUseSkillAtUpdate, &hooks.OnUseSkillAtDie,
              &hooks.OnUseSkillAtDestory, &hooks.OnUseSkillAtAttacked, &hooks.OnUseSkillAtStandbyStart,
              &hooks.OnUseSkillAtBattleStart}) {
            use->Add([this, &unit, use] {
                if (use->Count() > 1) Credit(unit);
            });
        }
        hooks.OnUseSkillAtPosition.Add([this, &unit](Vec3 /*position*/) {
            if (unit.skillEvents.OnUseSkillAtPosition.Count() > 1) Credit(unit);
        });
        // The damage that a hit deals, the damage of a normal attack, the walking speed, a crowd control's time.
        unit.unitActionEvents.OnAttacked.Add([this, &unit](const AttackInfo& /*info*/) {
            if (unit.skillEvents.OnSkillUpdateFromAttackedDamageBefore) Credit(unit);
        });
        hooks.OnSkillUpdateFromAttack.Add([this, &unit] {
            if (unit.skillEvents.OnAddedDamage) Credit(unit);
        });
        hooks.OnSkillUpdateFromMove.Add([this, &unit] {
            if (unit.skillEvents.OnAddedMoveSpeed) Credit(unit);
        });
        hooks.OnBreakChanneling.Add([this, &unit] {
            if (unit.unitStateCon && unit.unitStateCon->onApplyCrowdControl) Credit(unit);
        });
    }

    /// A skill is used when it starts to be in use, its stack or bond first counts, its raise of the side's limit holds
    /// or the sub-character that it calls comes, when one of its hooks is called, or when a card that it hands on is
    /// placed. A repairer and an aura building are used only when their mark shows (`MarkedUses`).
    void Look() {
        for (const SkillComponent* skill : marks.Look()) ++skills[skill->SkillKey()].uses;
        const auto look = [&](Unit& unit, const std::string& card) {
            Watch(unit);
            if (!unit.isActive || unit.isDie) return;
            const bool isFighting = unit.IsBattlePosState();
            bool& wasFighting = fighting[&unit];
            if (isFighting && !wasFighting && unit.skillEvents.OnUseSkillAtThrowCard) Credit(unit);
            wasFighting = isFighting;
            for (const Ref<SkillComponent>& skill : unit.skillComponents) {
                if (!skill) continue;
                SkillTally& tally = skills[skill->SkillKey()];
                if (isFighting) tally.carriers.insert(card);
                if (MarkedUses::Counts(*skill)) {
                    credited.erase(skill.Get());
                    continue;
                }
                bool now = skill->IsUseSkill() || credited.erase(skill.Get()) > 0;
                if (const Ref<Skill_ST_0004> kin = skill.As<Skill_ST_0004>()) now = now || kin->nowStack.Get() > 0;
                if (const Ref<SynergySkillType> bond = skill.As<SynergySkillType>()) now = now || bond->Fraction() > 0;
                if (const Ref<Skill_ST_0031> chick = skill.As<Skill_ST_0031>())
                    now = now || arrived.contains(chick->key);
                if (const Ref<Skill_ST_0041> limit = skill.As<Skill_ST_0041>()) {
                    now = now || (limit->ServedSide() && limit->OnAddedMaxAllocate(0) > 0);
                }
                bool& was = using_[skill.Get()];
                if (now && !was) ++tally.uses;
                was = now;
            }
        };
        // The sub-characters that came into the field since the last step, by key.
        arrived.clear();
        for (const Ref<SubCharacter>& unit : Unit::GetAllSubCharacters()) {
            const bool isThere = unit && unit->isActive && !unit->isDie;
            bool& wasThere = present[unit.Get()];
            if (isThere && !wasThere) arrived.insert(unit->unitKey);
            wasThere = isThere;
        }
        for (const Ref<Character>& unit : Unit::GetAllCharacters()) {
            if (unit) look(*unit, unit->unitKey);
        }
        for (const Ref<SubCharacter>& unit : Unit::GetAllSubCharacters()) {
            if (unit) look(*unit, unit->unitKey);
        }
    }

    MarkedUses marks;
    std::set<std::string> arrived;
    std::map<const Unit*, bool> present;
    std::set<const SkillComponent*> credited;
    std::set<const Unit*> watched;
    std::map<const Unit*, bool> fighting;
    std::map<const SkillComponent*, bool> using_;
};

/// A number of the run from the environment, or its default.
uint64_t Setting(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The seeds of match.seeded_Soak_*, with the decks drawn from every card that a player can own;
// DUELGATE_ROSTER_FIRST_SEED and DUELGATE_ROSTER_MATCHES choose other seeds. It prints the table of win rates by card
// and the skills' uses, and holds that each skill that went into a battle was used.
TEST(match, seeded_roster_Soak) {
    RosterRun run;
    run.Play(Setting("DUELGATE_ROSTER_FIRST_SEED", 1), Setting("DUELGATE_ROSTER_MATCHES", 1000));
    std::cout << run.CardTable() << "\n" << run.SkillTable();
    for (const auto& [key, tally] : run.skills) EXPECT_GT(tally.uses, 0) << key;
}

}  // namespace
}  // namespace duelgate::test
