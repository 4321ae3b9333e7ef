#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/BackendSettings.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "platform/text/Json.h"
#include "platform/time/DateTime.h"

namespace duelgate::devserver {

/// How an account signs in.
enum class SignInKind { Guest, Social, Password };

/// One player's account as the database keeps it.
struct Account {
    std::string id;
    std::string guid;
    /// "Facebook" or "GooglePlay" once linked to a social account, and the keyed fingerprint of that account: its id
    /// alone signs the account in, so the id itself is kept nowhere.
    std::string socialType;
    std::string socialKey;
    std::string nickname;
    int magicInk = 0;
    int cash = 0;
    int deckIndex = 0;
    int seasonPrevRankScore = 0;
    int rankScore = 0;
    int preRankScore = 0;
    int totalGameCount = 0;
    int totalWinCount = 0;
    int winningStreak = 0;
    int losingStreak = 0;
    std::string mainCardNo;
    int writeReviewFlag = 0;
    int tutorialFlag = 0;
    int tutorialFlag2 = 0;
    int socialRewardFlag = 0;
    bool isSearchable = true;
    int notiPush = 1;
    int nightPush = 1;
    int languageType = 1;
    bool termsAccepted = false;
};

/// A sum that would take a balance past the most that it holds. Its command is undone and answered "ERR_DB", so that
/// what it was to give stays where it was, to be given once there is room.
class OverLimit : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Adds to a balance of money, copies or pieces; throws `OverLimit` for a sum past what a balance holds, or below 0.
void AddWithin(int& balance, int64_t amount);

/// A card of the inventory: every card is listed, unowned ones with no copies.
struct OwnedCard {
    std::string cardNo;
    int count = 0;
    int pieces = 0;
    int level = 1;
};

/// The accounts, their devices, cards, decks and sessions. Its callers hold the transaction.
class Accounts {
public:
    Accounts(Database& database, const Rules& rules);

    /// A new account bound to the device. A device marked as a veteran's makes its first account past the tutorial.
    Account Create(SignInKind kind, std::string_view deviceId, std::string_view passwordHash = {},
                   std::string_view chosenId = {});

    std::optional<Account> Find(std::string_view id);
    /// The account linked to that social account: a kind and its id.
    std::optional<Account> FindBySocialId(std::string_view socialType, std::string_view socialId);
    /// Whether the account is linked to that social account.
    bool IsLinkedTo(const Account& account, std::string_view socialType, std::string_view socialId) const;
    /// Links the account to a social account; `Save` keeps it.
    void Link(Account& account, std::string_view socialType, std::string_view socialId) const;
    /// The account of that whole nickname, in any case of its letters.
    std::optional<Account> FindByNickname(std::string_view nickname);
    /// Whether an account but `id` has a nickname that shows as this one, in any case of its letters
    /// (`Nicknames::Look`).
    bool ShowsAsAnothers(std::string_view nickname, std::string_view id);
    std::optional<std::string> PasswordHashOf(std::string_view id);
    void Save(const Account& account);

    void BindDevice(std::string_view id, std::string_view deviceId);
    bool IsDeviceBound(std::string_view id, std::string_view deviceId);
    /// A device that logged in to the account with its password, which a stranger's wrong passwords do not keep out.
    void RememberPasswordDevice(std::string_view id, std::string_view deviceId);
    bool HasSignedInWithPassword(std::string_view id, std::string_view deviceId);
    /// The next account made on that device is a veteran's.
    void MarkVeteranDevice(std::string_view deviceId);

    /// A new session, which ends the account's earlier one. Answers the token.
    std::string BeginSession(std::string_view id);
    void EndSession(std::string_view id);
    /// The account whose session this token is.
    std::optional<std::string> SessionOwner(std::string_view token);

    std::vector<OwnedCard> Inventory(std::string_view id);
    /// The emoticons that the account won; the starter ones are everyone's and are not among them.
    std::set<std::string> OwnedEmoticons(std::string_view id);
    void AddEmoticon(std::string_view id, std::string_view itemNo);
    /// A deck's cards and their copies, in the order they were put in.
    std::vector<std::pair<std::string, int>> Deck(std::string_view id, int deckIndex);

    /// 1 for the highest rank score.
    int RankOf(const Account& account);
    /// The accounts of the highest rank scores, best first; of equal scores the older account first. With `previous`
    /// they are ordered by the scores before their latest change.
    std::vector<Account> Ranked(int limit, bool previous = false);
    int Count();

    /// The backend's clock as one account sees it, which a developer may have shifted. It never goes back: while the
    /// clock is behind the latest time that it answered for the account, it answers that time, and the log notes the
    /// jump once. A clock more than `resumeAfterSeconds` behind it was put right after running ahead: the account
    /// goes on from it, and the log says so. Reading the time writes nothing; `KeepClocks` stores it.
    DateTime Now(std::string_view id);
    /// The clock as one account sees it, shifted as a developer asked, and not held at a later time.
    DateTime ShiftedNow(std::string_view id);
    /// Stores the latest times answered since the last call, in a transaction that writes anyway.
    void KeepClocks();
    void SetClockResume(int64_t seconds) { resumeAfterSeconds = seconds; }
    void ShiftClock(std::string_view id, int64_t seconds);

    /// The account-transfer code; a new one each time, which replaces the one before.
    std::string NewTransferCode(std::string_view id);
    /// The account whose code it is, if it was made no more than `lifetimeSeconds` ago. A code is used up by this,
    /// whatever the answer.
    std::optional<std::string> TakeTransferCode(std::string_view code, double lifetimeSeconds);
    /// A transfer that moved the owner of the code to the device, for the account signed in there; kept for as long
    /// as a code lives, so that a transfer whose answer was lost is answered again when it is asked again.
    void KeepTransfer(std::string_view code, std::string_view takerId, std::string_view deviceId,
                      std::string_view ownerId);
    /// The owner that the same code moved to the same device for the same account, no more than `lifetimeSeconds`
    /// ago.
    std::optional<std::string> KeptTransfer(std::string_view code, std::string_view takerId, std::string_view deviceId,
                                            double lifetimeSeconds);

    /// A user id is letters and digits, as the game's file names need.
    static bool IsUserId(std::string_view text);

private:
    void CreateTables();
    /// Makes the store keep how many accounts have each rank score.
    void CountScores();
    /// Makes each account keep what its nickname shows as.
    void KeepNicknameLooks();
    std::string NewUserId();
    std::string SocialKey(std::string_view socialType, std::string_view socialId) const;

    Database& database;
    const Rules& rules;
    /// Kept beside the database, so that its fingerprints cannot be tried against guessed ids.
    std::string fingerprintKey;
    /// The latest time of each account whose clock was found behind it, so that a jump is logged once.
    std::map<std::string, int64_t> notedClockJumps;
    /// The latest time answered for each account while the backend runs, and the accounts whose time is not stored.
    std::map<std::string, int64_t> latestTimes;
    std::set<std::string> unkeptTimes;
    int64_t resumeAfterSeconds = kClockResumeSeconds;
};

}  // namespace duelgate::devserver
