#include "game/ui/framework/LobbyMessageUI.h"

#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/SizeFitter.h"

namespace duelgate {
namespace {

/// What the toast is higher than its text, in canvas units.
constexpr float kPadding = 120;
/// How far a toast drops to clear the matchmaking banner at the top of the lobby, in canvas units.
constexpr float kBelowBannerDrop = 260;

}  // namespace

REGISTER_COMPONENT(LobbyMessageUI);

void LobbyMessageUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("msgSizeFitter", msgSizeFitter);
    fields.Required("message", message);
}

void LobbyMessageUI::SetMessageText(std::string msg) {
    message->SetText(std::move(msg));
}

void LobbyMessageUI::Open(float seconds) {
    duration = timer = seconds;
    PlaceClearOfBanner();
    UIBase::Open();
    MoveToFront();
    if (!msgSizeFitter) return;
    msgSizeFitter->Fit();
    GetRect()->SetHeight(message->GetRect()->Height() + kPadding);
}

void LobbyMessageUI::OnFrame() {
    MoveToFront();
    if (timer > 0) {
        timer -= Clock::Delta();
    } else {
        Close();
    }
}

void LobbyMessageUI::PlaceClearOfBanner() {
    const Ref<UiRect> rect = GetRect();
    if (!placeInTemplate) placeInTemplate = rect->AnchoredPosition();
    Vec2 place = *placeInTemplate;
    if (MainLobbyLayeredUIHelper::IsMatchingMessageOpen()) place.y -= kBelowBannerDrop;
    rect->SetAnchoredPosition(place);
}

void LobbyMessageUI::MoveToFront() {
    if (GetObject()->Parent()) GetObject()->MoveToLast();
}

}  // namespace duelgate
