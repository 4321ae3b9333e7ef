#include "game/ui/shop/TakeRewardUI.h"

#include "game/backend/OpenTrophyOrBoxResponse.h"
#include "game/ui/shop/RewardContents.h"
#include "platform/object/Fields.h"

namespace duelgate {

// PENDING: the body of the reward screen and its openings.

REGISTER_COMPONENT(TakeRewardUI);
REGISTER_COMPONENT(TakeRewardUI_Trophy);
REGISTER_COMPONENT(TakeRewardUI_Box);

void TakeRewardUI_Trophy::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void TakeRewardUI_Trophy::SetTrophyData(std::string /*trophyId*/) {}
void TakeRewardUI_Box::Describe(Fields& fields) {
    UIBase::Describe(fields);
}
void TakeRewardUI_Box::SetBoxData(std::string /*boxId*/) {}

void TakeRewardUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("trophyUI", trophyUI);
    fields.Optional("boxUI", boxUI);
}
void TakeRewardUI::SetData(const TakeRewardData& /*data*/) {}
void TakeRewardUI::SetData(const TakeRewardData& /*data*/, const OpenTrophyOrBoxResponse& /*opening*/) {}
void TakeRewardUI::SetData(const TakeRewardData& /*data*/, const GetCardData& /*card*/) {}
void TakeRewardUI::SetData(const std::vector<GetCardData>& /*cards*/, int /*getCash*/) {}
void TakeRewardUI::Open(EndCheck /*endCheck*/) {}
void TakeRewardUI::Open() {}
void TakeRewardUI::Close() {
    UIBase::Close();
}
bool TakeRewardUI::isOpen() const {
    return false;
}
void TakeRewardUI::NoticeLabelOpen() {}
void TakeRewardUI::NoticeLabelClose() {}

}  // namespace duelgate
