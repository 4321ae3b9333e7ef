/*
 * Turns a UTC day's matches and the player's rank score into events. The day's state lives in
 * per-account preferences: a date, a count of matches started, streak baselines and marks for what
 * was already sent. A match start moves the count, its result is stored for the next start to look
 * back at, and the end check measures the current streaks against the baselines. A stored date
 * other than today opens a new day, from the start or the end check alike. Rank events stand
 * apart: they compare a bucket name with the last one sent.
 */
#include <optional>

#include "game/app/EventTrackingHelper.h"
#include "game/app/EventTrackingSinks.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/log/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/time/Clock.h"

namespace duelgate {

using namespace tracking;
using EDataKey = EventTrackingHelper::EDataKey;

namespace {

constexpr std::string_view kDateFormat = DateTime::kIsoFormat;

// Calendar fields alone count, not the time of day. Both dates must be in the same zone; the
// callers here pass UTC on both sides.
bool IsSameDay(const DateTime& one, const DateTime& other) {
    return one.Year() == other.Year() && one.Month() == other.Month() && one.Day() == other.Day();
}

int GetInt(EDataKey keyType, int fallback = 0) {
    return Preferences::GetInt(Key(keyType), fallback);
}

// Does not save, so a caller can write several values and then save once.
void SetInt(EDataKey keyType, int value) {
    Preferences::SetInt(Key(keyType), value);
}

/// The stored day; nothing, with a log line, if it cannot be read. An empty text reads as the minimum date.
std::optional<DateTime> StoredDay(std::string_view operation, const std::string& text) {
    // The minimum date is never today, so an account without a record goes on to its first match
    // instead of stopping as it does on an unreadable date.
    if (text.empty()) return DateTime::Min();
    const auto parsed = DateTime::TryParseExact(text, kDateFormat);
    if (!parsed) {
        Log::Warning("EventTrackingHelper : {0}, LastMatchDateUTC({1}) can't parsing to DateTime", operation, text);
    }
    return parsed;
}

// Opens a day on which no match has started yet. The count of 0 makes the next
// RecordTodayMatchStart take its first-match path.
void ResetDay() {
    A("Daily_zero_game");
    const std::shared_ptr<UserInfoData>& record = UserInfo::Instance().GetUserInfoData();
    Preferences::SetText(Key(EDataKey::LastMatchDateUTC), Clock::UtcNow().ToText(kDateFormat));
    SetInt(EDataKey::DailyFirstBattle, 0);
    SetInt(EDataKey::LastMatchCount, 0);
    // The streak carried into the day becomes the baseline, so later steps count today's matches
    // alone. Without a user record the baseline is 0.
    SetInt(EDataKey::LastWinningStreak, record ? record->winningStreak : 0);
    SetInt(EDataKey::LastLosingStreak, record ? record->losingStreak : 0);
    SetInt(EDataKey::RecordedLastWinningStreak, 0);
    SetInt(EDataKey::RecordedLastLosingStreak, 0);
    Preferences::Save();
}

}  // namespace

// Does one of three things: resets the record if its day is missing or past, reports the end of
// the day's first match once, or, from the second match on, reports how far a streak has grown
// today. An unreadable date stops it with the record unchanged.
void EventTrackingHelper::RecordTodayMatchEnd() {
    if (!IsCanRecordable()) return;
    const std::string stored = Preferences::GetText(Key(EDataKey::LastMatchDateUTC));
    const int count = GetInt(EDataKey::LastMatchCount);
    const int baseWins = GetInt(EDataKey::LastWinningStreak);
    const int baseLosses = GetInt(EDataKey::LastLosingStreak);

    if (stored.empty()) return ResetDay();
    const std::optional<DateTime> day = StoredDay("RecordTodayMatchEnd", stored);
    if (!day) return;
    if (!IsSameDay(*day, Clock::UtcNow())) return ResetDay();

    // The first match ends here without a streak check. Its win or loss still counts later,
    // because the baselines stay as they were.
    if (count == 1) {
        if (GetInt(EDataKey::DailyFirstBattle) != 0) return;
        S("Daily_First_battle_Finish");
        SetInt(EDataKey::DailyFirstBattle, 1);
        Preferences::Save();
        return;
    }
    if (count < 1) return;

    const std::shared_ptr<UserInfoData>& record = UserInfo::Instance().GetUserInfoData();
    const int wins = record ? record->winningStreak : 0;
    const int losses = record ? record->losingStreak : 0;
    if (wins > baseWins) {
        // With a baseline of 3 wins and a streak of 5 now, the step is 2 and "Play_Win_2nd" goes
        // out.
        ReportStreakStep(wins - baseWins, EDataKey::RecordedLastWinningStreak, "Play_Win_");
        // A win ends the losing run, so its baseline drops to 0. Left at 4, say, it would hide new
        // losses until the fifth in a row.
        SetInt(EDataKey::LastLosingStreak, 0);
        Preferences::Save();
    } else if (losses > baseLosses) {
        ReportStreakStep(losses - baseLosses, EDataKey::RecordedLastLosingStreak, "Play_Lose_");
        SetInt(EDataKey::LastWinningStreak, 0);
        Preferences::Save();
    }
}

// The mark under recordedKey holds the highest threshold sent: 2, 3, 4 for the whole range 4 to
// 10, or 11 for beyond. Steps 4 and 5 in turn therefore send only "Play_Win_4th". The marks return
// to 0 in ResetDay, and the caller saves. The prefix becomes part of the format text, so it must
// hold no braces.
void EventTrackingHelper::ReportStreakStep(int step, EDataKey recordedKey, std::string_view prefix) {
    const int recorded = GetInt(recordedKey);
    const std::string start(prefix);
    if (recorded < 2 && step == 2) {
        A(Format(start + "{0}nd", step));
        SetInt(recordedKey, 2);
    } else if (recorded < 3 && step == 3) {
        A(Format(start + "{0}rd", step));
        SetInt(recordedKey, 3);
    } else if (recorded <= 3 && step >= 4 && step <= 10) {
        A(Format(start + "{0}th", step));
        SetInt(recordedKey, 4);
    } else if (recorded <= 10 && step > 10) {
        A(start + "Over_10th");
        SetInt(recordedKey, 11);
    }
}

// The count read here is that of matches started earlier today, so a count of 1 means that the
// second match is starting. The match type's own event goes out each time, before the date is
// looked at.
void EventTrackingHelper::RecordTodayMatchStart(EMatchType matchType) {
    if (!IsCanRecordable()) return;
    const std::string stored = Preferences::GetText(Key(EDataKey::LastMatchDateUTC));
    const int count = GetInt(EDataKey::LastMatchCount);

    if (matchType == EMatchType::PERSONAL_AI) A("battle_ai");
    if (matchType == EMatchType::PERSONAL) A("battle_real");

    const std::optional<DateTime> day = StoredDay("RecordTodayMatchStart", stored);
    if (!day) return;
    const bool isToday = !stored.empty() && IsSameDay(*day, Clock::UtcNow());

    if (isToday && count >= 1) {
        SetInt(EDataKey::LastMatchCount, count + 1);
        Preferences::Save();
        // The second match also looks back at the type and result that RecordTodayMatchResult
        // stored for the match before. A missing value reads as -1, and a mark below 1 as not yet
        // sent.
        if (count == 1) {
            // Each comeback event goes once a day. These marks wait for the next save.
            const int lastType = GetInt(EDataKey::LastMatchType, -1);
            if (lastType == static_cast<int>(EMatchType::PERSONAL) &&
                GetInt(EDataKey::IsRecordedBattleRealGo, -1) < 1) {
                A("battle_real_go");
                SetInt(EDataKey::IsRecordedBattleRealGo, 1);
            } else if (lastType == static_cast<int>(EMatchType::PERSONAL_AI) &&
                       GetInt(EDataKey::IsRecordedBattleAIGo, -1) < 1) {
                A("battle_ai_go");
                SetInt(EDataKey::IsRecordedBattleAIGo, 1);
            }
            const int lastResult = GetInt(EDataKey::LastMatchResult, -1);
            if (lastResult == static_cast<int>(EGameResult::WIN) && GetInt(EDataKey::IsRecordedBattleWinGo, -1) < 1) {
                A("battle_win_go");
                SetInt(EDataKey::IsRecordedBattleWinGo, 1);
            } else if (lastResult == static_cast<int>(EGameResult::LOSE) &&
                       GetInt(EDataKey::IsRecordedBattleLoseGo, -1) < 1) {
                A("battle_lose_go");
                SetInt(EDataKey::IsRecordedBattleLoseGo, 1);
            }
            A("Daily_2nd_game");
        } else if (count == 2) {
            A("Daily_3rd_game");
        } else if (count == 3) {
            A("Daily_4th_game");
            A("Play_4th_5th");
        } else if (count == 4) {
            A("Daily_5th_game");
        } else if (count == 5) {
            A("Daily_6th_game");
            A("Play_6th_8th");
        } else if (count == 6) {
            A("Daily_7th_game");
        } else if (count == 7) {
            A("Daily_8th_game");
        } else if (count == 8) {
            A("Daily_9th_game");
            A("Play_9th_10th");
        } else if (count == 9) {
            A("Daily_10th_game");
        } else if (count == 10) {
            // Counts 11 to 19, and those above 20, send nothing but are still stored.
            A("Daily_10th_20th_game");
        } else if (count == 20) {
            A("Daily_Over20th_game");
        }
        return;
    }
    // A count of 0 today, as ResetDay leaves it, falls through to the first-match events below.
    if (isToday && count < 0) return;

    S("Daily_First_battle_Start");
    A("Daily_First_battle");
    A("Daily_1st_game");
    A("Play_1st_3rd");
    // Clears the marks and last result of the earlier day. RecordTodayMatchResult must therefore
    // run after the start of its match, or the day's first start would delete what it stored.
    if (!stored.empty()) {
        for (const EDataKey mark :
             {EDataKey::IsRecordedBattleWinGo, EDataKey::IsRecordedBattleLoseGo, EDataKey::IsRecordedBattleAIGo,
              EDataKey::IsRecordedBattleRealGo, EDataKey::LastMatchType, EDataKey::LastMatchResult}) {
            Preferences::Delete(Key(mark));
        }
    }
    Preferences::SetText(Key(EDataKey::LastMatchDateUTC), Clock::UtcNow().ToText(kDateFormat));
    SetInt(EDataKey::LastMatchCount, 1);
    Preferences::Save();
}

// Stores the enums as numbers, which the next start compares with the current ones.
void EventTrackingHelper::RecordTodayMatchResult(EMatchType matchType, EGameResult gameResult) {
    if (!IsCanRecordable()) return;
    SetInt(EDataKey::LastMatchType, static_cast<int>(matchType));
    SetInt(EDataKey::LastMatchResult, static_cast<int>(gameResult));
    Preferences::Save();
}

namespace {

/// The name of a bucket: the tier word and the highest score of the step that holds the score.
std::string Bucket(int score, std::string_view tier, int from, int to, int step) {
    if (score < from || score > to) return {};
    const int bottom = from == 10 ? 0 : from;  // The bronze tier's first step begins at 10 and ends at 49.
    // Rounds down to the start of the step and adds its width less one: a silver score of 430
    // gives 250 + 180 / 50 * 50 + 49 = 449, so "Silver_449".
    return Format("{0}_{1}", tier, bottom + (score - bottom) / step * step + step - 1);
}

}  // namespace

std::string EventTrackingHelper::GetBronzeKey(int score) {
    return Bucket(score, "bronze", 10, 249, 50);
}

std::string EventTrackingHelper::GetSilverKey(int score) {
    return Bucket(score, "Silver", 250, 749, 50);
}

std::string EventTrackingHelper::GetGoldKey(int score) {
    return Bucket(score, "Gold", 750, 1499, 75);
}

std::string EventTrackingHelper::GetPlatinumKey(int score) {
    return Bucket(score, "Platinum", 1500, 2499, 100);
}

std::string EventTrackingHelper::GetMasterKey(int score) {
    return Bucket(score, "Master", 2500, 3699, 150);
}

std::string EventTrackingHelper::GetChampionKey(int score) {
    return Bucket(score, "Champion", 3700, 5199, 300);
}

// Sends the rank bucket when it differs from the last one sent, whether the score rose or fell.
// The tiers join without gap or overlap from 10 to 5199, so at most one names the score; outside
// that range nothing is sent.
void EventTrackingHelper::UserRankTracking(int score) {
    if (!IsCanRecordable()) return;
    std::string bucket;
    for (const auto tier :
         {&GetBronzeKey, &GetSilverKey, &GetGoldKey, &GetPlatinumKey, &GetMasterKey, &GetChampionKey}) {
        if (bucket.empty()) bucket = tier(score);
    }
    if (bucket.empty()) return;
    const std::string name = "Rank_" + bucket;
    const std::string& id = UserInfo::Instance().Id;
    // The key is the bare Id, with no prefix, and its value is the last event name.
    if (Preferences::GetText(id) == name) return;
    A(name);
    Preferences::SetText(id, name);
    Preferences::Save();
}

}  // namespace duelgate
