#pragma once

#include <optional>
#include <string_view>

#include "devserver/Accounts.h"
#include "devserver/Database.h"
#include "devserver/Rules.h"
#include "devserver/Trophies.h"
#include "platform/text/Json.h"

namespace duelgate::devserver {

/// Each account's timed box: a cycle begins when it is first asked for, and the next when its box is opened. The
/// cycle's decrease is taken off its end at once, and reported only with the first record of the cycle, which is the
/// one that shows it as gained. Its callers hold the transaction.
class TimeBoxes {
public:
    TimeBoxes(Database& database, const Rules& rules);

    /// The account's cycle as `TimeQuestData` has it.
    Json Record(std::string_view id, DateTime now);

    /// The box of a cycle that is over, and a new cycle from now; nothing while the cycle runs.
    std::optional<BoxRule> Open(std::string_view id, DateTime now);

    /// How many boxes the account has opened.
    int OpenedCount(std::string_view id);

private:
    struct Cycle {
        DateTime start;
        bool decreaseShown = false;
        int opened = 0;
    };

    Cycle CycleOf(std::string_view id, DateTime now);
    void Save(std::string_view id, const Cycle& cycle);
    DateTime EndOf(const Cycle& cycle) const;

    Database& database;
    const Rules& rules;
};

}  // namespace duelgate::devserver
