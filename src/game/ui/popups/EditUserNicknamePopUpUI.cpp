/*
 * Makes a player pick a nickname in two steps, check and registration. An edit passes through
 * OnEdited, which cuts the text to width, shows a hint or a complaint and takes back any earlier
 * approval. CheckNickname queues a request whose answer arrives in CheckOverlapResult, the one
 * place that enables the OK button. RegistUserNickNameAndClose then queues the registration and a
 * reload of the user's record, and closes the overlay if that record holds a nickname.
 * overlapResult carries the approval between these methods.
 */
#include "game/ui/popups/EditUserNicknamePopUpUI.h"

#include "game/app/EventTrackingHelper.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/MainLobbyUI_HomeUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate {
namespace {

constexpr std::string_view kNicknamePattern =
    "[a-zA-Z\\u3131-\\u314E\\uAC00-\\uD7A30-9][a-zA-Z\\u3131-\\u314E\\uAC00-\\uD7A30-9\\s]{0,14}"
    "[a-zA-Z\\u3131-\\u314E\\uAC00-\\uD7A30-9]";
constexpr std::string_view kHangulPattern = "[\\u3131-\\u314E\\uAC00-\\uD7A3]";
constexpr std::string_view kHintLine = "<color=#FFFFFF>{0}</color>";
constexpr std::string_view kRedLine = "<color=#FD8271FF>{0}</color>";
constexpr std::string_view kGreenLine = "<color=#56FF57FF>{0}</color>";
constexpr std::string_view kRegistryName = "EditUserNicknamePopUpUI";
// Counted in characters, not in width: one Hangul syllable is 2 wide but still too short.
constexpr size_t kMinLength = 2;
constexpr int kMaxWidth = 16;
constexpr int kHangulWidth = 2;

const Regex& nicknameregex() {
    static const Regex regex(kNicknamePattern);
    return regex;
}

const Regex& regex_Korea() {
    static const Regex regex(kHangulPattern);
    return regex;
}

}  // namespace

REGISTER_COMPONENT(EditUserNicknamePopUpUI);

// The pattern has no anchors, so a match may cover only part of the text; comparing the sizes
// refuses that. In " ab" it finds "ab", 2 of 3 bytes, and the name is refused.
bool EditUserNicknamePopUpUI::IsValidNickname(std::string_view text) {
    const auto match = nicknameregex().Match(text);
    return match && match->text.size() == text.size();
}

// Fifteen Latin letters and a syllable make 15 + 2 = 17, so the syllable is dropped and 15 remain;
// eight syllables fill the 16 exactly.
std::string EditUserNicknamePopUpUI::CutToWidth(std::string_view text) {
    std::u32string kept;
    int width = 0;
    for (const char32_t character : Utf8::Decode(text)) {
        const int weight = regex_Korea().IsMatch(Utf8::Encode(character)) ? kHangulWidth : 1;
        if (width + weight > kMaxWidth) break;
        kept += character;
        width += weight;
        if (width == kMaxWidth) break;
    }
    return Utf8::Encode(kept);
}

void EditUserNicknamePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("nicknameField", nicknameField);
    fields.Required("checkResultMsgTxt", checkResultMsgTxt);
    fields.Required("okBtn", okBtn);
    fields.Required("checkOverlapBtn", checkOverlapBtn);
}

void EditUserNicknamePopUpUI::OnWake() {
    PopUpUI::OnWake();
    registReturnAction = false;
    checkOverlapBtn->OnClickEvent.Add(this, &EditUserNicknamePopUpUI::CheckNickname);
    okBtn->OnClickEvent.Add(this, &EditUserNicknamePopUpUI::RegistUserNickNameAndClose);
    nicknameField->onChanged.Add(this, &EditUserNicknamePopUpUI::OnEdited);
}

void EditUserNicknamePopUpUI::Open() {
    PopUpUI::Open();
}

void EditUserNicknamePopUpUI::OnOpenPopUp() {
    overlapResult = false;
    nicknameField->SetText("");
    // Written after SetText, so that the hint wins if clearing the field makes OnEdited show its
    // red line.
    ShowLine("00081", kHintLine);
    SetOkEnabled(false);
}

// A request to close leaves the overlay open; registration gets past this by calling
// PopUpUI::Close itself.
void EditUserNicknamePopUpUI::Close() {
    Log::Info("can't close nicknamePopUp");
}

void EditUserNicknamePopUpUI::ShowLine(std::string_view textNo, std::string_view format) {
    checkResultMsgTxt->SetText(Format(format, UIText(textNo)));
}

void EditUserNicknamePopUpUI::SetOkEnabled(bool isEnabled) {
    okBtn->SetButtonState(isEnabled ? ActivatableButton::EState::Activation : ActivatableButton::EState::Disabled);
}

void EditUserNicknamePopUpUI::OnEdited(const std::string& text) {
    // Setting the cut text below can raise onChanged again; the flag keeps that nested call out.
    if (isCutting) return;
    // Whatever the edit, a name checked before is no longer the one in the field.
    overlapResult = false;
    SetOkEnabled(false);
    if (Utf8::Decode(text).size() < kMinLength) return ShowLine("00299", kRedLine);
    if (const std::string cut = CutToWidth(text); cut != text) {
        isCutting = true;
        nicknameField->SetText(cut);
        isCutting = false;
    }
    // Read from the field again, as the cut may have changed it. While "ab cd" is being typed, "ab
    // " shows the red line for a moment, because a name may not end in a blank.
    if (IsValidNickname(nicknameField->Text())) {
        ShowLine("00081", kHintLine);
    } else {
        ShowLine("00293", kRedLine);
    }
}

void EditUserNicknamePopUpUI::CheckNickname() {
    const std::string nickname = nicknameField->Text();
    if (nickname.empty()) return ForwardCanvasHelper::ShowMessageByTextNo("00087");
    if (NetworkManager::IsRequesting()) {
        return Log::Info("{0} : {1}, NetworkManager is requesting..", "EditUserNicknamePopUpUI", "CheckNickname");
    }
    // OnEdited marks a bad name but leaves the check button usable, so the rule is tested again
    // here.
    if (!IsValidNickname(nickname)) return ForwardCanvasHelper::ShowMessageByTextNo("00293");
    const auto hub = NetworkManager::Instance();
    // The name is captured by value, so edits made after the click do not alter the request.
    hub->EnqueueNA(WhileAlive(this, [this, hub, nickname] {
        OpenRequestWait();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<EditUserNicknamePopUpUI>(this));
        hub->CommonRequester()->RequestIsExistNickname(UserInfo::Instance().Id, nickname);
    }));
    hub->EnqueueNA(WhileAlive(this, [] { CloseRequestWait(); }));
    hub->InvokeNA();
}

void EditUserNicknamePopUpUI::CheckOverlapResult(bool free) {
    overlapResult = free;
    ShowLine(free ? "00277" : "00278", free ? kGreenLine : kRedLine);
    SetOkEnabled(free);
}

void EditUserNicknamePopUpUI::RegistUserNickNameAndClose() {
    if (okBtn->State() == ActivatableButton::EState::Disabled || !overlapResult) {
        return ForwardCanvasHelper::ShowMessageByTextNo("00081");
    }
    if (NetworkManager::IsRequesting()) {
        return Log::Info("{0} : {1}, NetworkManager is requesting..", "EditUserNicknamePopUpUI",
                         "RegistUserNickNameAndClose");
    }
    const std::string nickname = nicknameField->Text();
    if (nickname.empty()) return ForwardCanvasHelper::ShowMessageByTextNo("00087");
    const auto hub = NetworkManager::Instance();
    hub->EnqueueNA(WhileAlive(this, [this, hub, nickname] {
        OpenRequestWait();
        hub->AddObjForRequestProcessing(std::string(kRegistryName), Ref<EditUserNicknamePopUpUI>(this));
        hub->CommonRequester()->RequestSetUserNickname(UserInfo::Instance().Id, nickname);
    }));
    hub->EnqueueNA(
        WhileAlive(this, [hub] { hub->CommonRequester()->RequestUserInfoData(UserInfo::Instance().Id, true); }));
    // Success is read from the reloaded record. Without a nickname in it the player gets a message
    // and the overlay stays open for another try.
    hub->EnqueueNA(WhileAlive(this, [this] {
        CloseRequestWait();
        const auto& record = UserInfo::Instance().GetUserInfoData();
        if (!record || record->Nickname.empty()) {
            return ForwardCanvasHelper::ShowMessageByTextNo("00279");
        }
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        if (lobby && lobby->HomeUI() && lobby->HomeUI()->MainUserInfoUI())
            lobby->HomeUI()->MainUserInfoUI()->UpdateUI();
        EventTrackingHelper::TutorialCompleteTracking();
        if (lobby) lobby->SetTutorialUI();
        PopUpUI::Close();
    }));
    hub->InvokeNA();
}

}  // namespace duelgate
