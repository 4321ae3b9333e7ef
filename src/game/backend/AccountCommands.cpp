/*
 * Describes the backend's account commands and carries their replies to the login screen, the
 * clock and two pop-ups. A public method hands Send its command with the values in key order, and
 * the command's handler later gets the reply. Handlers look their target up when the reply
 * arrives, so a reply whose screen has gone is dropped. Only the validity check remembers
 * something between replies: its failures in a row, which decide whether it asks again or gives
 * up.
 */
#include "game/app/PinCodePopUps.h"
#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/LocaleManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/ui/profile/SeasonPopUps.h"
#include "platform/device/SystemInfo.h"
#include "platform/loop/PerRun.h"
#include "platform/storage/Profile.h"

namespace duelgate {
namespace {

using enum ETermsAndConditionApplyState;

/// The validity check is asked again after this, until it has failed so often.
constexpr float kValidRetrySeconds = 1;
// Failures 1 to 9 each schedule another request; the tenth opens the notice and schedules none.
constexpr int kValidMaxFailures = 10;

/// The validity answers in a row that a login screen could not use.
struct ValidFailures {
    // The screen the count belongs to. A failure seen by another login screen starts counting from
    // 0 again.
    Ref<UIManager_Login> login;
    int count = 0;
};
PerRun<ValidFailures> validFailures;

// May be null when no login screen exists, so the handlers test it before they write.
Ref<UIManager_Login> Login() {
    return UIManagerBase::GetManager<UIManager_Login>();
}

// Sent with the device token only; the terms request fills its own "DeviceInfo" key with the model
// alone.
std::string DeviceInfo() {
    return Format("{0}:{1}:{2}", SystemInfo::DeviceModel(), SystemInfo::DeviceName(), SystemInfo::DeviceType());
}

// The validity check. Its answer is plain JSON, and one that cannot be used keeps the stored account and sets none of
// the login screen's flags. The retry is here, and only here: it asks again for the screen that waits, and gives up
// with that screen's connection-failure notice, while the screen itself only waits for `isValidRequesting`.

void OnValidUserUnusable(NodeJSRestfulManager& client, const BackendReply& reply);

void OnValidUser(NodeJSRestfulManager& client, const BackendReply& reply) {
    // These are bare status words, not JSON, so they take the retry path before the parse.
    if (reply.IsGeneric()) return OnValidUserUnusable(client, reply);
    const Json answer = Json::Parse(reply.text);
    // All that can throw is read before the login screen is touched. A missing or unknown value
    // therefore leaves its flags alone, and the command's unreadable step counts the failure and
    // asks again.
    const auto account = reply.Need<std::string>(answer, "hasAccount");
    if (account != "BANNED" && account != "UNVALID" && account != "VALID")
        throw FormatError(Format("\"hasAccount\" is \"{0}\"", account));
    const bool isBanned = account == "BANNED";
    // The dates are demanded only for a banned account; for the other two words they stay default
    // values and are not used.
    const DateTime start = isBanned ? reply.Need<DateTime>(answer, "StartDate") : DateTime();
    const DateTime end = isBanned ? reply.Need<DateTime>(answer, "EndDate") : DateTime();
    const auto terms = answer.GetOr<std::string>("Terms", "");

    // Only failures in a row count, so a usable answer clears them even when the screen is gone.
    validFailures->count = 0;
    const Ref<UIManager_Login> login = Login();
    if (!login) return;
    if (isBanned) {
        login->bannedStartDate = start;
        login->bannedEndDate = end;
        login->bannedAccount = true;
    } else {
        login->validAccount = account == "VALID";
    }
    // With "Terms" missing or holding another word, neither line applies and the flag keeps its
    // value.
    if (terms == "UNVALID") login->validTerms = false;
    if (terms == "VALID") login->validTerms = true;
    // Set last, because the screen waits for this flag and may then read the ones above. True here
    // means that the answer has come.
    login->isValidRequesting = true;
}

void OnValidUserUnusable(NodeJSRestfulManager& client, const BackendReply& reply) {
    reply.Note();
    const Ref<UIManager_Login> login = Login();
    if (!login) return;
    if (validFailures->login != login) *validFailures = {login, 0};
    if (++validFailures->count >= kValidMaxFailures) {
        Log::Warning("{0} failed {1} times; the login gives up.", reply.command, validFailures->count);
        if (const auto notice = login->serverCheckPopUpObj) {
            notice->Open();
            notice->SetFailedMessage();
        }
        return;
    }
    // Only the screen that asked hears the next answer: one that a restart put in its place asks by itself.
    const std::string id = reply.request.Get<std::string>("ID");
    // The ID is copied because the reply need not outlive this call, and the client and the screen
    // are tested again when the delay is over.
    client.CallAfter(kValidRetrySeconds, [client = Ref(&client), login, id] {
        if (client && login && Login() == login) client->RequestGetValidUser(id);
    });
}

// No end words are set, since a generic error must reach the handler to be retried. The same
// function serves as the unreadable step, so a reply that throws counts as a failure like any
// other.
const BackendCommand kGetValidUser{.path = "RequestGetValidUser",
                                   .keys = {"ID"},
                                   .counting = ECounting::Uncounted,
                                   .endsOn = EEndWords::None,
                                   .onReply = OnValidUser,
                                   .onUnreadable = OnValidUserUnusable};

// The terms. A reply that cannot be used is a server error, which the login asks again about.

void SetTermsState(ETermsAndConditionApplyState state) {
    // Without a login screen the state is simply dropped.
    if (const Ref<UIManager_Login> login = Login()) login->termsAndConditionApplyState = state;
}

// Sorts the bare status words first; what is left should be an enciphered ban record. A ban can
// thus arrive in two ways: as a word, which sets the state alone, or as a record, which brings its
// dates too.
void OnTermsState(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.IsGeneric()) return SetTermsState(SERVER_ERROR);
    if (reply.Is("ERR_NO_ACCOUNT")) return SetTermsState(NO_ACCOUNT);
    if (reply.Is("ERR_BANNED_ACCOUNT")) return SetTermsState(BANNED_ACCOUNT);
    // Both words mean that the terms must still be accepted. They are compared exactly as spelled
    // here.
    if (reply.IsAnyOf({"SUCCEED_NOT_EXIST", "SUCCED_LOW_VERSION"})) return SetTermsState(NOT_APPLIED);
    if (reply.Is("SUCCEED_EXIST")) return SetTermsState(APPLIED);

    const std::optional<Json> ban = reply.Document();
    // A status word not listed above deciphers to nothing and ends here, while a document that is
    // no object throws and reaches the same state through the unreadable step.
    if (!ban) return SetTermsState(SERVER_ERROR);
    // Both dates are read before either is stored, so a record that lacks one gives a server error
    // and no half-filled ban.
    const auto start = reply.Need<DateTime>(*ban, "StartDate");
    const auto end = reply.Need<DateTime>(*ban, "EndDate");
    const Ref<UIManager_Login> login = Login();
    if (!login) return;
    login->bannedStartDate = start;
    login->bannedEndDate = end;
    // The state follows the dates, so a screen that sees the ban finds them in place.
    login->termsAndConditionApplyState = BANNED_ACCOUNT;
}

void OnTermsStateUnusable(NodeJSRestfulManager&, const BackendReply&) {
    SetTermsState(SERVER_ERROR);
}

// The handler needs the generic words itself, to turn them into a server error that the login can
// see; ending on them would leave the screen without a state.
const BackendCommand kGetTermsState{.path = "RequestGetTermsAndConditionsState",
                                    .keys = {"ID"},
                                    .counting = ECounting::Uncounted,
                                    .endsOn = EEndWords::None,
                                    .notesEveryReply = true,
                                    .onReply = OnTermsState,
                                    .onUnreadable = OnTermsStateUnusable};

// Anything but the one success word, lost replies included, is stored as a server error. Nothing
// here reads a document, so the command has no unreadable step.
void OnTermsAccepted(NodeJSRestfulManager&, const BackendReply& reply) {
    if (const Ref<UIManager_Login> login = Login())
        login->successUpdateApplyState = reply.Is("SUCCEED") ? APPLIED : SERVER_ERROR;
}

const BackendCommand kSetTermsState{.path = "RequestSetTermsAndConditionsState",
                                    .keys = {"DeviceID", "DeviceInfo", "OS", "ID"},
                                    .counting = ECounting::Uncounted,
                                    .endsOn = EEndWords::None,
                                    .notesEveryReply = true,
                                    .onReply = OnTermsAccepted};

const BackendCommand kUpdateDeviceToken{.path = "UpdateDeviceToken",
                                        .keys = {"ID", "DeviceToken", "DeviceInfo", "OS", "Region"},
                                        .counting = ECounting::Uncounted,
                                        .endsOn = EEndWords::None,
                                        .onReply = OnlyNote};

// The clock, the account-transfer PIN and the season ranking.

void OnCurTime(NodeJSRestfulManager&, const BackendReply& reply) {
    // A status word deciphers to nothing, so an error that gets this far leaves the clock as it
    // was.
    const std::string now = reply.Deciphered();
    if (now.empty()) return;
    Log::Info("{0} : {1}", reply.command, now);
    if (const Ref<TimeManager> clock = TimeManager::Instance()) clock->SetServerTime(now);
}

const BackendCommand kCurTime{.path = "RequestCurTime_UTC",
                              .keys = {"ID"},
                              .counting = ECounting::AsCallerSays,
                              .endsOn = EEndWords::GenericAndMismatch,
                              .onReply = OnCurTime};

// A bare "SUCCEED" carries no PIN, so it can be logged and changes nothing in the pop-up.
void OnGenerateCode(NodeJSRestfulManager&, const BackendReply& reply) {
    if (reply.Is("SUCCEED")) return reply.Note();
    // The PIN gives the account away, so it stays out of the log.
    const std::string pin = reply.Deciphered();
    if (pin.empty()) return;
    // The look-up is empty if the hub is missing or the entry has another type; the second test
    // below catches an entry whose pop-up is null.
    const auto popUp = FindRegistered<Ref<RequestPinCodePopupUI>>("RequestPinCodePopupUI");
    if (!popUp || !*popUp) return Log::Info("{0}, the pop-up is gone.", reply.command);
    (*popUp)->SetData(pin);
    (*popUp)->RequestPinCodeResult(true);
}

const BackendCommand kGenerateCode{.path = "RequestGenerateCode",
                                   .keys = {"ID"},
                                   .counting = ECounting::AsCallerSays,
                                   .endsOn = EEndWords::GenericAndMismatch,
                                   .onReply = OnGenerateCode};

void OnUserRanking(NodeJSRestfulManager&, const BackendReply& reply) {
    // The command sets no end words, so these two are sorted out here.
    if (reply.IsAnyOf({"ERR_DB", "ERR_MISMATCH_KEY"})) return reply.Note();
    const std::optional<int> ranking = TryParse<int>(reply.Deciphered());
    // Any other status word deciphers to nothing, gives no number, and leaves the pop-up
    // untouched.
    if (!ranking) return;
    const auto popUp = FindRegistered<Ref<SeasonRewardPopupUI>>("SeasonRewardPopupUI");
    if (!popUp || !*popUp) return;
    (*popUp)->SetData(*ranking);
    (*popUp)->RequestCurrentUserRankResult(true);
}

const BackendCommand kGetUserRanking{.path = "RequestGetUserRanking",
                                     .keys = {"ID"},
                                     .counting = ECounting::AsCallerSays,
                                     .endsOn = EEndWords::None,
                                     .onReply = OnUserRanking};

// Offered, and sent by no screen.

const BackendCommand kInitDirecting{.path = "RequestInitDirecting",
                                    .keys = {"ID"},
                                    .counting = ECounting::AsCallerSays,
                                    .endsOn = EEndWords::None,
                                    .onReply = OnlyNote};
const BackendCommand kInitUserQuest{.path = "RequestInitUserQuest",
                                    .keys = {"ID"},
                                    .counting = ECounting::AsCallerSays,
                                    .endsOn = EEndWords::None,
                                    .onReply = OnlyNote};
const BackendCommand kGetUserID{.path = "RequestGetUserID",
                                .keys = {"Nickname"},
                                .counting = ECounting::AsCallerSays,
                                .endsOn = EEndWords::None,
                                .onReply = OnlyNote};
const BackendCommand kSetUserAddTime{.path = "RequestSetUserAddTime",
                                     .keys = {"ID", "AddSecond"},
                                     .counting = ECounting::AsCallerSays,
                                     .endsOn = EEndWords::None,
                                     .onReply = OnlyNote};

}  // namespace

void NodeJSRestfulManager::RequestGetValidUser(const std::string& ID) {
    Send(kGetValidUser, {ID});
}

void NodeJSRestfulManager::RequestGetTermsAndConditionsState(const std::string& ID) {
    Send(kGetTermsState, {ID});
}

void NodeJSRestfulManager::RequestSetTermsAndConditionsState(const std::string& ID) {
    // The values must stand in the order of the command's keys: device, model, system, account.
    Send(kSetTermsState, {Profile::DeviceId(), SystemInfo::DeviceModel(), SystemInfo::OperatingSystem(), ID});
}

void NodeJSRestfulManager::UpdateDeviceToken(const std::string& ID, const std::string& DeviceToken) {
    const Ref<LocaleManager> locale = LocaleManager::Instance();
    // Without a locale manager the region goes out as an empty string.
    Send(kUpdateDeviceToken,
         {ID, DeviceToken, DeviceInfo(), SystemInfo::OperatingSystem(), locale ? locale->GetLocale() : ""});
}

// The count choice passed on here takes effect because the command is marked AsCallerSays; the
// methods below work the same way.
void NodeJSRestfulManager::RequestCurTime_UTC(const std::string& ID, bool isCount) {
    Send(kCurTime, {ID}, isCount);
}

void NodeJSRestfulManager::RequestGenerateCode(const std::string& ID, bool isCount) {
    Send(kGenerateCode, {ID}, isCount);
}

void NodeJSRestfulManager::RequestGetUserRanking(const std::string& ID, bool isCount) {
    Send(kGetUserRanking, {ID}, isCount);
}

void NodeJSRestfulManager::RequestInitDirecting(const std::string& ID, bool isCount) {
    Send(kInitDirecting, {ID}, isCount);
}

void NodeJSRestfulManager::RequestInitUserQuest(const std::string& ID, bool isCount) {
    Send(kInitUserQuest, {ID}, isCount);
}

void NodeJSRestfulManager::RequestGetUserID(const std::string& Nickname, bool isCount) {
    Send(kGetUserID, {Nickname}, isCount);
}

void NodeJSRestfulManager::RequestSetUserAddTime(const std::string& ID, int AddSecond, bool isCount) {
    Send(kSetUserAddTime, {ID, AddSecond}, isCount);
}

}  // namespace duelgate
