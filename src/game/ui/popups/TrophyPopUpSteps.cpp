/*
 * Gives the trophy pop-ups their shared way to the lobby's screens and to the backend's clock. The
 * helpers that act on the lobby look it up anew on each call and do nothing, or answer no, when it
 * or the wanted pop-up is absent, so callers need no check of their own.
 */
#include "game/ui/popups/TrophyPopUpSteps.h"

#include "game/core/UITextManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/TrophyData.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/text/Text.h"

namespace duelgate {
namespace {

constexpr float kToastSeconds = 1;

}  // namespace

Ref<UIManager_MainLobby> TrophyLobby() {
    return UIManagerBase::GetManager<UIManager_MainLobby>();
}

void ShowTrophyToast(std::string_view textNo) {
    ForwardCanvasHelper::ShowMessageByTextNo(textNo, kToastSeconds);
}

// Fills the places in turn: "[data1]:[data2]" with 2 and 15 becomes 2:15.
std::string TrophyText(std::string_view textNo, const std::string& first, const std::string& second) {
    std::string text = UIText(textNo);
    text = Text::Replace(text, "[data1]", first);
    return Text::Replace(text, "[data2]", second);
}

bool IsChancePopUpShown() {
    const Ref<UIManager_MainLobby> lobby = TrophyLobby();
    return lobby && lobby->ChanceTrophyPopUpUI() && lobby->ChanceTrophyPopUpUI()->GetObject()->IsActiveInHierarchy();
}

void AskInTrophyLobby(std::string_view titleNo, std::string_view textNo, std::function<void()> onYes) {
    const Ref<UIManager_MainLobby> lobby = TrophyLobby();
    if (!lobby || !lobby->MsgPopUp()) return;
    lobby->MsgPopUp()->SetLabels(UIText(titleNo), UIText(textNo));
    lobby->MsgPopUp()->SetActions(std::move(onYes));
    lobby->MsgPopUp()->Open();
}

// The code is set before the screen opens, so it is there from the start. Without a trophy part
// the screen still opens.
void ShowTrophyReward(const std::string& itemCode) {
    const Ref<UIManager_MainLobby> lobby = TrophyLobby();
    if (!lobby || !lobby->RewardUI()) return;
    if (const auto trophyUI = lobby->RewardUI()->TrophyUI()) trophyUI->SetTrophyData(itemCode);
    lobby->RewardUI()->Open();
}

// Blanks around the text are trimmed because the exact format leaves no room for them. Text in
// another form gives an empty result.
std::optional<DateTime> TrophyClockNow() {
    return DateTime::TryParseExact(Text::Trim(TimeManager::Today()), DateTime::kIsoFormat);
}

}  // namespace duelgate
