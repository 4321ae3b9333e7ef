/*
 * Walks each table row by row, turns the cells into records and puts these into the storages of
 * `StorageMaster`. Numbers and classes come from the first table of a call, while names,
 * explanations and most flags come from a text table that is joined by key. Characters and
 * monsters share `ReadUnit`, which answers the stats and also stores the card as a side effect.
 * Spells and skills have rows for several levels, and the record for display is built from a row
 * of level 1.
 */
#include "game/core/GameTableReader.h"

#include "game/core/GameOptionManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "platform/log/Log.h"

namespace duelgate {

/// One that its table lacks has only empty cells.
struct GameTableReader::Row {
    // Held by reference, so the table has to outlive the row.
    const XmlDataDic& table;
    int index;

    // A miss is not reported here: the caller gets a row whose texts are empty and whose flags are
    // false.
    static Row Find(const XmlDataDic& table, std::string_view keyColumn, std::string_view key) {
        return {table, table.FindDataIndex(keyColumn, key)};
    }

    std::string operator[](std::string_view column) const { return table.GetData(index, column); }
    // The default is 1, not 0: a unit without a readable "Cost" costs 1, and a skill without a
    // readable "SkillLevel" counts as level 1.
    int Int(std::string_view column) const { return GlobalGameData::StringParseToInt((*this)[column], 1); }
    float Float(std::string_view column) const { return GlobalGameData::StringParseToFloat((*this)[column], 1); }
    bool Flag(std::string_view column) const { return GlobalGameData::StringParseToBool((*this)[column], false); }

    /// Fills a record's `data1` to `data8`.
    void CopyDataTo(auto& record) const {
        // Counted up before use, so the first field takes "Data1" and the eighth "Data8"; the list
        // has to stay in the order of the columns.
        int number = 0;
        for (auto* field : {&record.data1, &record.data2, &record.data3, &record.data4, &record.data5, &record.data6,
                            &record.data7, &record.data8}) {
            *field = (*this)[Format("Data{0}", ++number)];
        }
    }
};

// Three letters of the language's name start the column names: "English" would give "Eng" and so
// "Eng_Name". They are taken once, so a reader keeps its language even if the option changes
// later.
GameTableReader::GameTableReader(StorageMaster& storages)
    : storages(storages), language(GameOptionManager::CreateInstance()->GetLanguageName().substr(0, 3)) {}

void GameTableReader::ReadCharacters(const XmlDataDic& units, const XmlDataDic& texts) {
    for (Row row{units, 0}; row.index < units.Count(); ++row.index) {
        const std::string key = row["UnitNo"];
        const Row text = Row::Find(texts, "UnitNo", key);
        // This test only serves the log. The character is stored all the same, and `ReadCard`
        // takes the unreadable flag as not obtainable.
        if (!GlobalGameData::TryStringParseToBool(text["IsTakable"])) {
            Log::Info("StorageMaster : ReadCharacters, IsTakable({0}) parsing failed.", key);
        }
        storages.characterStorage.AddData(key, {ReadUnit(row, text)});
    }
}

void GameTableReader::ReadMonsters(const XmlDataDic& units, const XmlDataDic& texts) {
    for (Row row{units, 0}; row.index < units.Count(); ++row.index) {
        const std::string key = row["UnitNo"];
        storages.monsterStorage.AddData(key, {ReadUnit(row, Row::Find(texts, "UnitNo", key))});
    }
}

void GameTableReader::ReadSpells(const XmlDataDic& spells, const XmlDataDic& texts) {
    for (Row row{spells, 0}; row.index < spells.Count(); ++row.index) {
        // The whole spell is in one JSON cell. Its key and level come from there, and "SpellNo" of
        // this row only names it in the log.
        const auto spell = TryFromJson<SpellData>(row["Json"]);
        if (!spell) {
            Log::Error("StorageMaster : ReadSpells, Json({0}) parsing failed.", row["SpellNo"]);
            continue;
        }
        const std::string& key = spell->spellKey;
        // Rows for levels 1, 2 and 3 of a spell give three entries in `spellStorage` but one card,
        // which shows the cost of level 1. A spell without a row of level 1 gets no card.
        if (spell->level == 1 && !storages.uiCardStorage.ContainKey(key)) {
            const Row text = Row::Find(texts, "SpellNo", key);
            const auto card = std::make_shared<CardData>(ReadCard(key, row, text));
            const auto shown = std::make_shared<UISpellCardData>();
            shown->SetData(*card, spell->cost, text[language + "_Explain"]);
            // For a spell these values come from the text table; a skill takes them from its own
            // row.
            text.CopyDataTo(*shown);
            // Both storages for display share this one record, so a change made through either is
            // seen in the other.
            storages.uiCardStorage.AddData(key, shown);
            storages.uiSpellCardStorage.AddData(key, shown);
            storages.cardDataStorage.AddData(key, card);
        }
        storages.spellStorage.AddData(key, spell->level, *spell);
    }
}

void GameTableReader::ReadSkills(const XmlDataDic& skills, const XmlDataDic& texts) {
    for (Row row{skills, 0}; row.index < skills.Count(); ++row.index) {
        SkillData skill{.skillKey = row["SkillNo"], .skillLevel = row.Int("SkillLevel")};
        row.CopyDataTo(skill);
        // Cuts the level off, as texts are listed by the bare key: "ST_0001_3" finds its text
        // under "ST_0001".
        const std::string key = GlobalGameData::GetOriginalUnitSkillKey(skill.skillKey);
        if (skill.skillLevel == 1 && !storages.uiCharacterSkillStorage.ContainKey(key)) {
            const Row text = Row::Find(texts, "SkillNo", key);
            const std::string name = text[language + "_Name"];
            // "RangeIdx" says which data column holds the range: "3" reads "Data3". If that cell
            // is no number, the range is shown as 0 and not logged.
            const auto range = TryParse<float>(row["Data" + text["RangeIdx"]]);
            if (range && logsSkillRanges) Log::Info("Skill({0}) Range({1})", name, *range);
            const auto shown = std::make_shared<UICharacterSkillData>();
            shown->SetData(skill, name, text[language + "_Explain"], range.value_or(0), text.Flag("IsUpgradable"));
            storages.uiCharacterSkillStorage.AddData(key, shown);
        }
        // Levels share the bare key here, so a record is told apart by its own `skillLevel`.
        storages.skillStorage.AddData(key, skill);
    }
}

void GameTableReader::ReadQuests(const XmlDataDic& texts) {
    for (Row row{texts, 0}; row.index < texts.Count(); ++row.index) {
        const std::string questNo = row["QuestNo"];
        if (questNo.empty()) {
            Log::Error("StorageMaster : ReadQuests, QuestNo is null reference.");
            continue;
        }
        storages.uiQuestStorage.AddData(questNo, {questNo, row[language + "_Title"], row[language + "_Contents"]});
    }
}

/// Answers the unit's stats, and stores its card.
UnitData GameTableReader::ReadUnit(const Row& row, const Row& text) {
    // The fields have to be named in the order in which `UnitData` declares them, or this does not
    // compile.
    const UnitData unit{
        .unitKey = row["UnitNo"],
        .Damage = row.Int("Damage"),
        .hp = row.Int("Hp"),
        .attackSpeed = row.Float("AttSpeed"),
        .SightArea = row.Int("SightArea"),
        .attackRange = row.Float("AttRange"),
        .SplashArea = row.Int("SplashRange"),
        .cost = row.Int("Cost"),
        .moveSpeed = row.Float("MoveSpeed"),
        .skillSlot_1 = row["Skill1"],
        .skillSlot_2 = row["Skill2"],
    };
    // The two card storages are filled together below, so this one test covers both. The stats are
    // still answered for a key whose card is already there.
    if (storages.uiCardStorage.ContainKey(unit.unitKey)) return unit;

    const auto card = std::make_shared<CardData>(ReadCard(unit.unitKey, row, text));
    // Set before `SetData`, which is given the card. `ReadCard` leaves it out because spells pass
    // through there too.
    card->areaNo = row["AreaNo"];
    const auto shown = std::make_shared<UIUnitCardData>();
    shown->SetData(unit, *card, text[language + "_Story"], 1);
    storages.uiCardStorage.AddData(unit.unitKey, shown);
    storages.cardDataStorage.AddData(unit.unitKey, card);
    return unit;
}

CardData GameTableReader::ReadCard(const std::string& cardNo, const Row& row, const Row& text) const {
    CardData card;
    card.cardNo = cardNo;
    card.cardName = text[language + "_Name"];
    card.cardClass = GlobalGameData::StringParseToECardClass(row["Class"], ECardClass::ECardClass_Normal);
    card.isObtainable = text.Flag("IsTakable");
    return card;
}

}  // namespace duelgate
