#include "tools/content/CardCheck.h"

#include "platform/log/Log.h"

namespace duelgate::tools {
namespace {

constexpr int kHighestLevel = 11;
constexpr int kSpellLevelStep = 1;
constexpr int kSkillLevelStep = 2;

class CardCheck {
public:
    CardCheck(const ContentSource& source, const SourceTables& tables) : source(source), tables(tables) {}

    void Run() const {
        for (const auto& [id, entry] : source.Entries("tables")) {
            const std::string table = entry.Name();
            if (!entry.node.IsMap()) continue;
            for (const auto& [key, row] : entry.node.Entries()) {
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

        void Lacks(std::string_view what) const { Log::Error("{0}: expected {1} for the card {2}", place, what, key); }
    };

    // PENDING: its template and, if it can be placed, its ghost; and that the template's skills are the row's.
    void CheckUnit(const Card& card, const std::string& table) const {
        RequirePicture(card);
        RequireRow(card, "cardTexts", card.key);
        const SourceRow* stats = FindRow(table, card.key);
        if (!stats) return;
        for (const char* slot : {"Skill1", "Skill2"}) {
            const std::string skill = stats->ValueOr(slot);
            if (skill.empty()) continue;
            RequireRow(card, "skillTexts", skill);
            RequireLevels(card, "skills", skill, kSkillLevelStep);
        }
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
        return found ? found->rows.Find(key) : nullptr;
    }

    const ContentSource& source;
    const SourceTables& tables;
};

}  // namespace

void CheckCards(const ContentSource& source, const SourceTables& tables) {
    CardCheck(source, tables).Run();
}

}  // namespace duelgate::tools
