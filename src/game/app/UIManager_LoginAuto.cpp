// The automatic login: the stored account if the backend still knows it, else a new guest; then the terms. A device
// whose stored sign-in was lost asks the player first, as a new guest would leave the old account out of reach.
#include <memory>
#include <optional>
#include <utility>

#include "game/app/GPGSManager.h"
#include "game/app/ServerCheckPopUpUI.h"
#include "game/app/TermsAndConditionsPopUpUI.h"
#include "game/app/UIManager_Login.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "platform/log/Log.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/PerRun.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Profile.h"
#include "platform/text/Format.h"

namespace duelgate {
namespace {

using State = ETermsAndConditionApplyState;

constexpr float kRetrySeconds = 1;
constexpr float kTermsPauseSeconds = 0.5f;
constexpr int kTermsStoresUntilGivingUp = 10;
/// Set while the sign-in that this device kept is lost and no account has signed in since.
constexpr std::string_view kLostSignInKey = "LostSignIn";

PerRun<bool> isLossNoted;

std::string StoredId() {
    return Crypto::Decrypt2(Preferences::GetText("UserID"));
}

Ref<NodeJSRestfulManager> Backend() {
    return NetworkManager::Instance()->CommonRequester();
}

Ref<SocketIOManager_Login> Channel() {
    return NetworkManager::Instance()->LoginRequester();
}

std::string DayText(const DateTime& date) {
    return Format("{0}-{1}-{2}", date.Year(), date.Month(), date.Day());
}

void StoreAgreement() {
    Preferences::SetInt("TermsAndConditionsState", 1);
    Preferences::Save();
}

}  // namespace

std::string UIManager_Login::BanNoticeText() const {
    return Format("{0}\n\r({1}~{2})\n\r{3}", UIText("00375"), DayText(bannedStartDate), DayText(bannedEndDate),
                  UIText("00244"));
}

/// Yes signs a new guest in, no quits. `shown` stays false when the pop-up was busy, and becomes true once yes was
/// pressed.
Routine UIManager_Login::ShowBanNotice(std::shared_ptr<bool> shown) {
    if (msgPopUpUI->IsOpen()) co_return;
    auto answered = std::make_shared<bool>(false);
    // Set before it opens, as for every pop-up: opened first, it would take the back key, which closes it without an
    // answer and leaves the login waiting for good; and its own closing after either button would be wired away.
    msgPopUpUI->SetOptions(false, false);
    msgPopUpUI->SetLabels(UIText("00020"), BanNoticeText(), UIText("00050"), UIText("00283"));
    msgPopUpUI->SetActions(WhileAlive(this,
                                      [this, answered] {
                                          validAccount = false;
                                          *answered = true;
                                      }),
                           [] { FrameLoop::Quit(); });
    msgPopUpUI->Open();
    co_await Until([answered] { return *answered; });
    *shown = true;
}

/// Yes signs a new guest in; no leaves the player to the screen's sign-in buttons.
Routine UIManager_Login::AskHowToGetBackIn() {
    co_await Until([this] { return !msgPopUpUI->IsOpen(); });
    Log::Info("{0} : the stored sign-in was lost; the player is asked how to get back in", Name());
    auto choice = std::make_shared<std::optional<bool>>();
    msgPopUpUI->SetOptions(false, false);
    // Signing in is the main answer: a new guest is a new account, and leaves the old one behind.
    msgPopUpUI->SetLabels(UIText("00020"), UIText("00760"), UIText("00762"), UIText("00761"));
    msgPopUpUI->SetActions([choice] { *choice = false; }, [choice] { *choice = true; });
    msgPopUpUI->Open();
    co_await Until([choice] { return choice->has_value(); });
    Log::Info("{0} : the stored sign-in was lost, and the player {1}", Name(),
              **choice ? "starts a new guest" : "signs in by hand");
    if (**choice) Channel()->RequestSignInToGuest();
}

Routine UIManager_Login::ReadyToLogin() {
    GPGSManager::CreateInstance()->Initialize();
    const auto options = GameOptionManager::Instance();
    if (options && options->useDeveloperLogin) {
        if (TreskelmoLoginBtnGobj) TreskelmoLoginBtnGobj->SetActive(true);
        co_return;
    }

    std::string ID = StoredId();
    // Once in a run: a later login scene may already have signed an account in.
    if (!std::exchange(*isLossNoted, true)) {
        // An account bound to the lost device id cannot sign in from the new one.
        if (Profile::LostItsDeviceId() && !ID.empty()) {
            RemovePlayerPrefs();
            ID.clear();
        }
        if (Preferences::WereLost() || Profile::LostItsDeviceId()) {
            Preferences::SetInt(kLostSignInKey, 1);
            Profile::ForgetLosses();
        }
    }
    validAccount = false;
    validTerms = false;
    SucceedJoin = false;
    SucceedSocialLogin = false;

    if (!ID.empty()) {
        // The backend client asks again after an answer that it cannot use, and gives up with the connection-failure
        // notice, which ends the start.
        isValidRequesting = false;
        Backend()->RequestGetValidUser(ID);
        co_await Until([this] { return isValidRequesting; });
        if (bannedAccount) {
            RemovePlayerPrefs();
            co_await ShowBanNotice(std::make_shared<bool>(false));
        } else if (validAccount) {
            SucceedJoin = true;
        } else {
            RemovePlayerPrefs();
        }
    }

    for (;;) {
        // A new guest, unless the stored account stands.
        tempEmail.clear();
        if (!validAccount) {
            SucceedJoin = false;
            if (Preferences::Has(kLostSignInKey)) {
                co_await AskHowToGetBackIn();
            } else {
                Channel()->RequestSignInToGuest();
            }
        }
        co_await Until([this] { return SucceedJoin; });
        Preferences::Delete(kLostSignInKey);
        Profile::NoteSignIn();
        validAccount = true;
        ID = StoredId();

        if (validTerms) {
            isValidRequesting = true;
            Channel()->RequestLogInToGUID(ID);
            co_return;
        }

        co_await WaitApplyTermsAndCondition(ID);
        for (;;) {
            bool decided = false;
            switch (successUpdateApplyState) {
                case State::APPLIED:
                    isValidRequesting = true;
                    Channel()->RequestLogInToGUID(ID);
                    co_return;
                case State::BANNED_ACCOUNT: {
                    RemovePlayerPrefs();
                    auto shown = std::make_shared<bool>(false);
                    co_await ShowBanNotice(shown);
                    decided = *shown;
                    break;
                }
                case State::NO_ACCOUNT:
                    RemovePlayerPrefs();
                    validAccount = false;
                    decided = true;
                    break;
                default: decided = !validAccount; break;
            }
            if (decided) break;
            co_await NextFrame();
        }
    }
}

Routine UIManager_Login::WaitApplyTermsAndCondition(std::string ID) {
    for (;;) {
        termsAndConditionApplyState = State::NONE;
        Backend()->RequestGetTermsAndConditionsState(ID);
        co_await While([this] { return termsAndConditionApplyState == State::NONE; });

        State state = termsAndConditionApplyState;
        // Only players in Korea are asked; everyone else counts as agreed.
        if (DeviceCountry() != "KR" && (state == State::APPLIED || state == State::NOT_APPLIED)) state = State::APPLIED;

        switch (state) {
            case State::APPLIED:
                successUpdateApplyState = State::APPLIED;
                StoreAgreement();
                validTerms = true;
                co_return;
            case State::SERVER_ERROR:
                successUpdateApplyState = State::SERVER_ERROR;
                co_await Seconds(kRetrySeconds);
                continue;
            case State::NO_ACCOUNT:
            case State::BANNED_ACCOUNT: successUpdateApplyState = state; co_return;
            default: break;
        }
        break;  // Not agreed yet.
    }

    co_await Seconds(kTermsPauseSeconds);
    const Ref<TermsAndConditionsPopUpUI> popUp =
        AccessUIObject("TermsAndConditionsPopUp").As<TermsAndConditionsPopUpUI>();
    popUp->Open();
    co_await Until([popUp] { return !popUp || popUp->IsApplied; });

    for (int failures = 0;;) {
        successUpdateApplyState = State::NONE;
        Backend()->RequestSetTermsAndConditionsState(ID);
        co_await While([this] { return successUpdateApplyState == State::NONE; });
        if (successUpdateApplyState == State::APPLIED) {
            co_await Seconds(kTermsPauseSeconds);
            StoreAgreement();
            validTerms = true;
            co_return;
        }
        if (successUpdateApplyState != State::SERVER_ERROR) continue;
        if (++failures >= kTermsStoresUntilGivingUp) {
            OpenConnectionFailed();
            co_await Until([] { return false; });
        }
        co_await Seconds(kRetrySeconds);
    }
}

}  // namespace duelgate
