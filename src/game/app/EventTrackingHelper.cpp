/*
 * Sends the account, start-up, tutorial, card, trophy and quest events, and holds the base that
 * the match and shop events build on: the gate, the two senders and the preference keys. Each
 * tracking operation asks the gate first, then builds its event names and sends them to analytics,
 * attribution or both. Most keep no memory and send on each call, so the caller decides how often.
 * The few that must not repeat read a mark in the preferences, and write and save it before they
 * send.
 */
#include "game/app/EventTrackingHelper.h"

#include <array>
#include <utility>

#include "game/app/EventTrackingSinks.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Clock.h"

namespace duelgate {

using namespace tracking;

namespace tracking {

// Goes to analytics; S below goes to attribution. The two often carry different names for the same
// moment, so one name cannot stand in for the other.
void A(std::string_view name) {
    Analytics::LogEvent(name);
}

void S(std::string_view name) {
    Analytics::LogAttributionEvent(name);
}

// Reads the guid at the time of the call, so after a change of account the same member leads to
// the new account's records.
std::string Key(EventTrackingHelper::EDataKey keyType) {
    return EventTrackingHelper::GetDataKey(keyType, UserInfo::Instance().guid);
}

}  // namespace tracking

// False as well while there is no network manager, so an event raised that early is dropped, not
// queued.
bool EventTrackingHelper::IsCanRecordable() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    return hub && (hub->IsRealServer() || hub->IsQuibrennaQAServer());
}

std::string EventTrackingHelper::GetDataKey(EDataKey keyType, std::string_view userId) {
    // Indexed by the number of the EDataKey member, so both lists must keep the same order:
    // LastMatchCount is number 7 and takes the eighth text. The texts name data already stored on
    // devices; a changed one leaves the old record unread.
    static constexpr std::array<std::string_view, 18> kFormats = {
        "Tuto_Ingame1_begin_{0}",
        "Tuto_Ingame2_begin_{0}",
        "Tuto_Ingame1_Skip_{0}",
        "Tuto_Ingame2_Skip_{0}",
        "Tuto_Ingame1_End_{0}",
        "DailyFirstBattle_{0}",
        "LastMatchDateUTC_{0}",
        "LastMatchCount_{0}",
        "LastWinningStreak_{0}",
        "LastLosingStreak_{0}",
        "LastMT_{0}",
        "LastMR_{0}",
        "IsRBWG_{0}",
        "IsRBLG_{0}",
        "IsRBAG_{0}",
        "IsRBRG_{0}",
        "RLWS_{0}",
        "RLLS_{0}",
    };
    // A negative number turns into a huge index here and so fails the same range check.
    const auto index = static_cast<size_t>(keyType);
    if (index >= kFormats.size()) {
        Log::Error("EventTrackingHelper : {0}, GetDataKey({1}) is not implemented.", "GetDataKey",
                   static_cast<int>(keyType));
        return {};
    }
    return Format(kFormats[index], userId);
}

// Sends once per UTC day and account by comparing the stored day text with today's. The text has
// no leading zeros, as in "2031_3_7", which is enough because it is only tested for equality.
void EventTrackingHelper::FirstAppOpenTracking() {
    if (!IsCanRecordable()) return;
    const std::string& id = UserInfo::Instance().Id;
    if (id.empty()) {
        Log::Warning("[Error] User id is empty");
        return;
    }
    const DateTime today = Clock::UtcNow();
    const std::string day = Format("{0}_{1}_{2}", today.Year(), today.Month(), today.Day());
    const std::string key = Format("{0}_FirstOpen", id);
    if (Preferences::GetText(key) == day) return;
    // Stored before sending: if the app ends in between, the event is lost rather than sent twice.
    Preferences::SetText(key, day);
    Preferences::Save();
    S("Daily_First_AppOpen");
}

// This and the account and terms events below keep no mark, so each call sends again.
void EventTrackingHelper::TryAccountLinkTracking() {
    if (!IsCanRecordable()) return;
    A("account_try");
    S("creat_account_try");
}

void EventTrackingHelper::CreateAccountFBTracking() {
    if (!IsCanRecordable()) return;
    A("account_facebook");
    S("creat_account_fb_f");
}

void EventTrackingHelper::CreateAccountGoogleTracking() {
    if (!IsCanRecordable()) return;
    A("account_google");
    S("creat_account_go_f");
}

void EventTrackingHelper::CreateAccountGuestTracking() {
    if (!IsCanRecordable()) return;
    A("account_guest");
    S("creat_account_ge_f");
}

void EventTrackingHelper::TermsAgreeTracking() {
    if (!IsCanRecordable()) return;
    A("terms_agree");
    S("terms_complete");
}

void EventTrackingHelper::TermsApplicationQuitTracking() {
    if (!IsCanRecordable()) return;
    A("terms_quit");
}

// The key carries no account, so this goes once per preference store, whoever is signed in. The
// stored text matters only in not being empty.
void EventTrackingHelper::FirstLoadingApplicationQuitTracking() {
    if (!IsCanRecordable()) return;
    if (!Preferences::GetText("first_loading").empty()) return;
    Preferences::SetText("first_loading", "value");
    Preferences::Save();
    A("first_loading");
}

void EventTrackingHelper::UpdateAppStartTracking() {
    if (!IsCanRecordable()) return;
    Log::Info("$ UPDATE START TRACKING");
    S("patch_start");
    A("patch_start");
}

void EventTrackingHelper::UpdateAppCompleteTracking() {
    if (!IsCanRecordable()) return;
    Log::Info("$ UPDATE COMPLETE TRACKING");
    S("patch_finish");
    A("patch_finish");
}

// Goes to attribution alone, unlike the start and completion of a patch above.
void EventTrackingHelper::UpdateAppTracking() {
    if (!IsCanRecordable()) return;
    S("app_update_f");
}

namespace {

/// Sends the event once per account, with the mark of that key.
void Once(EventTrackingHelper::EDataKey mark, std::string_view name) {
    const std::string key = Key(mark);
    if (Preferences::GetInt(key) != 0) return;
    // The mark is saved before the event goes out, so a second call, even after a restart, finds
    // it and stops.
    Preferences::SetInt(key, 1);
    Preferences::Save();
    A(name);
}

}  // namespace

// Counts only while tutorialFlag is 1. At any other value no mark is set either, so a later call
// with 1 can still send.
void EventTrackingHelper::RecordIngameTutorialBegin() {
    if (!IsCanRecordable() || UserInfo::Instance().tutorialFlag != 1) return;
    Once(EDataKey::Tuto_Ingame1_begin, "tutorial_begin");
}

void EventTrackingHelper::RecordIngameTutorialSkip() {
    if (!IsCanRecordable() || UserInfo::Instance().tutorialFlag != 1) return;
    Once(EDataKey::Tuto_Ingame1_Skip, "tutorial_skip_1st");
}

// Does not look at tutorialFlag, so the completion is sent once whatever its value.
void EventTrackingHelper::RecordIngameTutorial1Complete() {
    if (!IsCanRecordable()) return;
    Once(EDataKey::Tuto_Ingame1_End, "onetutorial_complete");
}

// Keeps no mark; a second call sends all three events again.
void EventTrackingHelper::TutorialCompleteTracking() {
    if (!IsCanRecordable()) return;
    A("alltutorial_complete");
    S("nickname_complete");
    S("tutorial_clear");
}

void EventTrackingHelper::GetCardTracking(std::string_view cardKey) {
    if (!IsCanRecordable()) return;
    A(Format("Get_Card_{0}", cardKey));
}

// Reports chosen levels only. Level 5 counts for every class but Legend; 7, 9, 10 and 11 count for
// all. A Legend card reaching 5, or any card reaching 8, sends nothing.
void EventTrackingHelper::UpgradeCardTracking(ECardClass cardClass, std::string_view cardKey, int lvl) {
    if (!IsCanRecordable()) return;
    const bool isRecorded = cardClass == ECardClass::ECardClass_Legend
                                ? (lvl == 7 || lvl == 9 || lvl == 10 || lvl == 11)
                                : (lvl == 5 || lvl == 7 || lvl == 9 || lvl == 10 || lvl == 11);
    if (isRecorded) A(Format("Card_{0}_Lv{1}", cardKey, lvl));
}

// The callers take an empty name as a reason to send nothing, so an unknown id leaves a warning
// and no event.
std::string EventTrackingHelper::GetTrophyName(std::string_view trophyID) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kNames = {{
        {"TRO_0002", "Normal"},
        {"TRO_0003", "Rare"},
        {"TRO_0004", "Super"},
        {"TRO_0005", "Ultra"},
        {"TRO_0006", "Legend"},
    }};
    for (const auto& [id, name] : kNames) {
        if (id == trophyID) return std::string(name);
    }
    Log::Warning("[Error] Not extant trophy id = {0}", trophyID);
    return {};
}

// Reports the one id that GetTrophyName calls "Normal"; other ids are passed over without a
// warning.
void EventTrackingHelper::GetWaitNormalTrophyTracking(std::string_view trophyID) {
    if (!IsCanRecordable()) return;
    if (trophyID == "TRO_0002") A("10trophy-wait");
}

void EventTrackingHelper::WaitTrophyOpenTracking(std::string_view trophyID) {
    if (!IsCanRecordable()) return;
    if (const std::string name = GetTrophyName(trophyID); !name.empty()) A(Format("Wait_Trophy_{0}", name));
}

void EventTrackingHelper::GetUseNormalTrophyTracking(std::string_view trophyID) {
    if (!IsCanRecordable()) return;
    if (trophyID == "TRO_0002") A("10trophy-use");
}

void EventTrackingHelper::UseCashTrophyOpenTracking(std::string_view trophyID) {
    if (!IsCanRecordable()) return;
    if (const std::string name = GetTrophyName(trophyID); !name.empty()) A(Format("Use_Trophy_{0}", name));
}

void EventTrackingHelper::GetTrophyTracking(std::string_view trophyID) {
    if (!IsCanRecordable()) return;
    if (const std::string name = GetTrophyName(trophyID); !name.empty()) A(Format("Get_Trophy_{0}", name));
}

// Only the listed logics are reported: "TRQ_04" gives "Get_Trophy_logic_4", and any other id ends
// without an event or a log line.
void EventTrackingHelper::GetTrophyByLogicTracking(std::string_view trophyLogic) {
    if (!IsCanRecordable()) return;
    static constexpr std::array<std::pair<std::string_view, int>, 4> kLogics = {{
        {"TRQ_01", 1},
        {"TRQ_04", 4},
        {"TRQ_06", 6},
        {"TRQ_07", 7},
    }};
    for (const auto& [logic, number] : kLogics) {
        if (logic == trophyLogic) A(Format("Get_Trophy_logic_{0}", number));
    }
}

void EventTrackingHelper::GetQuestBoxTracking() {
    if (!IsCanRecordable()) return;
    A("Daily_quest_complete");
    S("daily_quest");
}

// The value counts from 0, so 0 is the day's first quest and 4 the fifth. Attribution hears of the
// first, third and fifth only and numbers them 1 to 3: "daily_quest_2" goes with
// "Daily_quest_third".
void EventTrackingHelper::QuestCompleteCountTracking(int difficulty) {
    if (!IsCanRecordable()) return;
    switch (difficulty) {
        case 0:
            A("Daily_quest_once");
            S("daily_quest_1");
            break;
        case 1: A("Daily_quest_twice"); break;
        case 2:
            A("Daily_quest_third");
            S("daily_quest_2");
            break;
        case 3: A("Daily_quest_fourth"); break;
        case 4:
            A("Daily_quest_fifth");
            S("daily_quest_3");
            break;
        default: break;
    }
}

// Counts above 3 send nothing. A count of 2 sends "time_quest_complete02" to both services.
void EventTrackingHelper::TimeQuestCompleteCountTracking(int count) {
    if (!IsCanRecordable() || count > 3) return;
    const std::string name = Format("time_quest_complete0{0}", count);
    A(name);
    S(name);
}

// The 0 is fixed text, not padding: day 7 gives "Daily_check_07" and day 12 "Daily_check_012".
void EventTrackingHelper::DailyCheckCompleteCountTracking(int day) {
    if (!IsCanRecordable()) return;
    A(Format("Daily_check_0{0}", day));
}

// Counts of 0 and -1 are no event; 3 gives "Daily_quest_Own_03".
void EventTrackingHelper::AccrueQuestBoxTracking(int count) {
    if (!IsCanRecordable() || count == 0 || count == -1) return;
    A(Format("Daily_quest_Own_0{0}", count));
}

}  // namespace duelgate
