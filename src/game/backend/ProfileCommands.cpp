/*
 * Sends the requests that read or change a player's profile and settings, and applies what comes
 * back. Each request is a constant BackendCommand, which holds the path, the keys and, except for
 * the tutorial flags, the reply handler; a short public method passes Send the values in the order
 * of those keys. A handler writes its result to UserInfo or GameOptionManager, or hands it to a
 * pop-up or a chat row looked up by name in the registry. What a handler needs from the caller
 * must be registered or stored before Send; the rest it reads back from the request by key.
 */
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/GameOptionManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/popups/EditUserNicknamePopUpUI.h"

namespace duelgate {
namespace {

/// A push option as the backend numbers it.
enum class EPushType { NotiPush = 1, NightPush = 2 };

// Text number of the message for ERR_RESERVEDWORD, shared by the check of a nickname and the
// change of it.
constexpr const char* kReservedWordText = "00293";
// Must stay equal to the name under which the pop-up is registered, or TellNicknamePopUp finds
// nothing to tell.
constexpr const char* kNicknamePopUp = "EditUserNicknamePopUpUI";

using Action = NodeJSRestfulManager::Action;

// The nickname.

void TellNicknamePopUp(bool isFree) {
    // The first test is for no entry under this name, the second for an entry whose Ref is empty;
    // the call below goes through both.
    const auto popUp = FindRegistered<Ref<EditUserNicknamePopUpUI>>(kNicknamePopUp);
    if (!popUp || !*popUp) return Log::Info("ExistNickname, Popup not found.");
    (*popUp)->CheckOverlapResult(isFree);
}

// A success word does not mean that the name is free: SUCCEED_EXIST says that it is taken and
// becomes false, SUCCEED_NOT_EXIST becomes true. A reserved word shows a message and tells the
// pop-up nothing; other words are passed over.
void OnIsExistNickname(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_RESERVEDWORD")) return ForwardCanvasHelper::ShowMessageByTextNo(kReservedWordText);
    if (reply.Is("SUCCEED_EXIST")) return TellNicknamePopUp(false);
    if (reply.Is("SUCCEED_NOT_EXIST")) return TellNicknamePopUp(true);
}

// The strings in keys are the names by which a handler reads a value back from reply.request. The
// designated initialisers must keep the order in which BackendCommand declares its members, or the
// code does not compile.
const BackendCommand kIsExistNickname{.path = "RequestIsExistNickname",
                                      .keys = {"ID", "Nickname"},
                                      .endsOn = EEndWords::None,
                                      .notesEveryReply = true,
                                      .onReply = OnIsExistNickname};

// The error words are tested before the text is deciphered as a nickname. ERR_EXIST_NICKNAME gives
// the pop-up the same answer as a taken name in OnIsExistNickname, because a name that was free at
// the check may be gone by the time of the change.
void OnSetUserNickname(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("ERR_EXCEED_LENGTH")) return;
    if (reply.Is("ERR_RESERVEDWORD")) return ForwardCanvasHelper::ShowMessageByTextNo(kReservedWordText);
    if (reply.Is("ERR_EXIST_NICKNAME")) return TellNicknamePopUp(false);
    // The pop-up asks for the player's record next, which brings the new nickname.
    if (const std::string nickname = reply.Deciphered(); !nickname.empty()) Log::Info("New nickname : {0}", nickname);
}

const BackendCommand kSetUserNickname{.path = "RequestSetUserNickname",
                                      .keys = {"ID", "Nickname"},
                                      .notesEveryReply = true,
                                      .onReply = OnSetUserNickname};

// The main card.

void OnSetUserMainCard(NodeJSRestfulManager&, const BackendReply& reply) {
    // ERR_NO_CARD leaves the main card as it was, and so does a text that deciphers to nothing.
    if (reply.Is("ERR_NO_CARD")) return;
    // The card number is the one in the reply, not the one that was asked for, so UserInfo follows
    // the backend.
    if (std::string cardNo = reply.Deciphered(); !cardNo.empty()) UserInfo::Instance().SetMainCardNo(std::move(cardNo));
}

const BackendCommand kSetUserMainCard{
    .path = "RequestSetUserMainCard", .keys = {"ID", "CardNo"}, .onReply = OnSetUserMainCard};

// One request serves two places. For the player's own id the card goes to UserInfo; for another id
// it goes to the chat row found in the registry, and is dropped when there is none.
void OnGetUserMainCard(NodeJSRestfulManager&, const BackendReply& reply) {
    std::string cardNo = reply.Deciphered();
    if (cardNo.empty()) return;
    // The id that was asked about, which a later request of the same kind cannot replace as it would in the registry.
    if (reply.request.Get<std::string>("ID") == UserInfo::Instance().Id) {
        UserInfo::Instance().SetMainCardNo(std::move(cardNo));
    } else if (const auto row = FindRegistered<Ref<CommunityUI_ChatGroupItem_New>>("CommunityUI_ChatGroupItem_New");
               row && *row) {
        (*row)->SetMainNo(std::move(cardNo));
    }
}

const BackendCommand kGetUserMainCard{.path = "RequestGetUserMainCard",
                                      .keys = {"ID"},
                                      .endsOn = EEndWords::GenericAndMismatch,
                                      .onReply = OnGetUserMainCard};

// ECounting::AsCallerSays goes together with the third argument of Send, where the request method
// passes on its caller's choice.
const BackendCommand kSetWriteReviewFlag{.path = "RequestSetWriteReviewFlag",
                                         .keys = {"ID"},
                                         .counting = ECounting::AsCallerSays,
                                         .endsOn = EEndWords::None,
                                         .onReply = OnlyNote};

// The balances. A caller's action runs once the new one is set.

void OnUserCash(NodeJSRestfulManager&, const BackendReply& reply) {
    // A text that is no int leaves the balance as it was and the caller's action unrun, so that
    // action must not be relied on to mark the end of the request.
    const std::optional<int> cash = TryParse<int>(reply.Deciphered());
    if (!cash) return;
    UserInfo::Instance().SetCash(*cash);
    // Runs after SetCash, so the action can read the new balance from UserInfo. The name and the
    // type must match what RequestUserCash registers.
    if (const auto callback = FindRegistered<Action>("UserCashCallback"); callback && *callback) (*callback)();
}

const BackendCommand kUserCash{.path = "RequestUserCash",
                               .keys = {"ID"},
                               .counting = ECounting::AsCallerSays,
                               .endsOn = EEndWords::GenericAndMismatch,
                               .onReply = OnUserCash};

void OnUserMagicInk(NodeJSRestfulManager&, const BackendReply& reply) {
    // Kept in a variable for the error message below. The balance goes by two names: what replies
    // call gold is stored with SetMagicInk.
    const std::string text = reply.Deciphered();
    const std::optional<int> gold = TryParse<int>(text);
    if (!gold) return Log::Error("RequestUserMagicInk : response({0}) can't parse to Int", text);
    UserInfo::Instance().SetMagicInk(*gold);
    // The name differs from that of the cash action, so both balances can be asked for at once
    // without one action taking the other's place.
    if (const auto callback = FindRegistered<Action>("UserGoldCallback"); callback && *callback) (*callback)();
}

const BackendCommand kUserMagicInk{
    .path = "RequestUserMagicInk", .keys = {"ID"}, .endsOn = EEndWords::GenericAndMismatch, .onReply = OnUserMagicInk};

// The options that the backend keeps. A change is made here only once the backend has made it.

void OnGetSearchableOption(NodeJSRestfulManager&, const BackendReply& reply) {
    // Without a document the present setting stays. A document without Flag counts as unreadable
    // through Need, instead of passing for false.
    const std::optional<Json> option = reply.Document();
    if (option) UserInfo::Instance().isSearchable = reply.Need<bool>(*option, "Flag");
}

const BackendCommand kGetSearchableOption{.path = "RequestGetSearchableOption",
                                          .keys = {"ID"},
                                          .counting = ECounting::AsCallerSays,
                                          .onReply = OnGetSearchableOption};

void OnSetSearchableOption(NodeJSRestfulManager&, const BackendReply& reply) {
    // The reply is only a word, so the new value is read back from the request, as the bool that
    // RequestSetSearchableOption put there.
    if (reply.Is("SUCCEED")) UserInfo::Instance().isSearchable = reply.request.Get<bool>("Flag");
}

const BackendCommand kSetSearchableOption{.path = "RequestSetSearchableOption",
                                          .keys = {"ID", "Flag"},
                                          .endsOn = EEndWords::None,
                                          .notesEveryReply = true,
                                          .onReply = OnSetSearchableOption};

void OnGetPushOption(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::optional<Json> option = reply.Document();
    if (!option) return;
    // Both values are read before either is set, so a document that lacks one of the keys changes
    // neither option.
    const auto notices = reply.Need<int>(*option, "NotiPush");
    const auto nightNotices = reply.Need<int>(*option, "NightPush");
    if (const Ref<GameOptionManager> options = GameOptionManager::Instance()) {
        options->SetNoticePush(notices);
        options->SetNightPush(nightNotices);
    }
}

const BackendCommand kGetPushOption{
    .path = "RequestGetPushOption", .keys = {"ID"}, .counting = ECounting::AsCallerSays, .onReply = OnGetPushOption};

void OnSetPushOption(NodeJSRestfulManager&, const BackendReply& reply) {
    const Ref<GameOptionManager> options = GameOptionManager::Instance();
    if (!reply.Is("SUCCEED") || !options) return;
    // The request carries a plain int, so the cast can give a value that EPushType does not name.
    // For example, PushType 2 with Value true sets the night push, 1 sets the notices, and 3
    // reaches the last branch and sets nothing.
    const auto type = static_cast<EPushType>(reply.request.Get<int>("PushType"));
    const bool value = reply.request.Get<bool>("Value");
    if (type == EPushType::NightPush) {
        options->SetNightPush(value);
    } else if (type == EPushType::NotiPush) {
        options->SetNoticePush(value);
    } else {
        // Leaving here keeps the log line below to values that were really set.
        return;
    }
    Log::Info("Value = {0}", value);
}

const BackendCommand kSetPushOption{.path = "RequestSetPushOption",
                                    .keys = {"ID", "PushType", "Value"},
                                    .counting = ECounting::AsCallerSays,
                                    .endsOn = EEndWords::None,
                                    .notesEveryReply = true,
                                    .onReply = OnSetPushOption};

// The number in the reply is only logged, shown as an ELanguageType; no language setting is
// changed here.
void OnSetLanguageType(NodeJSRestfulManager&, const BackendReply& reply) {
    const std::string text = reply.Deciphered();
    if (text.empty()) return;
    if (const std::optional<int> language = TryParse<int>(text)) {
        Log::Info("{0} : {1}", reply.command, static_cast<ELanguageType>(*language));
    } else {
        Log::Error("{0} : response({1}) can't parse to Int", reply.command, text);
    }
}

const BackendCommand kSetLanguageType{.path = "RequestSetLanguageType",
                                      .keys = {"ID", "LanguageType"},
                                      .counting = ECounting::AsCallerSays,
                                      .onReply = OnSetLanguageType};

// The tutorial flags, whose replies go to their callers.

const BackendCommand kGetTutorialFlag{
    .path = "RequestGetTutorialFlag", .keys = {"ID", "IsSub"}, .counting = ECounting::AsCallerSays};
const BackendCommand kSetTutorialFlag{
    .path = "RequestSetTutorialFlag", .keys = {"ID", "Flag", "IsSub"}, .counting = ECounting::AsCallerSays};

}  // namespace

void NodeJSRestfulManager::RequestIsExistNickname(const std::string& ID, const std::string& Nickname) {
    Send(kIsExistNickname, {ID, Nickname});
}

void NodeJSRestfulManager::RequestSetUserNickname(const std::string& ID, const std::string& Nickname) {
    Send(kSetUserNickname, {ID, Nickname});
}

void NodeJSRestfulManager::RequestSetUserMainCard(const std::string& ID, const std::string& CardNo) {
    Send(kSetUserMainCard, {ID, CardNo});
}

void NodeJSRestfulManager::RequestGetUserMainCard(const std::string& ID) {
    if (const Ref<NetworkManager> hub = networkManager()) hub->AddObjForRequestProcessing("RequestGetUserMainCard", ID);
    Send(kGetUserMainCard, {ID});
}

void NodeJSRestfulManager::RequestSetWriteReviewFlag(const std::string& ID, bool isCount) {
    Send(kSetWriteReviewFlag, {ID}, isCount);
}

void NodeJSRestfulManager::RequestUserCash(const std::string& ID, bool useUfx, bool isCount, Action callback) {
    // The action and the flag are put in place before Send, because OnUserCash gets only the
    // reply: it finds the action by name, and the flag waits in UserInfo. Without a hub the action
    // is not registered, but the request still goes to Send.
    const Ref<NetworkManager> hub = networkManager();
    if (callback && hub) hub->AddObjForRequestProcessing("UserCashCallback", std::move(callback));
    UserInfo::Instance().UseCashUfx = useUfx;
    Send(kUserCash, {ID}, isCount);
}

void NodeJSRestfulManager::RequestUserMagicInk(const std::string& ID, bool useUfx, bool /*isCount*/, Action callback) {
    const Ref<NetworkManager> hub = networkManager();
    if (callback && hub) hub->AddObjForRequestProcessing("UserGoldCallback", std::move(callback));
    UserInfo::Instance().UseGoldUfx = useUfx;
    Send(kUserMagicInk, {ID});
}

void NodeJSRestfulManager::RequestGetSearchableOption(const std::string& ID, bool flag) {
    Send(kGetSearchableOption, {ID}, flag);
}

void NodeJSRestfulManager::RequestSetSearchableOption(const std::string& ID, bool Flag) {
    Send(kSetSearchableOption, {ID, Flag});
}

void NodeJSRestfulManager::RequestGetPushOption(const std::string& ID, bool flag) {
    Send(kGetPushOption, {ID}, flag);
}

// PushType takes the numbers of EPushType, 1 or 2. PushType and Value must go in as int and bool,
// since OnSetPushOption reads them back as these types.
void NodeJSRestfulManager::RequestSetPushOption(const std::string& ID, int PushType, bool Value, bool isCount) {
    Send(kSetPushOption, {ID, PushType, Value}, isCount);
}

void NodeJSRestfulManager::RequestSetLanguageType(const std::string& ID, int LanguageType, bool isCount) {
    Send(kSetLanguageType, {ID, LanguageType}, isCount);
}

void NodeJSRestfulManager::RequestGetTutorialFlag(const std::string& ID, TextCallback callback, bool IsSub,
                                                  bool isCount) {
    // Unlike the actions for the balances, this callback goes to Send along with its own request
    // and not into the registry, so no shared name ties two requests together. It is moved from
    // and must not be used after this line.
    Send(kGetTutorialFlag, {ID, IsSub}, isCount, std::move(callback));
}

void NodeJSRestfulManager::RequestSetTutorialFlag(const std::string& ID, int Flag, TextCallback callback, bool IsSub,
                                                  bool isCount) {
    Send(kSetTutorialFlag, {ID, Flag, IsSub}, isCount, std::move(callback));
}

}  // namespace duelgate
