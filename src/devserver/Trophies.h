#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/Accounts.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "platform/math/Random.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {

// The numbers of the client's trophy records.
enum class SlotType { OpenOnly = 0, OpenOrCoolTime = 1, CoolTimeOnly = 2 };
enum class SlotStatus { NotChosen = 1, InCoolTime = 2, CoolTimeDone = 3 };
enum class NewTrophyKind { OpensAtOnce = 0, Offered = 1 };
enum class OpenKind { NewTrophy = 0, SlotAtOnce = 1, SlotInCoolTime = 2, SlotAfterCoolTime = 3 };

/// The trophy in an account's one slot.
struct SlotTrophy {
    std::string itemNo;
    std::string guid;
    SlotType type = SlotType::OpenOrCoolTime;
    std::string questNo;
    /// Unset until the player starts its cool time.
    std::optional<DateTime> waitStart;
};

/// A trophy that was won while the slot was taken.
struct NewTrophy {
    std::string itemNo;
    std::string guid;
    NewTrophyKind kind = NewTrophyKind::Offered;
    std::string questNo;
    DateTime expires;
};

/// What an opening gave, once it is in the account.
struct Loot {
    struct Cards {
        std::string cardNo;
        int cardClass = 0;
        int count = 0;
    };

    int gold = 0;
    std::vector<Cards> cards;
    std::vector<Cards> pieces;
    std::vector<std::string> emoticons;
};

/// Draws what a box holds: gold, pieces and cards within its ranges, and its fixed cards on top. The pieces all go to
/// one owned card, the one of the lowest class and level, the starter cards first, so that a small box always helps
/// one upgrade along. Its emoticons are some that the player does not own yet.
Loot RollLoot(const BoxRule& box, const Rules& rules, const std::vector<OwnedCard>& inventory,
              const std::set<std::string>& ownedEmoticons, Random& random);

/// The accounts' trophies. The status and price of the slot's trophy follow from its cool time and the backend's clock,
/// and are never stored. Its callers hold the transaction.
class Trophies {
public:
    /// The trophy whose ranges an opening shows, and whose loot it gives, when it skips a trophy's cool time for
    /// nothing.
    static constexpr std::string_view kAtOnceLoot = "TRO_0001";
    static constexpr int kMinutesPerGem = 5;

    Trophies(Database& database, const Rules& rules, Accounts& accounts);

    std::optional<SlotTrophy> Slot(std::string_view id);
    /// Drops an offer that has run out.
    std::optional<NewTrophy> New(std::string_view id, DateTime now);

    static SlotStatus StatusOf(const SlotTrophy& trophy, const TrophyRule& rule, DateTime now);
    /// In gems: an unstarted trophy is free unless it must be waited for, and one gem comes off for each whole
    /// 5 minutes of cool time.
    static int PriceOf(const SlotTrophy& trophy, const TrophyRule& rule, const BoxRule& box, DateTime now);

    /// A trophy won: into the empty slot, else offered beside it, in place of an earlier offer.
    void Award(std::string_view id, std::string_view itemNo, std::string_view questNo, DateTime now);
    void StartCoolTime(std::string_view id, DateTime now);
    void EmptySlot(std::string_view id);
    /// An offer fills the empty slot.
    void MoveNewIntoSlot(std::string_view id, DateTime now);
    void DropNew(std::string_view id);

    /// Each free opening of the tutorial is given once: false if it was given before.
    bool TakeTutorialOpening(std::string_view id, OpenKind kind);

    /// Each reward of the tutorial is given once: false if it was given before.
    bool TakeTutorialReward(std::string_view id, int rewardType);

    /// Adds the loot to the account's cards, and its gold to the account.
    void Grant(Account& account, const Loot& loot);

private:
    void CreateTables();
    void SaveSlot(std::string_view id, const SlotTrophy& trophy);
    void SaveNew(std::string_view id, const NewTrophy& trophy);

    Database& database;
    const Rules& rules;
    Accounts& accounts;
};

}  // namespace duelgate::devserver
