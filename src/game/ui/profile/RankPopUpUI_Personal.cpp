/*
 * Keeps two seasons' ranking records in a list and lets each row draw the current season's record
 * at its own itemIndex. Records arrive through SetRankingDatas, which draws nothing; UpdateView
 * then sets the number of rows and broadcasts on the UI key. An enabled row hears that broadcast,
 * finds the list among its parents, copies its record and writes its labels. SetRankingDatas
 * therefore has to come before UpdateView, or the rows draw the previous records.
 */
#include "game/ui/profile/RankPopUpUI_Personal.h"

#include <algorithm>

#include "game/lobby/data/BroadcastManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomScrollItemCreator.h"
#include "game/ui/framework/UIHelper.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr const char* kInfoMessage = "Info";
constexpr const char* kRankMessage = "Rank";
constexpr const char* kButtonMessage = "Button";

}  // namespace

REGISTER_COMPONENT(RankPopUpUI_Personal);
REGISTER_COMPONENT(CurrentSeasonUserRankingInfoUI);

// --- The list.

void RankPopUpUI_Personal::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("itemCreator", itemCreator);
    fields.Optional("userRankingInfoGroup", userRankingInfoGroup);
    fields.Optional("notCSUserrankingLabel", notCSUserrankingLabel);
    fields.Optional("notLSUserRankingLabel", notLSUserRankingLabel);
}

void RankPopUpUI_Personal::Open() {
    if (NetworkManager::IsRequesting())
        Log::Info("{0} : {1}, NetworkManager is requesing..", "RankPopUpUI_Personal", "Open");
}

void RankPopUpUI_Personal::SetRankingDatas(std::vector<UserRankingData> current, std::vector<UserRankingData> last) {
    userCSRankingDatas = std::move(current);
    userLSRankingDatas = std::move(last);
}

void RankPopUpUI_Personal::UpdateView() {
    if (notCSUserrankingLabel) notCSUserrankingLabel->GetObject()->SetActive(userCSRankingDatas.empty());
    if (notLSUserRankingLabel) notLSUserRankingLabel->GetObject()->SetActive(userLSRankingDatas.empty());
    // Caps the rows, not the stored records: 70 records give 50 rows, 12 records give 12. The
    // count is set before the broadcast because the rows fill their labels in answer to it.
    const int rows = std::min(static_cast<int>(userCSRankingDatas.size()), maxPersonalCSRanking);
    itemCreator->SetItem(rows, EVerticalPosType::TOP, EHorizontalPosType::CENTER, true);
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {kRankMessage, kButtonMessage});
}

UserRankingData RankPopUpUI_Personal::GetItemData(int season, int index) const {
    const std::vector<UserRankingData>* rows = nullptr;
    if (season == static_cast<int>(ESeason::Current)) {
        rows = &userCSRankingDatas;
    } else if (season == static_cast<int>(ESeason::Last)) {
        rows = &userLSRankingDatas;
    } else {
        Log::Error("{0} : {1}, ESeason({2}) not implemented.", "RankPopUpUI_Personal", "GetItemData", season);
        return {};
    }
    // The bound is the stored list and not maxPersonalCSRanking, so with 70 records index 60 still
    // returns its record.
    if (index < 0 || index >= static_cast<int>(rows->size())) return {};
    return (*rows)[static_cast<size_t>(index)];
}

// --- A row.

void CurrentSeasonUserRankingInfoUI::Describe(Fields& fields) {
    CustomScrollItemUIBase::Describe(fields);
    fields.Optional("ranking", ranking);
    fields.Required("userName", userName);
    fields.Optional("rankMark", rankMark);
    fields.Optional("rankScore", rankScore);
}

// Listening follows the enabled state, so a disabled row misses broadcasts and keeps its old text
// until one reaches it after it is enabled again.
void CurrentSeasonUserRankingInfoUI::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
}

void CurrentSeasonUserRankingInfoUI::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void CurrentSeasonUserRankingInfoUI::Listen(const std::string& message) {
    // Of the two words that UpdateView sends, "Rank" draws the row and "Button" ends here. A row
    // with a negative itemIndex ignores both.
    if ((message != kInfoMessage && message != kRankMessage) || itemIndex < 0) return;
    const Ref<RankPopUpUI_Personal> list = FindInParents<RankPopUpUI_Personal>();
    if (!list) return;
    // From here refData holds a value even if the list has no record at this index, so the
    // dereferences below are valid; the labels then show the fields of an empty record.
    refData = list->GetItemData(static_cast<int>(RankPopUpUI_Personal::ESeason::Current), itemIndex);
    if (ranking) ranking->SetText(std::to_string(refData->ranking));
    userName->SetText(refData->nickname);
    if (rankMark) UIHelper::SetRankMark(rankMark, refData->rankRating);
    if (rankScore) rankScore->SetText(std::to_string(refData->rankScore));
}

void CurrentSeasonUserRankingInfoUI::OnPointerClick(const PointerEvent& event) {
    CustomScrollItemUIBase::OnPointerClick(event);
    if (NetworkManager::IsRequesting()) {
        return Log::Error("{0} : {1}, NetworkManager is requesting..", "CurrentSeasonUserRankingInfoUI",
                          "OnPointerClick");
    }
    if (!refData) return Log::Error("{0} : {1}, refData not found", "CurrentSeasonUserRankingInfoUI", "OnPointerClick");
}

}  // namespace duelgate
