/*
 * Keeps the players' accounts and what hangs on them, such as devices, sessions, cards, decks,
 * transfer codes and clocks, in one SQL store. The constructor makes or upgrades the tables before
 * another method reads them. An account is read whole into a plain struct, changed by the caller
 * and written back by `Save`; one column list drives both ways, and a change that is not saved is
 * lost. Device ids, session tokens and transfer codes are stored and looked up only as
 * fingerprints. `Now` holds each account's latest time in memory until `KeepClocks` writes it
 * down.
 */
#include "devserver/Accounts.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "devserver/Nicknames.h"
#include "devserver/Secrets.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

// I, O, 0 and 1, which are easily mistaken for each other, are absent. The 32 signs that remain
// give 32^10 ids of ten signs, about 10^15.
constexpr std::string_view kIdAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr size_t kIdLength = 10;
constexpr std::string_view kCodeAlphabet = "0123456789";
// Eight digits make 100 million codes, few enough that a code must be short-lived and the tries at
// it counted.
constexpr size_t kCodeLength = 8;

/// The account's columns beside its id, each with its member, listed once for reading and writing.
using Member = std::variant<int Account::*, std::string Account::*, bool Account::*>;
// The name goes into the SQL text as it stands, so it must be a plain column name and never come
// from input.
struct Column {
    const char* name;
    Member member;
};
// The order here is the order of the SELECT list, and `ReadAccount` reads by it. A new entry
// reaches only an accounts table that is made afterwards: CREATE TABLE IF NOT EXISTS adds no
// column to one that a store already has.
constexpr Column kColumns[] = {
    {"guid", &Account::guid},
    {"social_type", &Account::socialType},
    {"social_key", &Account::socialKey},
    {"nickname", &Account::nickname},
    {"magic_ink", &Account::magicInk},
    {"cash", &Account::cash},
    {"deck_index", &Account::deckIndex},
    {"season_prev_rank_score", &Account::seasonPrevRankScore},
    {"rank_score", &Account::rankScore},
    {"pre_rank_score", &Account::preRankScore},
    {"total_game_count", &Account::totalGameCount},
    {"total_win_count", &Account::totalWinCount},
    {"winning_streak", &Account::winningStreak},
    {"losing_streak", &Account::losingStreak},
    {"main_card_no", &Account::mainCardNo},
    {"write_review_flag", &Account::writeReviewFlag},
    {"tutorial_flag", &Account::tutorialFlag},
    {"tutorial_flag2", &Account::tutorialFlag2},
    {"social_reward_flag", &Account::socialRewardFlag},
    {"is_searchable", &Account::isSearchable},
    {"noti_push", &Account::notiPush},
    {"night_push", &Account::nightPush},
    {"language_type", &Account::languageType},
    {"terms_accepted", &Account::termsAccepted},
};

// Each name brings its own comma in front, since the list follows "id": ", guid, social_type" and
// so on.
std::string ColumnList() {
    std::string list;
    for (const Column& column : kColumns) list += Format(", {0}", column.name);
    return list;
}

// The condition becomes part of the SQL text, so callers write ? in it and pass the values as
// parameters. It may also carry what follows a condition, as the ORDER BY and LIMIT of `Ranked`.
std::string SelectAccount(std::string_view where) {
    return Format("SELECT id{0} FROM accounts WHERE {1}", ColumnList(), where);
}

// Expects a row of `SelectAccount`: the id at 0, then the columns in the order of the list, so
// guid at 1 and social_type at 2.
Account ReadAccount(const SqlRow& row) {
    Account account;
    account.id = row.Text(0);
    size_t index = 1;
    for (const Column& column : kColumns) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(account.*member)>;
                // The lambda is compiled once for each kind of member, and an integer cannot be
                // cast to a string, so the choice has to be made at compile time. For a flag,
                // every number but 0 reads as true.
                if constexpr (std::is_same_v<T, std::string>) {
                    account.*member = row.Text(index);
                } else {
                    account.*member = static_cast<T>(row.Int(index));
                }
            },
            column.member);
        ++index;
    }
    return account;
}

}  // namespace

// The order matters: the looks are a column of the accounts table, which `CreateTables` must have
// made first.
Accounts::Accounts(Database& database, const Rules& rules)
    : database(database), rules(rules), fingerprintKey(Secrets::StoreKey(database)) {
    CreateTables();
    KeepNicknameLooks();
}

// Makes what is missing and leaves what is there, so it can run at each start. The columns of the
// list become definitions such as ", cash INTEGER NOT NULL DEFAULT 0"; flags are integers too.
// With these defaults `Create` can insert a row that names none of them.
void Accounts::CreateTables() {
    std::string columns;
    for (const Column& column : kColumns) {
        const bool isText = std::holds_alternative<std::string Account::*>(column.member);
        columns +=
            Format(", {0} {1} NOT NULL DEFAULT {2}", column.name, isText ? "TEXT" : "INTEGER", isText ? "''" : "0");
    }
    // The index of social keys leaves out empty ones: any number of accounts may be unlinked, but
    // no two may share a social account. The primary keys of sessions, transfer_codes and the
    // clock tables allow one row for each account, on which the REPLACE and ON CONFLICT statements
    // below rely.
    database.Script(Format(R"(
        CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, kind INTEGER NOT NULL, password_hash TEXT,
                                             created TEXT NOT NULL{0});
        CREATE UNIQUE INDEX IF NOT EXISTS accounts_by_social_key ON accounts (social_key) WHERE social_key <> '';
        CREATE TABLE IF NOT EXISTS devices (device TEXT NOT NULL, account_id TEXT NOT NULL REFERENCES accounts (id),
                                            PRIMARY KEY (device, account_id));
        CREATE TABLE IF NOT EXISTS veteran_devices (device TEXT PRIMARY KEY);
        CREATE TABLE IF NOT EXISTS password_devices (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                     device TEXT NOT NULL, PRIMARY KEY (account_id, device));
        CREATE TABLE IF NOT EXISTS sessions (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                             token TEXT NOT NULL UNIQUE, created TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS cards (account_id TEXT NOT NULL REFERENCES accounts (id), card_no TEXT NOT NULL,
                                          count INTEGER NOT NULL, pieces INTEGER NOT NULL, level INTEGER NOT NULL,
                                          PRIMARY KEY (account_id, card_no));
        CREATE TABLE IF NOT EXISTS decks (account_id TEXT NOT NULL REFERENCES accounts (id),
                                          deck_index INTEGER NOT NULL, position INTEGER NOT NULL,
                                          card_no TEXT NOT NULL, count INTEGER NOT NULL,
                                          PRIMARY KEY (account_id, deck_index, card_no));
        CREATE TABLE IF NOT EXISTS transfer_codes (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                                   code TEXT NOT NULL, created TEXT NOT NULL DEFAULT '');
        CREATE TABLE IF NOT EXISTS kept_transfers (code TEXT PRIMARY KEY, taker_id TEXT NOT NULL,
                                                   device TEXT NOT NULL,
                                                   owner_id TEXT NOT NULL REFERENCES accounts (id),
                                                   taken TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS clock_shifts (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                                 seconds INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS clock_latest (account_id TEXT PRIMARY KEY REFERENCES accounts (id),
                                                 unix_milliseconds INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS owned_emoticons (account_id TEXT NOT NULL REFERENCES accounts (id),
                                                    item_no TEXT NOT NULL, PRIMARY KEY (account_id, item_no));
        -- The search by nickname, a player's place and the ranking, of the current scores and of those before, read
        -- these rather than every account. Each index of scores is in the ranking's order, the best first and of
        -- equal scores the older account first, so that the ranking reads its first rows alone.
        CREATE INDEX IF NOT EXISTS accounts_by_nickname ON accounts (nickname COLLATE NOCASE);
        CREATE INDEX IF NOT EXISTS accounts_by_rank_score ON accounts (rank_score DESC);
        CREATE INDEX IF NOT EXISTS accounts_by_previous_rank_score ON accounts (pre_rank_score DESC);
    )",
                           columns));
    // Comes after the script, as its triggers are set on the accounts table.
    CountScores();
}

// Whether the scores were counted before has to be asked ahead of the script, which makes the
// table and so would turn the answer into yes.
void Accounts::CountScores() {
    // How many accounts have each rank score, kept by the store itself with each change of an account, also by another
    // program: a player's place and the number of players are then sums over the few thousand scores, not counts of
    // every account. A store from before it is counted once, with the table made.
    const bool isCounted =
        database.QueryOne("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'rank_score_counts'")
            .has_value();
    // Table, triggers and first count are committed together. A start that is cut short leaves no
    // table behind, so the next one counts from the beginning.
    Database::Transaction transaction(database);
    // A score that goes from 1000 to 1020 takes one from the row of 1000, removes that row if it
    // reaches 0, and adds one to the row of 1020, making it if need be. `Save` sets every listed
    // column, so the update trigger needs its WHEN to pass over the saves that leave the score as
    // it was.
    database.Script(R"(
        CREATE TABLE IF NOT EXISTS rank_score_counts (rank_score INTEGER PRIMARY KEY, accounts INTEGER NOT NULL);
        CREATE TRIGGER IF NOT EXISTS rank_score_counts_of_new_accounts AFTER INSERT ON accounts BEGIN
            INSERT INTO rank_score_counts (rank_score, accounts) VALUES (NEW.rank_score, 1)
                ON CONFLICT (rank_score) DO UPDATE SET accounts = accounts + 1;
        END;
        CREATE TRIGGER IF NOT EXISTS rank_score_counts_of_removed_accounts AFTER DELETE ON accounts BEGIN
            UPDATE rank_score_counts SET accounts = accounts - 1 WHERE rank_score = OLD.rank_score;
            DELETE FROM rank_score_counts WHERE rank_score = OLD.rank_score AND accounts <= 0;
        END;
        CREATE TRIGGER IF NOT EXISTS rank_score_counts_of_changed_scores AFTER UPDATE OF rank_score ON accounts
            WHEN OLD.rank_score IS NOT NEW.rank_score BEGIN
            UPDATE rank_score_counts SET accounts = accounts - 1 WHERE rank_score = OLD.rank_score;
            DELETE FROM rank_score_counts WHERE rank_score = OLD.rank_score AND accounts <= 0;
            INSERT INTO rank_score_counts (rank_score, accounts) VALUES (NEW.rank_score, 1)
                ON CONFLICT (rank_score) DO UPDATE SET accounts = accounts + 1;
        END;
    )");
    // Only for a table made just now: the triggers count from here on, and the accounts that were
    // there before them are added once. Done again, it would meet rows that exist already.
    if (!isCounted) {
        database.Run(
            "INSERT INTO rank_score_counts (rank_score, accounts) "
            "SELECT rank_score, COUNT(*) FROM accounts GROUP BY rank_score");
    }
    transaction.Commit();
}

void Accounts::KeepNicknameLooks() {
    // What each nickname shows as (`Nicknames::Look`), by which a name that shows as another's is found. A store from
    // before it gets the column and the look of each name that it holds, once; those names stay as they were, even
    // where two of them show alike. The mark of the store's form is kept in the same commit, so that a store whose
    // upgrade was cut short is still of the earlier form, and is upgraded whole at the next start.
    const bool hasLooks =
        database.QueryOne("SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'nickname_look'").has_value();
    const bool isOfEarlierForm = database.IsOfEarlierForm();
    // A store that has the column but not yet the mark goes on, and gets only the mark.
    if (hasLooks && !isOfEarlierForm) return;
    Database::Transaction transaction(database);
    if (!hasLooks) {
        database.Script(R"(
            ALTER TABLE accounts ADD COLUMN nickname_look TEXT NOT NULL DEFAULT '';
            CREATE INDEX accounts_by_nickname_look ON accounts (nickname_look COLLATE NOCASE);
        )");
        // Stores that are not of the earlier form get the column as well, without the notice.
        // COUNT(*) gives a row even for an empty table, so the result can be read without a test.
        if (isOfEarlierForm) {
            Log::Info(
                "Accounts : the store {0} is upgraded to its later form, with what each of its {1} nicknames shows as",
                database.File().string(),
                database.QueryOne("SELECT COUNT(*) FROM accounts WHERE nickname <> ''")->Int(0));
        }
        // The look is worked out in C++, so the names are updated one by one. Accounts without a
        // nickname keep the empty look, which `ShowsAsAnothers` never searches for.
        for (const SqlRow& row : database.Query("SELECT id, nickname FROM accounts WHERE nickname <> ''")) {
            database.Run("UPDATE accounts SET nickname_look = ? WHERE id = ?",
                         {Nicknames::Look(row.Text(1)), row.Text(0)});
        }
    }
    database.MarkForm();
    transaction.Commit();
}

// Tests the form alone, not whether the account exists. It is wider than what `NewUserId` makes:
// small letters, the digits 0 and 1, and any length above zero pass. The ranges are written out,
// so the locale has no say.
bool Accounts::IsUserId(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Draws again until no account has the id. The id is not reserved: it is taken only once `Create`
// inserts the row.
std::string Accounts::NewUserId() {
    for (;;) {
        std::string id = Secrets::NewCode(kIdLength, kIdAlphabet);
        if (!Find(id)) return id;
    }
}

// Writes the account's row first, then its device, cards and deck, which refer to it. It opens no
// transaction, so the statements are kept or dropped together only within one of the caller's. A
// chosen id is used as given and must be free; an empty one means that a new id is drawn.
Account Accounts::Create(SignInKind kind, std::string_view deviceId, std::string_view passwordHash,
                         std::string_view chosenId) {
    const std::string device = Secrets::Fingerprint(deviceId);
    // The deletion asks and uses up the mark in one step: it removes a row only if the device was
    // marked, so the next account on the same device is a starter's again. Without a device id
    // nothing is looked up.
    const bool isVeteran =
        !deviceId.empty() && database.Run("DELETE FROM veteran_devices WHERE device = ?", {device}) > 0;
    const AccountStart& start = rules.Start(isVeteran ? Rules::AccountKind::Veteran : Rules::AccountKind::Starter);

    // Members that are not named here, such as `preRankScore`, keep the defaults of `Account`.
    Account account{
        .id = chosenId.empty() ? NewUserId() : std::string(chosenId),
        .guid = NewGuid(),
        .magicInk = start.magicInk,
        .cash = start.cash,
        .rankScore = start.rankScore,
        .totalGameCount = start.totalGameCount,
        .totalWinCount = start.totalWinCount,
        .mainCardNo = start.mainCardNo,
        .tutorialFlag = start.tutorialFlag,
        .tutorialFlag2 = start.tutorialFlag2,
    };
    if (!start.nickname.empty()) {
        // The id's letters, as many as make it free; the whole id always does, as no other account has it.
        for (size_t length = 4; length <= account.id.size(); ++length) {
            // With the start "Duelist" and the id "ABCDEFGHJK", "DuelistABCD" is tried first and,
            // if it is taken or shows as another's, "DuelistABCDE" next.
            account.nickname = start.nickname + account.id.substr(0, length);
            if (!FindByNickname(account.nickname) && !ShowsAsAnothers(account.nickname, account.id)) break;
        }
    }
    // `Save` only updates, so the row must exist before it. It enters with the default score 0 and
    // is counted there; the save then moves the count to the starting score. An empty hash is
    // stored as NULL, which `PasswordHashOf` reports as no password.
    database.Run(
        "INSERT INTO accounts (id, kind, password_hash, created) VALUES (?, ?, ?, ?)",
        {account.id, static_cast<int64_t>(kind),
         passwordHash.empty() ? SqlValue(nullptr) : SqlValue(std::string(passwordHash)), Clock::UtcNow().ToText()});
    Save(account);
    if (!deviceId.empty()) BindDevice(account.id, deviceId);

    int position = 0;
    // Each starter card is owned with no pieces. Where the start has a deck, the same cards fill
    // deck 0 in the order of the rules, at positions 0, 1, 2 and on.
    for (const StarterCard& card : rules.StarterCards()) {
        database.Run("INSERT INTO cards (account_id, card_no, count, pieces, level) VALUES (?, ?, ?, 0, ?)",
                     {account.id, card.cardNo, int64_t{card.count}, int64_t{card.level}});
        if (start.withDeck) {
            database.Run("INSERT INTO decks (account_id, deck_index, position, card_no, count) VALUES (?, 0, ?, ?, ?)",
                         {account.id, int64_t{position++}, card.cardNo, int64_t{card.count}});
        }
    }
    return account;
}

// The comparison heeds case: an id typed in small letters does not find one stored in capitals.
std::optional<Account> Accounts::Find(std::string_view id) {
    const auto row = database.QueryOne(SelectAccount("id = ?"), {std::string(id)});
    return row ? std::optional(ReadAccount(*row)) : std::nullopt;
}

// The kind is part of the text, so "GooglePlay:123" and "Facebook:123" give different keys. The
// result also depends on the store's own key: with another one, no stored link would be found
// again.
std::string Accounts::SocialKey(std::string_view socialType, std::string_view socialId) const {
    return Secrets::Fingerprint(Format("{0}:{1}", socialType, socialId), fingerprintKey);
}

// The unique index on the keys leaves at most one account to find.
std::optional<Account> Accounts::FindBySocialId(std::string_view socialType, std::string_view socialId) {
    if (socialType.empty() || socialId.empty()) return std::nullopt;
    const auto row = database.QueryOne(SelectAccount("social_key = ?"), {SocialKey(socialType, socialId)});
    return row ? std::optional(ReadAccount(*row)) : std::nullopt;
}

// An unlinked account has an empty key and matches nothing.
bool Accounts::IsLinkedTo(const Account& account, std::string_view socialType, std::string_view socialId) const {
    return !account.socialKey.empty() && account.socialKey == SocialKey(socialType, socialId);
}

// Changes only the struct; the link lasts once the caller saves it. The caller makes sure first
// that no other account holds the social account, as the unique index would not accept a second.
void Accounts::Link(Account& account, std::string_view socialType, std::string_view socialId) const {
    account.socialType = std::string(socialType);
    account.socialKey = SocialKey(socialType, socialId);
}

// NOCASE folds the letters A to Z alone: "anna" finds "ANNA", while "é" does not find "É".
// Accounts without a nickname all store an empty one, so an empty search must stop here rather
// than return one of them.
std::optional<Account> Accounts::FindByNickname(std::string_view nickname) {
    if (nickname.empty()) return std::nullopt;
    const auto row = database.QueryOne(SelectAccount("nickname = ? COLLATE NOCASE"), {std::string(nickname)});
    return row ? std::optional(ReadAccount(*row)) : std::nullopt;
}

// Compares what names show as, not how they are spelled. The account's own id is left out, so that
// a player can keep the present name or change its case.
bool Accounts::ShowsAsAnothers(std::string_view nickname, std::string_view id) {
    const std::string look = Nicknames::Look(nickname);
    return !look.empty() && database
                                .QueryOne("SELECT 1 FROM accounts WHERE nickname_look = ? COLLATE NOCASE AND id <> ?",
                                          {look, std::string(id)})
                                .has_value();
}

// An unknown id and an account without a password both give nothing, and the caller cannot tell
// which it was.
std::optional<std::string> Accounts::PasswordHashOf(std::string_view id) {
    const auto row = database.QueryOne("SELECT password_hash FROM accounts WHERE id = ?", {std::string(id)});
    if (!row || row->IsNull(0)) return std::nullopt;
    return row->Text(0);
}

// Writes every listed column from the struct, so a copy that was read earlier also puts back old
// values over what was saved since: read, change and save without another save in between. The
// kind, the password hash and the time of creation are not touched. For an id that is not in the
// store nothing is written.
void Accounts::Save(const Account& account) {
    std::string assignments;
    std::vector<SqlValue> values;
    for (const Column& column : kColumns) {
        assignments += Format("{0}{1} = ?", assignments.empty() ? "" : ", ", column.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(account.*member)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    values.emplace_back(account.*member);
                } else {
                    values.emplace_back(static_cast<int64_t>(account.*member));
                }
            },
            column.member);
    }
    // The look is worked out at each save, so it cannot fall behind the nickname. The last two
    // values must stay in this order, as the statement ends with the look and then the id.
    values.emplace_back(Nicknames::Look(account.nickname));
    values.emplace_back(account.id);
    database.Run(Format("UPDATE accounts SET {0}, nickname_look = ? WHERE id = ?", assignments), values);
}

// A device may be bound to several accounts and an account to several devices. Binding a pair
// again changes nothing.
void Accounts::BindDevice(std::string_view id, std::string_view deviceId) {
    database.Run("INSERT OR IGNORE INTO devices (device, account_id) VALUES (?, ?)",
                 {Secrets::Fingerprint(deviceId), std::string(id)});
}

bool Accounts::IsDeviceBound(std::string_view id, std::string_view deviceId) {
    if (deviceId.empty()) return false;
    return database
        .QueryOne("SELECT 1 FROM devices WHERE device = ? AND account_id = ?",
                  {Secrets::Fingerprint(deviceId), std::string(id)})
        .has_value();
}

// The mark waits until `Create` uses it up for the first account made on this device.
void Accounts::MarkVeteranDevice(std::string_view deviceId) {
    database.Run("INSERT OR IGNORE INTO veteran_devices (device) VALUES (?)", {Secrets::Fingerprint(deviceId)});
}

// An account has one session: the new row replaces the old, whose token then finds no owner. The
// token itself is returned here and not stored, so it cannot be read back later.
std::string Accounts::BeginSession(std::string_view id) {
    std::string token = Secrets::NewToken();
    database.Run("INSERT OR REPLACE INTO sessions (account_id, token, created) VALUES (?, ?, ?)",
                 {std::string(id), Secrets::Fingerprint(token), Clock::UtcNow().ToText()});
    return token;
}

void Accounts::EndSession(std::string_view id) {
    database.Run("DELETE FROM sessions WHERE account_id = ?", {std::string(id)});
}

// A token names its account until `EndSession` or the next `BeginSession` for that account.
std::optional<std::string> Accounts::SessionOwner(std::string_view token) {
    if (token.empty()) return std::nullopt;
    const auto row =
        database.QueryOne("SELECT account_id FROM sessions WHERE token = ?", {Secrets::Fingerprint(token)});
    return row ? std::optional(row->Text(0)) : std::nullopt;
}

// The system's time moved by the account's shift, or unmoved if it has none. It may go back; `Now`
// is what guards against that.
DateTime Accounts::ShiftedNow(std::string_view id) {
    const auto shift = database.QueryOne("SELECT seconds FROM clock_shifts WHERE account_id = ?", {std::string(id)});
    return Clock::UtcNow().AddSeconds(shift ? static_cast<double>(shift->Int(0)) : 0);
}

// Gives the account's time and remembers it as the latest. Suppose the latest is 10:00:00 and the
// clock now reads 09:59:30, 30 s behind: if `resumeAfterSeconds` is 30 or more the answer stays
// 10:00:00, and if it is less the answer is 09:59:30 and becomes the new latest.
DateTime Accounts::Now(std::string_view id) {
    const DateTime now = ShiftedNow(id);
    const int64_t milliseconds = now.ToUnixMilliseconds();
    const std::string key(id);

    // A clock that went back would give a day's rewards again, and raise what the time left costs: the account goes
    // on from the latest time that the backend acted on for it, until the clock has caught up. What this run answered
    // is newer than what the store holds.
    std::optional<int64_t> latest;
    if (const auto held = latestTimes.find(key); held != latestTimes.end()) {
        latest = held->second;
    } else if (const auto stored =
                   database.QueryOne("SELECT unix_milliseconds FROM clock_latest WHERE account_id = ?", {key})) {
        latest = stored->Int(0);
    }
    if (latest && milliseconds < *latest) {
        const int64_t latestMilliseconds = *latest;
        // Whole seconds, the rest dropped: 1,999 ms behind counts as 1 s.
        const int64_t behindSeconds = (latestMilliseconds - milliseconds) / 1000;
        if (behindSeconds > resumeAfterSeconds) {
            // Held that far, the account would wait for weeks for its next day and its cool times; what it counted
            // ahead stays counted, and its clock goes on from the one that was put right.
            Log::Warning(
                "Backend : the clock went back {0} s for the account {1}, to {2}, more than {3} s, so it was put right "
                "after running ahead: the account goes on from it",
                behindSeconds, id, now.ToText(), resumeAfterSeconds);
            // The lower time is noted for writing like any other. Otherwise the store would keep
            // the higher one, and the next start would meet the same jump again.
            notedClockJumps.erase(key);
            latestTimes[key] = milliseconds;
            unkeptTimes.insert(key);
            return now;
        }
        // Warned of once for each time held: while the clock catches up, the calls in between find
        // the same latest time noted and stay silent.
        if (const auto noted = notedClockJumps.find(key);
            noted == notedClockJumps.end() || noted->second != latestMilliseconds) {
            notedClockJumps[key] = latestMilliseconds;
            Log::Warning(
                "Backend : the clock went back {0} s for the account {1}, to {2}; it goes on from {3}, the "
                "latest time that the backend acted on for it",
                behindSeconds, id, now.ToText(), DateTime::FromUnixMilliseconds(latestMilliseconds).ToText());
        }
        // Nothing to write here: the time either came from the store or was noted for writing when
        // it was first held.
        latestTimes[key] = latestMilliseconds;
        return DateTime::FromUnixMilliseconds(latestMilliseconds);
    }
    // A second call within the same millisecond leaves nothing new to write.
    if (!latest || milliseconds != *latest) unkeptTimes.insert(key);
    latestTimes[key] = milliseconds;
    return now;
}

// Many calls of `Now` cost one write for each account here. Until it runs, the new times are only
// in memory. The EXISTS passes over ids that have no account, since a row for one would break the
// reference to the accounts table.
void Accounts::KeepClocks() {
    for (const std::string& id : unkeptTimes) {
        const auto latest = latestTimes.find(id);
        if (latest == latestTimes.end()) continue;
        database.Run(
            "INSERT INTO clock_latest (account_id, unix_milliseconds) SELECT ?, ? WHERE EXISTS "
            "(SELECT 1 FROM accounts WHERE id = ?) "
            "ON CONFLICT (account_id) DO UPDATE SET unix_milliseconds = excluded.unix_milliseconds",
            {id, latest->second, id});
    }
    unkeptTimes.clear();
}

// Shifts add up: 3600 and then -600 leave the account 3000 s ahead.
void Accounts::ShiftClock(std::string_view id, int64_t seconds) {
    database.Run(
        "INSERT INTO clock_shifts (account_id, seconds) VALUES (?, ?) "
        "ON CONFLICT (account_id) DO UPDATE SET seconds = seconds + excluded.seconds",
        {std::string(id), seconds});
    // A developer who moves the clock back means it: the latest time moves with it.
    database.Run("UPDATE clock_latest SET unix_milliseconds = unix_milliseconds + ? WHERE account_id = ?",
                 {seconds * 1000, std::string(id)});
    // `Now` believes the time in memory before the stored one, so both must move. If only the
    // shift changed, a move back would look like a clock that went back, and the account would be
    // held at its old time.
    if (const auto held = latestTimes.find(std::string(id)); held != latestTimes.end()) {
        held->second += seconds * 1000;
        unkeptTimes.insert(held->first);
    }
}

// Lists every card of the rules in their order, owned or not; the rows of the store then fill in
// count, pieces and level.
std::vector<OwnedCard> Accounts::Inventory(std::string_view id) {
    std::vector<OwnedCard> inventory;
    // A card not yet won stands at its class's first level, where it begins once won.
    for (const CardRule& card : rules.Cards()) {
        inventory.push_back({.cardNo = card.cardNo, .level = FirstCardLevel(card.cardClass)});
    }
    for (const SqlRow& row :
         database.Query("SELECT card_no, count, pieces, level FROM cards WHERE account_id = ?", {std::string(id)})) {
        const auto owned = std::ranges::find(inventory, row.Text(0), &OwnedCard::cardNo);
        // A stored card that the rules do not have is left out of the list, while its row stays in
        // the store.
        if (owned == inventory.end()) continue;
        owned->count = static_cast<int>(row.Int(1));
        owned->pieces = static_cast<int>(row.Int(2));
        owned->level = static_cast<int>(row.Int(3));
    }
    return inventory;
}

// The pairs are card number and count, in the deck's own order. A deck that was never saved comes
// back empty.
std::vector<std::pair<std::string, int>> Accounts::Deck(std::string_view id, int deckIndex) {
    std::vector<std::pair<std::string, int>> deck;
    for (const SqlRow& row :
         database.Query("SELECT card_no, count FROM decks WHERE account_id = ? AND deck_index = ? ORDER BY position",
                        {std::string(id), int64_t{deckIndex}})) {
        deck.emplace_back(row.Text(0), static_cast<int>(row.Int(1)));
    }
    return deck;
}

// One more than the number of accounts with a higher score, so equal scores share a place: 1200,
// 1100, 1100 and 1000 rank 1, 2, 2 and 4. It goes by the score in the struct, saved or not. SUM
// over no rows is NULL, which IFNULL turns into 0 for the best player.
int Accounts::RankOf(const Account& account) {
    const auto row = database.QueryOne("SELECT IFNULL(SUM(accounts), 0) FROM rank_score_counts WHERE rank_score > ?",
                                       {int64_t{account.rankScore}});
    return static_cast<int>(row ? row->Int(0) : 0) + 1;
}

// The "1 = 1" only fills the place of the condition, so that the order can follow it. Unlike
// `RankOf`, equal scores are set apart here, by rowid. The order is one of two fixed texts, as a
// column cannot be passed as a parameter.
std::vector<Account> Accounts::Ranked(int limit, bool previous) {
    std::vector<Account> accounts;
    const std::string order = previous ? "pre_rank_score DESC, rowid" : "rank_score DESC, rowid";
    for (const SqlRow& row :
         database.Query(SelectAccount(Format("1 = 1 ORDER BY {0} LIMIT ?", order)), {int64_t{limit}})) {
        accounts.push_back(ReadAccount(row));
    }
    return accounts;
}

// Each account is counted under exactly one score, so the sum over the scores is the number of
// accounts.
int Accounts::Count() {
    const auto row = database.QueryOne("SELECT IFNULL(SUM(accounts), 0) FROM rank_score_counts", {});
    return static_cast<int>(row ? row->Int(0) : 0);
}

// Kept apart from the bound devices: a device that `BindDevice` ties to an account does not count
// as one where its password was given.
void Accounts::RememberPasswordDevice(std::string_view id, std::string_view deviceId) {
    if (deviceId.empty()) return;
    database.Run("INSERT OR IGNORE INTO password_devices (account_id, device) VALUES (?, ?)",
                 {std::string(id), Secrets::Fingerprint(deviceId)});
}

bool Accounts::HasSignedInWithPassword(std::string_view id, std::string_view deviceId) {
    if (deviceId.empty()) return false;
    return database
        .QueryOne("SELECT 1 FROM password_devices WHERE account_id = ? AND device = ?",
                  {std::string(id), Secrets::Fingerprint(deviceId)})
        .has_value();
}

// A new code replaces the account's earlier one, which stops working at once. Only the fingerprint
// is stored, so the code can be shown from this result alone.
std::string Accounts::NewTransferCode(std::string_view id) {
    std::string code = Secrets::NewCode(kCodeLength, kCodeAlphabet);
    database.Run("INSERT OR REPLACE INTO transfer_codes (account_id, code, created) VALUES (?, ?, ?)",
                 {std::string(id), Secrets::Fingerprint(code), Clock::UtcNow().ToText()});
    return code;
}

// Gives the account that the code stands for. An unknown code, an expired one and a creation time
// that cannot be read all give nothing.
std::optional<std::string> Accounts::TakeTransferCode(std::string_view code, double lifetimeSeconds) {
    if (code.empty()) return std::nullopt;
    const std::string fingerprint = Secrets::Fingerprint(code);
    const auto row = database.QueryOne("SELECT account_id, created FROM transfer_codes WHERE code = ?", {fingerprint});
    if (!row) return std::nullopt;
    // Removed before its age is looked at, so a code works once, and one that came too late is
    // gone as well.
    database.Run("DELETE FROM transfer_codes WHERE code = ?", {fingerprint});
    const auto created = DateTime::TryParse(row->Text(1));
    // The last moment still counts: with a lifetime of 600 s, a code made at 12:00:00 can be taken
    // up to and including 12:10:00.
    if (!created || Clock::UtcNow() > created->AddSeconds(lifetimeSeconds)) return std::nullopt;
    return row->Text(0);
}

// Notes a finished move, so that `KeptTransfer` can give its answer again after `TakeTransferCode`
// has removed the code.
void Accounts::KeepTransfer(std::string_view code, std::string_view takerId, std::string_view deviceId,
                            std::string_view ownerId) {
    database.Run(
        "INSERT OR REPLACE INTO kept_transfers (code, taker_id, device, owner_id, taken) VALUES (?, ?, ?, ?, ?)",
        {Secrets::Fingerprint(code), std::string(takerId), Secrets::Fingerprint(deviceId), std::string(ownerId),
         Clock::UtcNow().ToText()});
}

// Code, taker and device must all be those of the move. Nothing is removed, so the same question
// gets the same answer until the lifetime, counted from the move and not from the code's making,
// is over.
std::optional<std::string> Accounts::KeptTransfer(std::string_view code, std::string_view takerId,
                                                  std::string_view deviceId, double lifetimeSeconds) {
    if (code.empty()) return std::nullopt;
    const auto row = database.QueryOne(
        "SELECT owner_id, taken FROM kept_transfers WHERE code = ? AND taker_id = ? "
        "AND device = ?",
        {Secrets::Fingerprint(code), std::string(takerId), Secrets::Fingerprint(deviceId)});
    if (!row) return std::nullopt;
    const auto taken = DateTime::TryParse(row->Text(1));
    if (!taken || Clock::UtcNow() > taken->AddSeconds(lifetimeSeconds)) return std::nullopt;
    return row->Text(0);
}

std::set<std::string> Accounts::OwnedEmoticons(std::string_view id) {
    std::set<std::string> owned;
    for (const SqlRow& row :
         database.Query("SELECT item_no FROM owned_emoticons WHERE account_id = ?", {std::string(id)})) {
        owned.insert(row.Text(0));
    }
    return owned;
}

// Adding an item that is already owned changes nothing.
void Accounts::AddEmoticon(std::string_view id, std::string_view itemNo) {
    database.Run("INSERT OR IGNORE INTO owned_emoticons (account_id, item_no) VALUES (?, ?)",
                 {std::string(id), std::string(itemNo)});
}

// The sum is made in 64 bits, where two values of int size cannot overflow, and checked before it
// is stored, so a refused amount leaves the balance as it was. 2,147,483,000 and 1,000 make
// 2,147,484,000, above the int limit of 2,147,483,647, and throw; so do 50 and -80, which would
// fall below zero.
void AddWithin(int& balance, int64_t amount) {
    const int64_t sum = int64_t{balance} + amount;
    if (!std::in_range<int>(sum) || sum < 0) {
        throw OverLimit(Format("{0} and {1} make a balance that cannot be held", balance, amount));
    }
    balance = static_cast<int>(sum);
}

}  // namespace duelgate::devserver
