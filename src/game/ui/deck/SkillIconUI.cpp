/*
 * Shows the icon of a card's skill and, after a tap, a pop-up with that skill's name and
 * description. Icon and pop-up hold their records as separate copies, and SetData has to come
 * before Open, which returns early while there is no record. The icon drops its record on closing
 * and needs a new one before it can open again, whereas the pop-up keeps its own.
 */
#include "game/ui/deck/SkillIconUI.h"

#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(SkillInfoPopUpUI);
REGISTER_COMPONENT(SkillIconUI);

void SkillInfoPopUpUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("skillName", skillName);
    fields.Optional("skillExplain", skillExplain);
    fields.Optional("skillExplainScroll", skillExplainScroll);
}

void SkillInfoPopUpUI::Open() {
    if (!skillUIData) {
        Log::Error("SkillInfoPopUpUI : skillUIData를 등록한 후 Open()을 호출하세요.");
        return;
    }
    UIBase::Open();
    if (skillName) skillName->SetText(skillUIData->name);
    if (skillExplain) skillExplain->SetText(skillUIData->explain);
    // 1 is the top end of the scroll range, so a long text read to its end earlier starts from the
    // top again.
    if (skillExplainScroll) skillExplainScroll->SetVerticalPosition(1);
}

void SkillInfoPopUpUI::Close() {
    UIBase::Close();
    if (skillName) skillName->SetText("");
    if (skillExplain) skillExplain->SetText("");
}

void SkillIconUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("skillIndex", skillIndex);
    fields.Optional("skillInfoPopUp", skillInfoPopUp);
    fields.Optional("icon", icon);
    fields.Optional("selectedFrame", selectedFrame);
    fields.Optional("onClickEvent", onClickEvent);
    fields.Action("EnableSelectedFrame", &SkillIconUI::EnableSelectedFrame);
    fields.Action("DisableSelectedFrame", &SkillIconUI::DisableSelectedFrame);
}

void SkillIconUI::Open() {
    if (!refData) return;
    UIBase::Open();
    if (icon) icon->SetSprite(refData->icon);
}

void SkillIconUI::Close() {
    UIBase::Close();
    // From here on a tap still raises onClickEvent, but OpenSkillInfoPopUp returns early.
    refData.reset();
}

void SkillIconUI::EnableSelectedFrame() {
    if (selectedFrame) selectedFrame->SetActive(true);
}

void SkillIconUI::DisableSelectedFrame() {
    if (selectedFrame) selectedFrame->SetActive(false);
}

void SkillIconUI::OnPointerClick(const PointerEvent& /*event*/) {
    // Listeners run first: one that closes this icon clears refData, and the pop-up then stays
    // shut.
    onClickEvent.Raise();
    OpenSkillInfoPopUp();
}

void SkillIconUI::OpenSkillInfoPopUp() {
    if (!skillInfoPopUp || !refData) return;
    skillInfoPopUp->SetData(*refData);
    skillInfoPopUp->Open();
}

}  // namespace duelgate
