#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BackendSettings.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

/// Why a claim was refused, as the word that the lobby hears.
enum class QuestRefusal { None, UnknownQuest, NotReached, AlreadyTaken };

/// A reward of gold or gems that a claim gives, as `CS_Reward.RewardData` has it.
struct QuestReward {
    int type = 0;  ///< 0 gold, 1 gems.
    int amount = 0;
    Json Record() const;
};

/// Each account's daily quests and growth rewards. The daily quests belong to one day of the account's clock: the
/// first look on a later day gives a new set from the table "dailyQuests", with nothing claimed. A claimed quest leaves
/// the list; five claims on one day open the daily box once. Its callers hold the transaction.
class Quests {
public:
    /// Throws `DataError` for fewer than five daily quests, or for a missing daily box or growth table.
    Quests(Database& database, const Rules& rules);

    /// The daily quest block: "dailyQuestClearCount", "endDate" (the next renewal) and "list".
    Json DailyBlock(std::string_view id, DateTime now);
    /// A day more than this before the latest renewal's comes of a clock put right after running ahead.
    void SetClockResume(int64_t seconds) { resumeAfterSeconds = seconds; }

    /// A ranked or computer match of the account moves the progress of today's quests.
    void CountMatch(std::string_view id, bool won, DateTime now);

    /// Claims today's quest of the guid; the reward is the caller's to give.
    std::optional<QuestReward> Claim(std::string_view id, std::string_view guid, DateTime now, QuestRefusal& refusal);

    /// Opens today's daily box once five quests were claimed; answers its gems.
    std::optional<int> OpenBox(std::string_view id, DateTime now);
    /// How many daily boxes the account has opened.
    int OpenedBoxes(std::string_view id);

    /// Keeps the best rank score that the account has reached; answers it.
    int NoteRankScore(std::string_view id, int rankScore);

    /// The growth rewards as `AchievementQuestData` has them, the best rank score raised to the current one first.
    Json Achievements(std::string_view id, int rankScore);
    std::optional<QuestReward> ClaimAchievement(std::string_view id, std::string_view questNo, int rankScore,
                                                QuestRefusal& refusal);

private:
    struct DailyRule {
        std::string questNo;
        bool countsWins = false;
        int goal = 0;
        int difficulty = 0;
        QuestReward reward;
    };
    struct GrowthRule {
        std::string questNo;
        int score = 0;
        QuestReward reward;
    };

    /// Begins the day's set when the stored one is of another day.
    void Renew(std::string_view id, DateTime today);
    const DailyRule* FindDaily(std::string_view questNo) const;

    Database& database;
    std::vector<DailyRule> daily;
    std::vector<GrowthRule> growth;
    int boxCash = 0;
    int64_t resumeAfterSeconds = kClockResumeSeconds;
};

}  // namespace duelgate::devserver
