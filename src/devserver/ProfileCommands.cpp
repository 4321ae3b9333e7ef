// The player's profile, balances and options, and the tutorial's progress.
#include "devserver/Backend.h"
#include "devserver/Commands.h"
#include "devserver/Nicknames.h"
#include "platform/log/Log.h"
#include "platform/text/Utf8.h"
#include "platform/text/WordMask.h"

namespace duelgate::devserver {
namespace {

enum class EPushType { NotiPush = 1, NightPush = 2 };

/// A status word for a nickname that may not be taken, whoever holds it.
/// A name that shows as another player's, or as nothing, is refused as a reserved word is: one with invisible format
/// characters, as a zero-width space or a direction override, or with control characters, and one of blanks and fillers
/// alone.
std::optional<std::string_view> NicknameRefusal(const Rules& rules, std::string_view nickname) {
    if (Utf8::Decode(nickname).size() > rules.NicknameMaxLength()) return "ERR_EXCEED_LENGTH";
    if (nickname.empty() || rules.IsReservedNickname(nickname)) return "ERR_RESERVEDWORD";
    if (WordMask::HasInvisibleFormat(nickname) || Nicknames::HasControl(nickname)) return "ERR_RESERVEDWORD";
    if (Nicknames::Look(nickname).empty()) return "ERR_RESERVEDWORD";
    return std::nullopt;
}

bool IsTakenByAnother(CommandCall& call, const Account& account, std::string_view nickname) {
    const auto holder = call.backend.Store().FindByNickname(nickname);
    return holder && holder->id != account.id;
}

/// The status word for a nickname that the player may not take, as it stands now: another player's in any case is
/// `taken`, and one that only shows as another player's is a reserved word.
std::optional<std::string_view> NicknameTaken(CommandCall& call, const Account& account, std::string_view nickname,
                                              std::string_view taken) {
    if (const auto refusal = NicknameRefusal(call.backend.GameRules(), nickname)) return refusal;
    if (IsTakenByAnother(call, account, nickname)) return taken;
    if (call.backend.Store().ShowsAsAnothers(nickname, account.id)) return "ERR_RESERVEDWORD";
    return std::nullopt;
}

Reply IsExistNickname(CommandCall& call) {
    const Account account = call.Subject();
    const std::string nickname = call.Text("Nickname");
    return Reply::Word(NicknameTaken(call, account, nickname, "SUCCEED_EXIST").value_or("SUCCEED_NOT_EXIST"));
}

Reply SetUserNickname(CommandCall& call) {
    Account account = call.Subject();
    const std::string nickname = call.Text("Nickname");
    if (const auto word = NicknameTaken(call, account, nickname, "ERR_EXIST_NICKNAME")) return Reply::Word(*word);
    account.nickname = nickname;
    call.backend.Store().Save(account);
    return Reply::Value(nickname);
}

Reply SetUserMainCard(CommandCall& call) {
    Account account = call.Subject();
    const std::string cardNo = call.Text("CardNo");
    const auto inventory = call.backend.Store().Inventory(account.id);
    const auto owned = std::ranges::find(inventory, cardNo, &OwnedCard::cardNo);
    if (owned == inventory.end() || owned->count <= 0) return Reply::Word("ERR_NO_CARD");
    account.mainCardNo = cardNo;
    call.backend.Store().Save(account);
    return Reply::Value(cardNo);
}

Reply GetUserMainCard(CommandCall& call) {
    return Reply::Value(call.Subject().mainCardNo);
}

Reply SetWriteReviewFlag(CommandCall& call) {
    Account account = call.Subject();
    account.writeReviewFlag = 1;
    call.backend.Store().Save(account);
    return Reply::Word("SUCCEED");
}

Reply UserCash(CommandCall& call) {
    return Reply::Value(std::to_string(call.Subject().cash));
}

Reply UserMagicInk(CommandCall& call) {
    return Reply::Value(std::to_string(call.Subject().magicInk));
}

Reply GetSearchableOption(CommandCall& call) {
    return Reply::Document({{"Flag", call.Subject().isSearchable}});
}

Reply SetSearchableOption(CommandCall& call) {
    Account account = call.Subject();
    account.isSearchable = call.Bool("Flag");
    call.backend.Store().Save(account);
    return Reply::Word("SUCCEED");
}

Reply GetPushOption(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Document({{"NotiPush", account.notiPush}, {"NightPush", account.nightPush}});
}

Reply SetPushOption(CommandCall& call) {
    Account account = call.Subject();
    const int value = call.Bool("Value") ? 1 : 0;
    switch (static_cast<EPushType>(call.Int("PushType"))) {
        case EPushType::NotiPush: account.notiPush = value; break;
        case EPushType::NightPush: account.nightPush = value; break;
        default: throw MissingKey("\"PushType\" is neither 1 nor 2");
    }
    call.backend.Store().Save(account);
    return Reply::Word("SUCCEED");
}

Reply SetLanguageType(CommandCall& call) {
    Account account = call.Subject();
    account.languageType = call.Int("LanguageType");
    call.backend.Store().Save(account);
    return Reply::Value(std::to_string(account.languageType));
}

Reply GetTutorialFlag(CommandCall& call) {
    const Account account = call.Subject();
    return Reply::Value(std::to_string(call.Bool("IsSub") ? account.tutorialFlag2 : account.tutorialFlag));
}

/// Any value, as a developer sets it.
Reply SetAnyTutorialFlag(CommandCall& call) {
    Account account = call.Subject();
    const int flag = call.Int("Flag");
    (call.Bool("IsSub") ? account.tutorialFlag2 : account.tutorialFlag) = flag;
    call.backend.Store().Save(account);
    return Reply::Value(std::to_string(flag));
}

/// The progress only grows: what the tutorial gives once, such as its free trophy openings, follows from it, so a
/// player does not step back into a guide. The answer is the value that the backend keeps.
Reply SetTutorialFlag(CommandCall& call) {
    Account account = call.Subject();
    if (!call.Bool("IsSub") && call.Int("Flag") < account.tutorialFlag) {
        Log::Warning("Backend : {0} asked to take its tutorial back from {1} to {2}", account.id, account.tutorialFlag,
                     call.Int("Flag"));
        return Reply::Value(std::to_string(account.tutorialFlag));
    }
    return SetAnyTutorialFlag(call);
}

const Commands kCommands = {
    {"RequestIsExistNickname", Access::Self, IsExistNickname},
    {"RequestSetUserNickname", Access::Self, SetUserNickname},
    {"RequestSetUserMainCard", Access::Self, SetUserMainCard},
    {"RequestGetUserMainCard", Access::AnyPlayer, GetUserMainCard},
    {"RequestSetWriteReviewFlag", Access::Self, SetWriteReviewFlag},
    {"RequestUserCash", Access::Self, UserCash},
    {"RequestUserMagicInk", Access::Self, UserMagicInk},
    {"RequestGetSearchableOption", Access::Self, GetSearchableOption},
    {"RequestSetSearchableOption", Access::Self, SetSearchableOption},
    {"RequestGetPushOption", Access::Self, GetPushOption},
    {"RequestSetPushOption", Access::Self, SetPushOption},
    {"RequestSetLanguageType", Access::Self, SetLanguageType},
    {"RequestGetTutorialFlag", Access::Self, GetTutorialFlag},
    {"RequestSetTutorialFlag", Access::Self, SetTutorialFlag},
    {"Dev/SetTutorialFlag", Access::Developer, SetAnyTutorialFlag},
};

}  // namespace
}  // namespace duelgate::devserver
