#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/ECardClass.h"
#include "game/core/ECardType.h"
#include "game/core/EQuestType.h"
#include "game/core/ERankRating.h"
#include "game/core/EUnitType.h"
#include "game/lobby/data/ERewardType.h"
#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "platform/routine/Routine.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class CardUpgradeData_New;
class GameSetting;
enum class ELanguageType : int32_t;
struct AIDeck;
struct BoxProductShopData;

/// The mark that a guest account is in use on this device.
struct IsLoginedToGuestData {
    bool boolean = false;
};

/// The constants and look-ups that screens and the match share. A look-up never fails: what it does not know gives the
/// empty text or its first row.
class GlobalGameData {
public:
    static constexpr int NORMAL_TROPHY_TUTO_CLEAR = 101;
    static constexpr int CHANCE_TROPHY_TUTO_CLEAR = 110;
    static constexpr int ZirBuffMaxCount = 10;
    static constexpr int MaxFriendLimit = 50;
    static constexpr int MaxCardLevel = 11;
    static constexpr int MaxUserMatchRecordSaveCount = 40;
    static constexpr int MaxChatMsgLength = 100;
    static constexpr int MaxGuildNoticeMsgLength = 300;
    static constexpr int MaxQuestComplateCount = 5;

    // Rich text writes these after a "#".
    static constexpr const char* Color_Cash = "D42FF4FF";
    static constexpr const char* Color_GameMoney = "E8B830FF";
    static constexpr const char* Color_Cancel = "FD8271FF";
    static constexpr const char* Color_Card_Normal = "B2B2B2FF";
    static constexpr const char* Color_Card_Rare = "00DBD2FF";
    static constexpr const char* Color_Card_Hero = "EA00F9";
    static constexpr const char* Color_Card_Legend = "E83030FF";
    static constexpr const char* Color_Win = "FFBC00FF";
    static constexpr const char* Color_Lose = "FD8271FF";
    static constexpr const char* Color_Draw = "6DCFF6FF";
    static constexpr const char* Color_Explain_1 = "FFF798FF";
    static constexpr const char* Color_Explain_2 = "949494FF";
    static constexpr const char* Color_Explain_3 = "FFA69AFF";

    static constexpr std::string_view DateFormat = DateTime::kIsoFormat;

    // One bit for each kind of emoticon.
    static constexpr int EMOMask_None = 0;
    static constexpr int EMOMask_Hello = 1;
    static constexpr int EMOMask_Angry = 2;
    static constexpr int EMOMask_Smile = 4;
    static constexpr int EMOMask_Panic = 8;
    static constexpr int EMOMask_Praise = 16;
    static constexpr int EMOMask_Banter = 32;

    /// Empty until the login flow sets it.
    static inline std::optional<IsLoginedToGuestData> isLoginedToGuest;

    // What a key names.
    static EUnitType GetUnitType(std::string_view key);
    static ECardType GetCardType(std::string_view key);
    static bool IsSpellCard(std::string_view key) { return GetCardType(key) == ECardType::Spell; }
    static EQuestType Quest_GetType(std::string_view questNo);

    // Keys with a level, and back: "ST_0001" and "ST_0001_3", "S0001" and "S0001_3".
    static std::string CreateUnitSkillKey(std::string_view skillKey, int level);
    static std::string GetOriginalUnitSkillKey(std::string_view key);
    static std::string CreateSpellKey(std::string_view spellKey, int level);
    static std::string GetOriginalSpellKey(std::string_view key);

    /// "EMC007_2" for the second emoticon of a pack whose key ends in "_7".
    static std::string CreateEmoticonId(std::string_view packKey, int emoticonNo);
    static std::string CreateGuildMarkName(int number);
    static std::string CreateBGSkinName(int number);
    static std::string CreateMapSkinName(int number);

    // Names of sprites.
    static std::string GetCardFrameName(ECardClass cardClass);
    static std::string GetFxCardFrameName(ECardClass cardClass) { return GetCardFrameName(cardClass); }
    static std::string GetMonsterFrameName(ECardClass cardClass);
    static std::string GetPieceFrameName(ECardClass cardClass);
    static std::string GetCardImageName(std::string_view cardNo);
    static std::string GetCardBackName() { return "pannel_card_back"; }
    static std::string GetRewardIconName(ERewardType type);
    static std::string GetLobbyRewardIconName(ERewardType type);

    static std::string GetCardColorByClass(ECardClass cardClass);

    // Texts in the current language.
    static std::string GetCardClassName(ECardClass cardClass);
    static std::string GetMatchTypeText(EMatchType type);
    static std::string GetGameResultText(EGameResult result, bool isOpposite = false);
    static std::string GetMoveSpeedText(float speed);
    static std::string GetAttackRangeText(float range);
    static std::string GetAttackDamageText(int damage);
    static std::string GetAreaName(std::string_view areaNo);

    // The value of a spell that an upgrade improves: its title, and its text at a level ("-1" if there is no such
    // level).
    static std::string GetSpellUpgradeTargetTitleText(std::string_view cardNo);
    static std::string GetSpellUpgradeValueText(std::string_view spellKey, int level);

    // Rich texts.
    static std::string CreateCardLevelText(int level, int fontSize);
    static std::string CreateCardCountText(int count, int fontSize);
    static std::string CreateBattleRecordText(int wins, int losses, int fontSize);
    static std::string CreateGuileMemberCountText(int members, int maxMembers, int fontSize);
    static std::string GetFixedItemText(const BoxProductShopData& box, ECardClass cardClass);
    static std::string CreateRewardContentsText(ERewardType type, int amount);

    /// The two largest units of a span, as in "2h 5m", with each number in its colour.
    static std::string GetRemainTimeText(TimeSpan span, std::string_view leftColor, std::string_view rightColor);

    // Cells of tables. A flag is an integer, and is set when above 0.
    static int StringParseToInt(std::string_view text, int defaultValue);
    static float StringParseToFloat(std::string_view text, float defaultValue);
    static ECardClass StringParseToECardClass(std::string_view text, ECardClass defaultValue);
    static bool StringParseToBool(std::string_view text, bool defaultValue);
    static std::optional<bool> TryStringParseToBool(std::string_view text);

    /// The ranking matters only at the top of the ladder, where the first hundred, and -1, are champions.
    static ERankRating GetRankRating(int rankScore, int ranking = -1);

    /// The bare tier.
    static ERankRating GetRankName(int rankScore);
    static bool IsBronze(int rankScore);

    /// The number of the tier's text.
    static std::string GetRankRatingTextCode(ERankRating rating);
    static std::string GetRankMarkName(ERankRating rating);
    static std::string GetRankMarkBackPanelName(ERankRating rating);
    static int GetMapLevel(ERankRating rating);

    /// The level of a side's towers.
    static int GetLevelByRankScore(int rankScore);

    /// The values of a match that depend on who plays it.
    struct Ingame {
        /// What the computer opponent's deck is measured against: the values of the human side's `PlayerInfo`.
        struct Challenger {
            float avgDeckLv = 1;
            int winningStreak = 0;
            int losingStreak = 0;
            int currentSeasonRankScore = 0;
        };

        static int GetPortalHpByRankScore(const GameSetting& setting, int rankScore);

        /// Sets the levels of the computer opponent's cards so that the match is a fair one. Takes two frames.
        static Routine UpdateAIDataCardLevel(std::shared_ptr<AIDeck> aiData, Challenger player,
                                             Ref<GameSetting> setting);

        static int GetUnitBattleScore(std::string_view cardNo, int cost, int level);
    };

    // A value of level 1 at another level: 5 % more for each, rounded to a whole number.
    static int CalculateUnitAbility(int value, int level);
    static float CalculateUnitAbility(float value, int level);

    /// Halves go away from zero, also those that single precision has left a hair short.
    static int RoundToInt(double value);
    static float RoundCardDeckAvgCost(double cost);

    /// The lobby's upgrade table. Without one, the four look-ups below give 1.
    static inline std::weak_ptr<const CardUpgradeData_New> cardUpgradeData;
    static int GetMaxPieceCount(ECardClass cardClass);
    static int GetCardUpgradePiece(ECardClass cardClass, int level);
    static int GetCardConsumePiece(ECardClass cardClass, int level);
    static int GetCardUpgradePrice(ECardClass cardClass, int level);
    /// The level at which a card of the class begins: Normal 1, Rare 2, Hero 4, Legend 6. The upgrade table prices
    /// the levels below it at nothing, as no card of the class stands there.
    static int GetCardFirstLevel(ECardClass cardClass);

    // Dates as texts in `DateFormat`.
    static std::string ConvertUTCDateToString(DateTime date);

    /// The local time. The text still ends in "Z", so that it can be parsed again.
    static std::string UtcToLocalTime(DateTime utc);

    /// By the device's clock. `TimeManager` has the server's.
    static std::string Today();

    // From `now` to `other`; zero if a text is no date.
    static TimeSpan TimeDifference(DateTime now, DateTime other) { return other - now; }
    static TimeSpan TimeDifference(std::string_view format, std::string_view now, std::string_view other);

    // The app store. Both are empty while it is closed, and for a product that it does not know.
    static std::string GetStoreProductLocalPrice(std::string_view productId);
    static std::string GetStoreProductISOSign(std::string_view productId);

    static std::string ConvertISOSign(std::string_view currencyCode);
    static std::string GetPriceType(ELanguageType language);

    /// The number of the text that names a package.
    static std::string GetLimitPackageName(std::string_view productId);
};

}  // namespace duelgate
