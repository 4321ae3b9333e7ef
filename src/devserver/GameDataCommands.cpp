// The game's data tables, as the match server loads them: from the same content/tables as the client's.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

// SkillRows asks for the columns Data1 up to this number and writes as many fields, whatever a row
// holds.
constexpr int kSkillDataCount = 8;

/// A number where the cell reads as one, else the text.
Json Cell(const SourceRow& row, std::string_view column) {
    // A column that the row lacks gives an empty text, not an error. A cell "12" goes out as the
    // number 12, while "true" parses as JSON but is no number, so it stays the text "true".
    const std::string* text = row.Find(std::string(column));
    if (!text) return "";
    const auto number = Json::TryParse(*text);
    return number && number->IsNumber() ? *number : Json(*text);
}

/// The key without its "_level".
std::string BaseKey(const std::string& rowKey) {
    // Cut at the last underscore only: "fire_ball_3" gives "fire_ball". A key without an
    // underscore comes back whole, as rfind then gives npos and substr takes everything.
    return rowKey.substr(0, rowKey.rfind('_'));
}

// Characters and monsters share this shape, so a field added here reaches both lists, and a column
// that only one table has reads as an empty text in the other. Several fields are spelt
// differently from their columns, such as "attackSpeed" from AttSpeed.
Json UnitRows(const Rules& rules, std::string_view table) {
    Json list = Json::Array();
    for (const auto& [key, row] : rules.Table(table).rows) {
        list.Add({
            {"unitKey", key},
            {"Damage", Cell(row, "Damage")},
            {"hp", Cell(row, "Hp")},
            {"attackSpeed", Cell(row, "AttSpeed")},
            {"SightArea", Cell(row, "SightArea")},
            {"attackRange", Cell(row, "AttRange")},
            {"SplashArea", Cell(row, "SplashRange")},
            {"cost", Cell(row, "Cost")},
            {"moveSpeed", Cell(row, "MoveSpeed")},
            {"skillSlot_1", Cell(row, "Skill1")},
            {"skillSlot_2", Cell(row, "Skill2")},
        });
    }
    return list;
}

// One record for each row, and so for each level: rows that differ only in the level suffix get
// the same "skillKey" and are told apart by "skillLevel".
Json SkillRows(const Rules& rules) {
    Json list = Json::Array();
    for (const auto& [key, row] : rules.Table("skills").rows) {
        // The tables name skills by key alone: no number, no kind, no unit.
        Json skill{{"skillKey", BaseKey(key)},
                   {"unitKey", ""},
                   {"skillNo", 0},
                   {"skillType", 0},
                   {"skillLevel", Cell(row, "SkillLevel")}};
        // All the numbered fields are written, so that the records have the same keys: an absent
        // or empty cell becomes a default Json. A filled one stays text even where it reads as a
        // number, unlike the cells that go through Cell.
        for (int number = 1; number <= kSkillDataCount; ++number) {
            const std::string* datum = row.Find("Data" + std::to_string(number));
            skill.Set("data" + std::to_string(number), datum && !datum->empty() ? Json(*datum) : Json());
        }
        list.Add(std::move(skill));
    }
    return list;
}

Json SpellRows(const Rules& rules) {
    Json list = Json::Array();
    for (const auto& [key, row] : rules.Table("spells").rows) {
        // "Data" carries the cell's JSON as one text, not as a nested object, so its reader has to
        // parse it a second time.
        list.Add({{"SpellKey", BaseKey(key)}, {"Level", Cell(row, "Level")}, {"Data", *row.Find(std::string("Json"))}});
    }
    return list;
}

Json CardRows(const Rules& rules) {
    Json list = Json::Array();
    // A match deals a monster's reward too, which no player owns.
    for (const CardRule& card : rules.MatchCards()) {
        list.Add({{"cardNo", card.cardNo},
                  {"areaNo", card.areaNo},
                  {"cardClass", card.cardClass},
                  {"isObtainable", card.isObtainable}});
    }
    return list;
}

Json GameSettingRecord(const CommandCall& call) {
    // The setting's name is the row's key in "matchRules". An unknown one throws, which ends
    // whichever command asked, so the callers need no check of their own.
    const std::string name = call.Text("settingName");
    const SourceRow* row = call.backend.GameRules().Table("matchRules").rows.Find(name);
    if (!row) throw NoRecord("no match rules of that name");
    Json record = Json::Object();
    // The columns go out under their own names, so a column added to the table appears in the
    // reply without a change here. The setting's name stays text even if it looks like a number: a
    // setting named "1" must not turn into the number 1.
    for (const auto& [column, value] : *row)
        record.Set(column, column == "SettingName" ? Json(value) : Cell(*row, column));
    return record;
}

/// The content has no waves of monsters yet; the settings name must still be known.
Json MonsterWaves(const CommandCall& call) {
    // Called for its exception alone; the record is dropped.
    GameSettingRecord(call);
    return Json::Array();
}

Reply Characters(CommandCall& call) {
    return Reply::Document(UnitRows(call.backend.GameRules(), "characters"));
}

Reply Monsters(CommandCall& call) {
    return Reply::Document(UnitRows(call.backend.GameRules(), "monsters"));
}

Reply Skills(CommandCall& call) {
    return Reply::Document(SkillRows(call.backend.GameRules()));
}

Reply Spells(CommandCall& call) {
    return Reply::Document(SpellRows(call.backend.GameRules()));
}

Reply Cards(CommandCall& call) {
    return Reply::Document(CardRows(call.backend.GameRules()));
}

Reply MonsterWaveData(CommandCall& call) {
    return Reply::Document(MonsterWaves(call));
}

Reply GameSettingData(CommandCall& call) {
    return Reply::Document(GameSettingRecord(call));
}

Reply MultiplayGameData(CommandCall& call) {
    const Rules& rules = call.backend.GameRules();
    // The same builders serve the single commands, so a list has the same shape here as there. Two
    // of the parts read "settingName", and an unknown name fails the whole reply, the tables
    // included.
    return Reply::Document({
        {"gameSettingData", GameSettingRecord(call)},
        {"cardData", CardRows(rules)},
        {"characterData", UnitRows(rules, "characters")},
        {"monsterData", UnitRows(rules, "monsters")},
        {"skillData", SkillRows(rules)},
        {"spellData", SpellRows(rules)},
        {"monsterWaveData", MonsterWaves(call)},
    });
}

/// The spells are content, which a running backend does not rewrite: the upload is checked and logged.
Reply SetSpellData(CommandCall& call) {
    const std::string spellKey = call.Text("SpellKey");
    const int level = call.Int("Level");
    // Only whether the text parses counts, as the parsed value is dropped.
    if (!Json::TryParse(call.Text("JSONData"))) throw MissingKey("\"JSONData\" is no JSON");
    Log::Info("Backend : a spell upload for {0} at level {1} was not kept: spells live in content/tables", spellKey,
              level);
    // The word means that the upload was well formed. The spell list is still built from the
    // loaded rules afterwards.
    return Reply::Word("SUCCEED");
}

// The tables are public: every client has them as well.
const Commands kCommands = {
    {"Ingame/GetAllCharacterDataArray", Access::Anyone, Characters},
    {"Ingame/GetAllSkillDataArray", Access::Anyone, Skills},
    {"Ingame/GetAllSpellDataArray2", Access::Anyone, Spells},
    {"Ingame/GetAllCardDataArray", Access::Anyone, Cards},
    {"Ingame/GetAllMonsterDataArray", Access::Anyone, Monsters},
    {"Ingame/GetMonsterWaveDataArray", Access::Anyone, MonsterWaveData},
    {"Ingame/GetGameSettingData", Access::Anyone, GameSettingData},
    {"Ingame/GetAllMultiplayGameData", Access::Anyone, MultiplayGameData},
    {"Ingame/SetSpellData", Access::Developer, SetSpellData},
};

}  // namespace
}  // namespace duelgate::devserver
