#pragma once

#include <string>
#include <string_view>

#include "game/core/ECardClass.h"
#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

/// What the game tells the analytics and attribution services (`Analytics`), at some forty moments of interest. Each
/// operation decides by itself whether to send and what; per-account counters and marks in the preferences make some
/// events go once per account, day or threshold.
///
/// Only the operator's targets (its QA target and the two live ones) record anything. Elsewhere every operation returns
/// at once and touches no preference.
class EventTrackingHelper {
public:
    /// The per-account preferences of the match and tutorial records.
    NAMED_MEMBER_ENUM(EDataKey, Tuto_Ingame1_begin, Tuto_Ingame2_begin, Tuto_Ingame1_Skip, Tuto_Ingame2_Skip,
                      Tuto_Ingame1_End, DailyFirstBattle, LastMatchDateUTC, LastMatchCount, LastWinningStreak,
                      LastLosingStreak, LastMatchType, LastMatchResult, IsRecordedBattleWinGo, IsRecordedBattleLoseGo,
                      IsRecordedBattleAIGo, IsRecordedBattleRealGo, RecordedLastWinningStreak,
                      RecordedLastLosingStreak);

    static bool IsCanRecordable();

    /// The preference key of a record for an account guid; empty for an unknown member.
    static std::string GetDataKey(EDataKey keyType, std::string_view userId);

    // Account, start-up and patch.
    static void FirstAppOpenTracking();
    static void TryAccountLinkTracking();
    static void CreateAccountFBTracking();
    static void CreateAccountGoogleTracking();
    static void CreateAccountGuestTracking();
    static void TermsAgreeTracking();
    static void TermsApplicationQuitTracking();
    static void FirstLoadingApplicationQuitTracking();
    static void UpdateAppStartTracking();
    static void UpdateAppCompleteTracking();
    static void UpdateAppTracking();

    // The tutorial.
    static void RecordIngameTutorialBegin();
    static void RecordIngameTutorialSkip();
    static void RecordIngameTutorial1Complete();
    static void TutorialCompleteTracking();

    // The day's matches.
    static void RecordTodayMatchStart(EMatchType matchType);
    static void RecordTodayMatchResult(EMatchType matchType, EGameResult gameResult);
    static void RecordTodayMatchEnd();

    // Cards, trophies, rank and quests.
    static void GetCardTracking(std::string_view cardKey);
    static void UpgradeCardTracking(ECardClass cardClass, std::string_view cardKey, int lvl);
    static void GetWaitNormalTrophyTracking(std::string_view trophyID);
    static void WaitTrophyOpenTracking(std::string_view trophyID);
    static void GetUseNormalTrophyTracking(std::string_view trophyID);
    static void UseCashTrophyOpenTracking(std::string_view trophyID);
    static void GetTrophyTracking(std::string_view trophyID);
    static void GetTrophyByLogicTracking(std::string_view trophyLogic);
    static void UserRankTracking(int score);
    static void GetQuestBoxTracking();
    static void QuestCompleteCountTracking(int difficulty);
    static void TimeQuestCompleteCountTracking(int count);
    static void DailyCheckCompleteCountTracking(int day);
    static void AccrueQuestBoxTracking(int count);

    /// "Normal" to "Legend"; empty, with an error line, for any other id.
    static std::string GetTrophyName(std::string_view trophyID);

    // The bucket names of the rank events, by tier; empty outside the tier.
    static std::string GetBronzeKey(int score);
    static std::string GetSilverKey(int score);
    static std::string GetGoldKey(int score);
    static std::string GetPlatinumKey(int score);
    static std::string GetMasterKey(int score);
    static std::string GetChampionKey(int score);

    // The shop and purchases.
    static void OpenShopPageTracking();
    static void CloseShopPageTracking();
    static void BuyGoldTracking();
    static void BuyChestsTracking(std::string_view boxID);
    static void ActiveTodayProductTracking(int slotIdx);
    static void ActiveAllTodayProductTracking();
    static void BuyTodayProductTracking(int slotIdx);
    static void AccrueBuyTodayProductTracking();
    static void BuyCashTracking(std::string_view gemCode, std::string_view transactionID);
    static void BuyPackageTracking(std::string_view packageCode, std::string_view transactionID);

private:
    static void ReportStreakStep(int step, EDataKey recordedKey, std::string_view prefix);
};

}  // namespace duelgate
