#pragma once

#include <string>

#include "game/core/XmlDataDic.h"

namespace duelgate {

class StorageMaster;
struct CardData;
struct UnitData;

/// Turns the rows of the tables into records, in the language of the options, and puts them into the storages. A cell
/// that does not parse takes its column's default; a row that repeats a key, or whose spell is unreadable, is logged
/// and left out.
class GameTableReader {
public:
    explicit GameTableReader(StorageMaster& storages);

    void ReadCharacters(const XmlDataDic& units, const XmlDataDic& texts);
    void ReadMonsters(const XmlDataDic& units, const XmlDataDic& texts);
    void ReadSpells(const XmlDataDic& spells, const XmlDataDic& texts);
    void ReadSkills(const XmlDataDic& skills, const XmlDataDic& texts);
    void ReadQuests(const XmlDataDic& texts);

    /// Whether each skill that has a range is logged.
    bool logsSkillRanges = false;

private:
    struct Row;

    UnitData ReadUnit(const Row& row, const Row& text);
    CardData ReadCard(const std::string& cardNo, const Row& row, const Row& text) const;

    StorageMaster& storages;
    std::string language;  // How its columns begin.
};

}  // namespace duelgate
