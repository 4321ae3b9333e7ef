// The channel's events that tie a signed-in account to a social account, or move an account to this device by its
// transfer code. The sender is the signed-in connection, whatever "ID" says.
#include <vector>

#include "devserver/Backend.h"
#include "devserver/Envelope.h"
#include "devserver/Secrets.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

/// The signed-in account of the connection; nothing before a log-in.
std::optional<Account> Sender(ChannelCall& call) {
    const Backend::Connection* connection = call.backend.FindConnection(call.channel);
    if (!connection || connection->accountId.empty()) return std::nullopt;
    return call.backend.Store().Find(connection->accountId);
}

std::string OwnerRecord(const Account& account) {
    return Json{{"ID", account.id}, {"Nickname", account.nickname}}.Write();
}

/// Make-believe on the desktop, as the social sign-in is: whoever names a social account may link it.
void OnLinkSocialID(ChannelCall& call) {
    auto account = Sender(call);
    if (!account) {
        Log::Warning("Backend : a social link before a log-in");
        return call.Answer("ERR_MISMATCH_KEY");
    }
    const std::string kind = call.Text("SocialType");
    const std::string socialId = call.Text("SocialID");
    if ((kind != "GooglePlay" && kind != "Facebook") || socialId.empty()) return call.Answer("ERR_MISMATCH_KEY");
    if (call.backend.Choices().BanOf(account->id, Clock::UtcNow())) return call.Answer("ERR_BANNED_ACCOUNT");

    Accounts& accounts = call.backend.Store();
    if (accounts.IsLinkedTo(*account, kind, socialId)) return call.Answer("ERR_ALREADY_LINKED");
    if (const auto owner = accounts.FindBySocialId(kind, socialId)) {
        // Taken: the player chooses between the two accounts, and neither changes. The device may log in to the other
        // one, as a social sign-in to it would let it.
        Log::Info("Backend : {0} asked for a social account that {1} holds", account->id, owner->id);
        if (const std::string device = call.Text("DeviceID"); !device.empty()) accounts.BindDevice(owner->id, device);
        return call.AnswerSealed(OwnerRecord(*owner));
    }
    if (!account->socialKey.empty()) {
        Log::Warning("Backend : {0} is linked already", account->id);
        return call.Answer("ERR_MISMATCH_KEY");
    }

    accounts.Link(*account, kind, socialId);
    if (const std::string device = call.Text("DeviceID"); !device.empty()) accounts.BindDevice(account->id, device);
    Log::Info("Backend : {0} linked to a {1} account", account->id, kind);
    if (account->socialRewardFlag != 0) {
        accounts.Save(*account);
        return call.Answer("SUCCEED");
    }
    const int reward = call.backend.Choices().socialLinkRewardCash;
    account->socialRewardFlag = 1;
    AddWithin(account->cash, reward);
    accounts.Save(*account);
    call.AnswerSealed(Json{{"getCash", reward}, {"updatedObject", Json{{"Cash", account->cash}}}}.Write());
}

void OnPlatformSwitch(ChannelCall& call) {
    const auto account = Sender(call);
    if (!account) {
        Log::Warning("Backend : a transfer before a log-in");
        return call.Answer("ERR_MISMATCH_KEY");
    }
    // Wrong codes are counted by connection, by the account and the device that it logged in with, and in total, as
    // wrong passwords are, and a try that comes too soon after them is refused unchecked: a code is short, and only the
    // few tries of its lifetime may be spent on it. The device that the request names is the sender's to choose.
    LogInFailures& failures = call.backend.TransferCodeFailures();
    std::vector<std::string> keys = {Backend::ConnectionKey(call.channel), account->id};
    if (const Backend::Connection* connection = call.backend.FindConnection(call.channel);
        connection && !connection->deviceFingerprint.empty()) {
        keys.push_back("device " + connection->deviceFingerprint);
    }
    const double now = Clock::RealNow();
    if (!failures.MayTry(keys, now)) {
        Log::Warning("Backend : a transfer code of {0} refused after repeated wrong ones", account->id);
        return call.Answer("ERR_DB");
    }
    Accounts& accounts = call.backend.Store();
    const std::string code = call.Text("Code");
    const double lifetime = call.backend.Choices().transferCodeSeconds;
    // Asked again by the same account on the same device after its answer was lost: it was done.
    if (const auto done = accounts.KeptTransfer(code, account->id, call.Text("DeviceID"), lifetime)) {
        const auto owner = accounts.Find(*done);
        if (!owner) return call.Answer("ERR_MISMATCH_KEY");
        if (call.backend.Choices().BanOf(owner->id, Clock::UtcNow())) return call.Answer("ERR_BANNED_ACCOUNT");
        Log::Info("Backend : {0} asked again for the move of {1}, which was done", account->id, owner->id);
        return call.AnswerSealed(OwnerRecord(*owner));
    }
    const auto ownerId = accounts.TakeTransferCode(code, lifetime);
    // A success forgets nothing: a script may make a code for an account of its own and take it.
    if (!ownerId) {
        failures.Fail(keys, now);
        return call.Answer("ERR_EXPIRED");
    }
    const auto owner = accounts.Find(*ownerId);
    if (!owner || owner->id == account->id) return call.Answer("ERR_MISMATCH_KEY");
    if (call.backend.Choices().BanOf(owner->id, Clock::UtcNow())) return call.Answer("ERR_BANNED_ACCOUNT");
    const std::string kind = call.Text("SocialType");
    if (!kind.empty() && owner->socialType == kind) return call.Answer("ERR_SAME_SOCIALTYPE");

    const std::string device = call.Text("DeviceID");
    if (device.empty()) return call.Answer("ERR_MISMATCH_KEY");
    accounts.BindDevice(owner->id, device);
    accounts.KeepTransfer(code, account->id, device, owner->id);
    Log::Info("Backend : {0} moved to a device of {1}", owner->id, account->id);
    call.AnswerSealed(OwnerRecord(*owner));
}

const ChannelEvents kEvents = {
    {"RequestLinkSocialID", "LinkSocialIDResult", OnLinkSocialID},
    {"RequestPlatformSwitch", "PlatformSwitchResult", OnPlatformSwitch},
};

}  // namespace
}  // namespace duelgate::devserver
