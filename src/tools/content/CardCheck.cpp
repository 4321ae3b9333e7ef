/*
 * Checks that the cards in the content tables have what they refer to: sprites, texts, templates
 * and rows for their levels. Run walks the source entries, which give each card its place for
 * messages, while the rows themselves are looked up in the loaded tables. What is missing is
 * logged as an error and the check goes on, so one run can report many gaps. For units it also
 * compares the skills of the row with those of the expanded template.
 */
#include "tools/content/CardCheck.h"

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/Component.h"
#include "tools/content/TemplateExpander.h"

namespace duelgate::tools {
namespace {

constexpr int kHighestLevel = 11;
constexpr int kSpellLevelStep = 1;
// Skills need rows for the levels 1, 3, 5, 7, 9 and 11, spells for each level from 1 to 11.
constexpr int kSkillLevelStep = 2;

// Where the spawner finds a unit's template (the folders of the collections Ingame_Character and
// Ingame_Monster_Default), and where the placement finds a card's ghost, its key followed by "_D".
constexpr std::string_view kCharacterFolder = "ingame/characters/";
constexpr std::string_view kMonsterFolder = "ingame/monsters/";
constexpr std::string_view kGhostFolder = "ingame/etc/";
constexpr const char* kGhostSuffix = "_D";

class CardCheck {
public:
    CardCheck(const ContentSource& source, const SourceTables& tables)
        : source(source), tables(tables), expander(source) {}

    void Run() {
        for (const auto& [id, entry] : source.Entries("tables")) {
            const std::string table = entry.Name();
            if (!entry.node.IsMap()) continue;
            for (const auto& [key, row] : entry.node.Entries()) {
                // This key holds no card, so it must not be asked for a sprite or texts.
                if (key == "defaults") continue;
                const Card card{key, row.Place()};
                if (table == "characters" || table == "monsters") CheckUnit(card, table);
                if (table == "spells") CheckSpell(card);
            }
        }
    }

private:
    struct Card {
        std::string key;
        SourcePlace place;

        // Reports against the place of the card's own row, even when the gap is in another table
        // or a template.
        void Lacks(std::string_view what) const { Log::Error("{0}: expected {1} for the card {2}", place, what, key); }
    };

    void CheckUnit(const Card& card, const std::string& table) {
        RequirePicture(card);
        RequireRow(card, "cardTexts", card.key);
        const bool isCharacter = table == "characters";
        // Only characters that can be taken need a ghost; for the key "Knight" it is
        // "ingame/etc/Knight_D".
        if (isCharacter && IsTakable(card)) RequireTemplate(card, std::string(kGhostFolder) + card.key + kGhostSuffix);
        // Kept as a pointer and not tested yet, so that the row's skills are checked even without
        // a template.
        const SourceEntry* unit =
            RequireTemplate(card, std::string(isCharacter ? kCharacterFolder : kMonsterFolder) + card.key);
        const SourceRow* stats = FindRow(table, card.key);
        if (!stats) return;
        std::vector<std::string> rowSkills;
        for (const char* slot : {"Skill1", "Skill2"}) {
            const std::string skill = stats->ValueOr(slot);
            // An empty or absent slot means that the unit has no skill there.
            if (skill.empty()) continue;
            rowSkills.push_back(skill);
            RequireRow(card, "skillTexts", skill);
            RequireLevels(card, "skills", skill, kSkillLevelStep);
        }
        if (unit) CheckSkills(card, *unit, rowSkills);
    }

    /// The skills of a unit are the skill components of its template, each naming its key: they are the row's.
    /// A row's skill may be missing from the template only while its class, "Skill_" and the key, does not exist.
    void CheckSkills(const Card& card, const SourceEntry& unit, const std::vector<std::string>& rowSkills) {
        std::vector<std::string> carried;
        // Expanded first, so that the components are read from the finished tree and not from the
        // entry as written. The tree stays in a local because `components` points to a part of it.
        const DataNode tree = expander.ExpandEntry("templates", unit);
        if (const DataNode* components = tree.Find("components"); components && components->IsMap()) {
            for (const auto& [name, fields] : components->Entries()) {
                const DataNode* key = fields.IsMap() ? fields.Find("skillKey") : nullptr;
                // Components without a plain `skillKey` are not skills and are passed over.
                if (key && key->IsScalar()) carried.push_back(key->AsText());
            }
        }
        // The two loops check opposite directions: first skills that only the template has, then
        // skills that only the row has.
        for (const std::string& skill : carried) {
            if (std::ranges::find(rowSkills, skill) == rowSkills.end())
                card.Lacks(Format("the template's skill {0} in Skill1 or Skill2", skill));
        }
        for (const std::string& skill : rowSkills) {
            if (std::ranges::find(carried, skill) != carried.end()) continue;
            // For a skill "Heal" the class looked up is "Skill_Heal"; if it is registered, the
            // template should carry the component.
            if (ClassRegistry<Component>::Find("Skill_" + skill))
                card.Lacks(Format("the skill {0} in its template", skill));
        }
    }

    bool IsTakable(const Card& card) const {
        const SourceRow* texts = FindRow("cardTexts", card.key);
        // A card counts as takable unless its row says "0". With no row at all the ghost is still
        // required, and the missing row is reported by CheckUnit.
        return !texts || texts->ValueOr("IsTakable") != "0";
    }

    const SourceEntry* RequireTemplate(const Card& card, const std::string& id) const {
        // Returns null after reporting, so callers need not log again.
        const SourceEntry* found = source.Entries("templates").Find(id);
        if (!found) card.Lacks("the template " + id);
        return found;
    }

    void CheckSpell(const Card& card) const {
        RequirePicture(card);
        RequireRow(card, "spellTexts", card.key);
        RequireLevels(card, "spells", card.key, kSpellLevelStep);
    }

    void RequirePicture(const Card& card) const {
        const std::string id = "cards/Sprite_" + card.key;
        if (!source.Entries("sprites").Contains(id)) card.Lacks("the sprite " + id);
    }

    void RequireLevels(const Card& card, std::string_view table, const std::string& key, int step) const {
        for (int level = 1; level <= kHighestLevel; level += step) {
            // Stops at the first gap, so a skill without any rows gives one error, for "Heal_1",
            // and not six. Gaps at higher levels show only once the lower one is filled.
            if (!RequireRow(card, table, Format("{0}_{1}", key, level))) return;
        }
    }

    bool RequireRow(const Card& card, std::string_view table, const std::string& key) const {
        const bool exists = FindRow(table, key) != nullptr;
        if (!exists) card.Lacks(Format("the row {0} in {1}", key, table));
        return exists;
    }

    const SourceRow* FindRow(std::string_view table, std::string_view key) const {
        const SourceTable* found = tables.All().Find(table);
        // A missing table gives null just as a missing key does, so RequireRow reports it as a
        // missing row.
        return found ? found->rows.Find(key) : nullptr;
    }

    const ContentSource& source;
    const SourceTables& tables;
    TemplateExpander expander;
};

}  // namespace

void CheckCards(const ContentSource& source, const SourceTables& tables) {
    // The checker keeps references to both arguments, which is enough because it lives only for
    // this call.
    CardCheck(source, tables).Run();
}

}  // namespace duelgate::tools
