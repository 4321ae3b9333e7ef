// The rank score, as a match's settlement changes it: the way in for tests and developers.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/log/Log.h"

namespace duelgate::devserver {
namespace {

/// The score before stays as it was, so that the lobby sees the change as the last match's.
Reply SetRankScore(CommandCall& call) {
    Account account = call.Subject();
    const int score = call.Int("RankScore");
    if (score < 0) throw MissingKey("\"RankScore\" is below 0");
    account.preRankScore = account.rankScore;
    account.rankScore = score;
    call.backend.Store().Save(account);
    Log::Info("Backend : a developer set the rank score of {0} to {1}", account.id, score);
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"Dev/SetRankScore", Access::Developer, SetRankScore},
};

}  // namespace
}  // namespace duelgate::devserver
