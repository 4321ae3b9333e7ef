/*
 * Fixed texts by which senders and listeners of two channels name their messages. Both sides
 * should use these constants, as a text spelled out by hand can differ unnoticed.
 */
#pragma once

namespace duelgate {

/// Texts of the channel `UI`.
struct UIMessage {
    // The constants are plain `const char*`, so `==` between two of them compares addresses;
    // compare the contents, for instance through `std::string_view`.
    static constexpr const char* GoldBooster = "GoldBooster";
    // The text differs from the constant's name, so searching for one does not find the other.
    static constexpr const char* UserGold = "UserGameMoney";
    static constexpr const char* UserGoldUfx = "UserGoldUfx";
    static constexpr const char* UserCash = "UserCash";
    static constexpr const char* UserCashUfx = "UserCashUfx";
    static constexpr const char* UserQuest = "UserQuest";
    static constexpr const char* UserQuestAnim = "UserQuestAnim";
    static constexpr const char* MapSkin = "MapSkin";
    static constexpr const char* TradeFair = "TradeFair";
};

/// Texts of the channel `UI_SYSTEM_MESSAGE`.
struct UISystemMessage {
    // In the guild messages the constant puts the guild first, while some texts put it last.
    static constexpr const char* Guild_AcceptJoin = "AcceptJoinGuild";
    static constexpr const char* Guild_RefuseJoin = "RefuseJoinGuild";
    static constexpr const char* Guild_PosPromotion = "GuildPosPromotion";
    static constexpr const char* Guild_PosDemotion = "GuildPosDemotion";
    static constexpr const char* Guild_NoticeUpdate = "GuildNoticeUpdate";
    static constexpr const char* Guild_Banish = "BanishGuild";
    static constexpr const char* Guild_Destroy = "DestroyGuild";
    static constexpr const char* Guild_LeagueUpdate = "GuildLeagueUpdate";
    static constexpr const char* Shop_UpdateCash = "UpdateCash";
    static constexpr const char* Community_RecvChatMsg = "Cmt_RecvChatMsg";
};

}  // namespace duelgate
