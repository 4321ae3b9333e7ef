/*
 * Runs the confirmation panel that stands between the player and giving up a match. Waking fills
 * the captions, one click opens the panel, and either of the other two closes it, the deciding one
 * after asking the own player object to surrender.
 */
#include "game/ui/match/InGameUI_GameMenu.h"

#include "game/core/UITextManager.h"
#include "game/match/GameManagerBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(InGameUI_GameMenu);

void InGameUI_GameMenu::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("surrenderPanelTitle", surrenderPanelTitle);
    fields.Optional("surrenderPanelContents", surrenderPanelContents);
    fields.Optional("surrenderDesicionBtnContents", surrenderDesicionBtnContents);
    fields.Optional("surrenderCancelBtnContents", surrenderCancelBtnContents);
    fields.Action("ClickSurrenderBtn", &InGameUI_GameMenu::ClickSurrenderBtn);
    fields.Action("ClickCloseBtn", &InGameUI_GameMenu::ClickCloseBtn);
    fields.Action("ClickSurrenderDesicionBtn", &InGameUI_GameMenu::ClickSurrenderDesicionBtn);
}

void InGameUI_GameMenu::OnStart() {
    // The caption references are optional fields, so each is tested by itself and a layout without
    // one still gets the rest.
    if (surrenderPanelTitle) surrenderPanelTitle->SetText(UIText("00303"));
    if (surrenderPanelContents) surrenderPanelContents->SetText(UIText("00305"));
    if (surrenderDesicionBtnContents) surrenderDesicionBtnContents->SetText(UIText("00303"));
    if (surrenderCancelBtnContents) surrenderCancelBtnContents->SetText(UIText("00031"));
}

void InGameUI_GameMenu::ClickSurrenderBtn() {
    Open();
}

void InGameUI_GameMenu::ClickCloseBtn() {
    Close();
}

void InGameUI_GameMenu::ClickSurrenderDesicionBtn() {
    // If the match root or the own side's player is absent, no surrender goes out, yet the panel
    // still closes.
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        if (const Ref<Player> player = root->GetPlayer(PlayerInfo::GetMyFieldType())) player->CallCmdSurrender();
    }
    Close();
}

}  // namespace duelgate
