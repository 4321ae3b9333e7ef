#include "game/ui/popups/RankDisplays.h"

#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace duelgate {

// PENDING: the bodies of the rank mark, the rank change animation and the rank update pop-up.

REGISTER_COMPONENT(RankItemUI);
REGISTER_COMPONENT(RankUpdateUI_New);
REGISTER_COMPONENT(RankUpdatePopUpUI);

void RankItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void RankItemUI::SetData(int /*score*/, int /*ranking*/) {}
void RankItemUI::SetData(ERankRating /*rating*/) {}
void RankItemUI::SetData(ERankRating /*rating*/, int /*score*/) {}
void RankItemUI::Open() {
    UIBase::Open();
}
void RankItemUI::Close() {
    UIBase::Close();
}
void RankItemUI::UpdateUI() {}

void RankUpdateUI_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void RankUpdateUI_New::SetData(ERankRating /*current*/, ERankRating /*prev*/, bool /*rankChange*/) {}
void RankUpdateUI_New::SetData(ERankRating /*current*/, ERankRating /*prev*/, int /*currRankScore*/,
                               int /*prevRankScore*/, bool /*rankChange*/) {}
void RankUpdateUI_New::UpdateUI() {}
void RankUpdateUI_New::Play() {}
void RankUpdateUI_New::Open() {
    UIBase::Open();
}
void RankUpdateUI_New::Close() {
    UIBase::Close();
}

void RankUpdatePopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
}
void RankUpdatePopUpUI::SetData(ERankRating /*rating*/, int /*score*/, bool /*isRankChanged*/) {}
void RankUpdatePopUpUI::UpdateUI() {}
void RankUpdatePopUpUI::OnOpenPopUp() {}
void RankUpdatePopUpUI::OnClosePopUP() {}

}  // namespace duelgate
