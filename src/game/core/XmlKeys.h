/*
 * Fixes the text of each table name at compile time, so that callers name a table by a symbol and
 * not by a bare string. The leading letter follows the group: a for built in, b for downloaded, c
 * for the local stores. The digits count up separately within each group.
 */
#pragma once

namespace duelgate {

/// The names of the tables.
struct XmlKeys {
    // Built in.
    static constexpr const char* UITextData_Common = "a0001";
    static constexpr const char* UITextData_Tutorial = "a0002";

    // Downloaded.
    static constexpr const char* CardTextData = "b0001";
    // Loading goes by the text on the right, so that text has to match the name the table is
    // stored under.
    static constexpr const char* CharacterData = "b0002";
    static constexpr const char* GameTips = "b0003";
    static constexpr const char* MonsterData = "b0004";
    static constexpr const char* QuestTextData = "b0005";
    static constexpr const char* ShopItemTextData = "b0006";
    static constexpr const char* SkillTextData = "b0007";
    static constexpr const char* SpellData = "b0008";
    static constexpr const char* SpellTextData = "b0009";
    static constexpr const char* TrophyRewardData = "b0010";
    static constexpr const char* TrophyTextData = "b0011";
    static constexpr const char* UnitSkillData = "b0012";

    // The local stores, whose names go on with the user's id.
    static constexpr const char* UserClientInfo = "c0001";
    static constexpr const char* MyMatchRecordData = "c0002";
    static constexpr const char* ChatGroupList = "c0003";
    static constexpr const char* ChatZirData = "c0004";
    static constexpr const char* ChatGroupData = "c0005";
};

}  // namespace duelgate
