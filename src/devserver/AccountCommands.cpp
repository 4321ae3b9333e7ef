// The account's commands: validity and bans, the terms, the push token, the clock, the transfer code and the ranking.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

/// In plain JSON, as the only command. Anyone may ask: it tells whether an id is usable, and no more.
Reply GetValidUser(CommandCall& call) {
    const auto account = call.backend.Store().Find(call.Text("ID"));
    const DateTime now = Clock::UtcNow();
    const auto ban = account ? call.backend.Choices().BanOf(account->id, now) : std::nullopt;
    const char* state = ban ? "BANNED" : account ? "VALID" : "UNVALID";
    return Reply::Plain({
        {"hasAccount", state},
        {"Terms", account && account->termsAccepted ? "VALID" : "UNVALID"},
        {"StartDate", ban ? ban->start : now},
        {"EndDate", ban ? ban->end : now},
    });
}

Reply GetTermsAndConditionsState(CommandCall& call) {
    const auto account = call.backend.Store().Find(call.Text("ID"));
    if (!account) return Reply::Word("ERR_NO_ACCOUNT");
    if (const auto ban = call.backend.Choices().BanOf(account->id, Clock::UtcNow())) {
        return Reply::Document({{"StartDate", ban->start}, {"EndDate", ban->end}});
    }
    return Reply::Word(account->termsAccepted ? "SUCCEED_EXIST" : "SUCCEED_NOT_EXIST");
}

/// Sent before the log-in, so the device stands in for the token: it must be one that the account is bound to.
Reply SetTermsAndConditionsState(CommandCall& call) {
    Account account = call.Subject();
    if (!call.backend.Store().IsDeviceBound(account.id, call.Text("DeviceID"))) {
        Log::Warning("Backend : terms accepted for {0} from a device that is not its own", account.id);
        return Reply::Word("ERR_INVALID_TOKEN");
    }
    account.termsAccepted = true;
    call.backend.Store().Save(account);
    return Reply::Word("SUCCEED");
}

/// There are no push notices on the desktop: the token is only checked for.
Reply UpdateDeviceToken(CommandCall& call) {
    call.Text("DeviceToken");
    return Reply::Word("SUCCEED");
}

/// Also asked for when the application resumes, which may be before a log-in.
/// Asked also before a log-in, so "ID" only chooses whose shifted clock answers: the time is no secret.
Reply CurTimeUtc(CommandCall& call) {
    const Json* id = call.request.Find("ID");
    const std::string name = id && id->IsText() ? id->As<std::string>() : "";
    const bool named = !name.empty() && call.backend.Store().Find(name);
    return Reply::Value((named ? call.backend.Store().Now(name) : Clock::UtcNow()).ToText());
}

Reply GenerateCode(CommandCall& call) {
    return Reply::Value(call.backend.Store().NewTransferCode(call.Subject().id));
}

/// Every player ranks by score: 1 for the best.
Reply GetUserRanking(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Value(std::to_string(call.backend.Store().RankOf(account)));
}

/// Offered by the client, sent by no screen.
Reply Succeed(CommandCall& call) {
    call.Subject();
    return Reply::Word("SUCCEED");
}

/// As the search answers: a player who chose not to be found is not named.
Reply GetUserID(CommandCall& call) {
    const auto account = call.backend.Store().FindByNickname(call.Text("Nickname"));
    if (!account) throw NoRecord("no account has that nickname");
    if (!account->isSearchable) return Reply::Word("ERR_HIDE_USER");
    return Reply::Value(account->id);
}

/// The lobby has shown what changed since the last visit: the rank score before becomes the score, so that the next
/// visit shows no gain a second time.
Reply InitDirecting(CommandCall& call) {
    Account account = call.Subject();
    account.preRankScore = account.rankScore;
    call.backend.Store().Save(account);
    return Reply::Word("SUCCEED");
}

/// A developer moves one player's clock on, or back with a negative number.
Reply SetUserAddTime(CommandCall& call) {
    call.backend.Store().ShiftClock(call.Subject().id, call.Int("AddSecond"));
    return Reply::Word("SUCCEED");
}

const Commands kCommands = {
    {"RequestGetValidUser", Access::Anyone, GetValidUser},
    {"RequestGetTermsAndConditionsState", Access::Anyone, GetTermsAndConditionsState},
    {"RequestSetTermsAndConditionsState", Access::Anyone, SetTermsAndConditionsState},
    {"UpdateDeviceToken", Access::Self, UpdateDeviceToken},
    {"RequestCurTime_UTC", Access::Anyone, CurTimeUtc},
    {"RequestGenerateCode", Access::Self, GenerateCode},
    {"RequestGetUserRanking", Access::Self, GetUserRanking},
    {"RequestInitDirecting", Access::Self, InitDirecting},
    {"RequestInitUserQuest", Access::Self, Succeed},
    {"RequestGetUserID", Access::AnyPlayer, GetUserID},
    {"RequestSetUserAddTime", Access::Developer, SetUserAddTime},
};

}  // namespace
}  // namespace duelgate::devserver
