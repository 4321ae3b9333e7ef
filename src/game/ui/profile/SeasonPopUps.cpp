/*
 * Draws the seasonal rewards: a band row, the table of such rows, the notice of a finished season
 * and the box of the player's rating group. The table and the notice share one request pattern: a
 * queued step opens the wait screen, registers the pop-up and sends the request, a result setter
 * fills isConfirmed, and a second queued step acts on that flag, clears it and closes the wait
 * screen. Band rows are filled by SetData and then drawn by UpdateUI. The box view sends no
 * request; it works from the user's record and the trophy table.
 */
#include "game/ui/profile/SeasonPopUps.h"

#include <array>

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/DateHelper.h"
#include "game/core/GlobalGameData.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataDic.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/shop/RewardItems.h"
#include "game/ui/shop/ShopBoxPanel.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(SeasonRewardItemUI);
REGISTER_COMPONENT(SeasonRewardPopupUI);
REGISTER_COMPONENT(SeasonEndPopupUI);
REGISTER_COMPONENT(RankPopUpUI_Reward);

namespace {

Ref<WaitForRequestDataUI> WaitScreen() {
    return ForwardCanvasHelper::GetNetworkDelayUI();
}

// Falls back to 0 without a store or season record, so the table's header then reads 1 and the end
// notice 0.
int StoredSeason() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return store && store->CurrentSeasonInfoData() ? store->CurrentSeasonInfoData()->Season : 0;
}

}  // namespace

// --- A band.

void SeasonRewardItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("scoreTypeText", scoreTypeText);
    fields.Optional("rankScoreText", rankScoreText);
    fields.Optional("selectedFrameImage", selectedFrameImage);
    fields.Optional("rewardItemUIs", rewardItemUIs);
}

void SeasonRewardItemUI::SetData(const SeasonRewardData& record) {
    data = record;
    // Icons and rewards pair by position. With four icons and two rewards, icons 0 and 1 open
    // while 2 and 3 close, which removes what an earlier record left in the row. Rewards beyond
    // the last icon are not shown.
    for (size_t index = 0; index < rewardItemUIs.size(); ++index) {
        const Ref<LobbyRewardItemUI>& icon = rewardItemUIs[index];
        if (!icon) continue;
        if (index < record.Reward.size()) {
            icon->SetData(record.Reward[index]);
            icon->Open();
        } else {
            icon->Close();
        }
    }
}

// The highlight is decided here and merely drawn by UpdateUI. The one-argument overload leaves
// activeFrame alone, so a row filled that way keeps its last highlight, which is off at first.
void SeasonRewardItemUI::SetData(const SeasonRewardData& record, int score, int place) {
    SetData(record);
    activeFrame = LobbyDataManager::IsObtainableReward(record, score, place);
}

std::string SeasonRewardItemUI::SelectText(ESeasonScoreType type) {
    if (type == ESeasonScoreType::Score) return UIText("00036");
    if (type == ESeasonScoreType::Rank) return UIText("00365");
    Log::Error("[Error] Invaild type = {0}", static_cast<int>(type));
    return {};
}

std::string SeasonRewardItemUI::SelectScoreText(ESeasonScoreType type, const std::optional<SeasonRewardData>& record) {
    if (!record) return {};
    // Score bands are written from low to high, with the upper end cut at the limit: 5200 to 9000
    // becomes "5200 ~ 5700+", while an upper end of exactly 5700 stays "5700".
    if (type == ESeasonScoreType::Score) {
        const std::string highest = record->highestScore > kShownScoreLimit ? Format("{0}+", kShownScoreLimit)
                                                                            : std::to_string(record->highestScore);
        return Format("{0} ~ {1}", record->lowestScore, highest);
    }
    if (type == ESeasonScoreType::Rank) {
        // Place bands are written the other way round, highestScore first: highestScore 4 and
        // lowestScore 10 give "4 ~ 10". A band of a single place is written as one number.
        if (record->highestScore == record->lowestScore) return std::to_string(record->highestScore);
        return Format("{0} ~ {1}", record->highestScore, record->lowestScore);
    }
    Log::Error("[Error] Invaild type = {0}", static_cast<int>(type));
    return {};
}

void SeasonRewardItemUI::UpdateUI() {
    // A row without data is labelled as a score band, and its range stays empty because
    // SelectScoreText returns no text for a missing record.
    const ESeasonScoreType type = data ? data->scoreType : ESeasonScoreType::Score;
    if (scoreTypeText) scoreTypeText->SetText(SelectText(type));
    if (selectedFrameImage) selectedFrameImage->SetActive(activeFrame);
    if (rankScoreText) rankScoreText->SetText(SelectScoreText(type, data));
}

// --- The reward table.

void SeasonRewardPopupUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("seasonRewardObj", seasonRewardObj);
    fields.Optional("seasonNumberText", seasonNumberText);
    fields.Optional("remainTimeText", remainTimeText);
    fields.Optional("mainCardImage", mainCardImage);
    fields.Optional("seasonScoreText", seasonScoreText);
    fields.Optional("nicknameText", nicknameText);
    fields.Optional("rankItemUI", rankItemUI);
    fields.Required("itemTemplate", itemTemplate);
    fields.Required("contentRtf", contentRtf);
}

void SeasonRewardPopupUI::OnWake() {
    // The template is itself an object in the scene, so it is switched off to keep it from showing
    // as an extra, unfilled row.
    itemTemplate->SetActive(false);
    itemCreator.SetData(contentRtf, itemTemplate);
}

void SeasonRewardPopupUI::OnOpenPopUp() {
    // Hidden for as long as the pop-up is open; OnClosePopUP switches it back on, so the two
    // handlers have to stay paired.
    if (seasonRewardObj) seasonRewardObj->SetActive(false);
    RequestRanking();
    DrawHeader();
    StartTimeCountDownSequence();
}

void SeasonRewardPopupUI::OnClosePopUP() {
    if (seasonRewardObj) seasonRewardObj->SetActive(true);
    StopTimeCountDownSequence();
}

void SeasonRewardPopupUI::RequestRanking() {
    // While another request runs, this opening queues nothing and the rows stay as they were; the
    // header and the countdown still start.
    if (NetworkManager::IsRequesting()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([this] {
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Open();
        const Ref<NetworkManager> network = NetworkManager::Instance();
        network->AddObjForRequestProcessing("SeasonRewardPopupUI", Ref<SeasonRewardPopupUI>(this));
        network->CommonRequester()->RequestGetUserRanking(UserInfo::Instance().Id, true);
    });
    hub->EnqueueNA([this] {
        // The rows are rebuilt only after a confirmed result. Clearing the flag afterwards keeps
        // this success from counting for a later request that fails.
        if (isConfirmed) {
            const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
            const int rows = store ? static_cast<int>(store->SeasonRewardDatas().size()) : 0;
            itemCreator.UpdateItems(rows, [this](int index, Ref<SeasonRewardItemUI> row) { UpdateItemUI(index, row); });
            isConfirmed = false;
        }
        // Stands outside the check so that the wait screen also closes after a failed request.
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Close();
    });
    hub->InvokeNA();
}

void SeasonRewardPopupUI::UpdateItemUI(int index, Ref<SeasonRewardItemUI> row) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store || index < 0 || index >= static_cast<int>(store->SeasonRewardDatas().size())) return;
    const auto& record = UserInfo::Instance().GetUserInfoData();
    // The highlight is worked out from the user's record at the time of binding, with score 0 and
    // place 0 if there is none. SetData has to precede UpdateUI, which reads the highlight it
    // sets.
    row->SetData(store->SeasonRewardDatas()[static_cast<size_t>(index)], record ? record->currentSeasonRankScore : 0,
                 record ? record->currentSeasonRanking : 0);
    row->UpdateUI();
    row->Open();
}

void SeasonRewardPopupUI::DrawHeader() {
    const auto& record = UserInfo::Instance().GetUserInfoData();
    const int score = record ? record->currentSeasonRankScore : 0;
    if (rankItemUI) {
        rankItemUI->SetData(score, record ? record->currentSeasonRanking : 0);
        rankItemUI->UpdateUI();
        rankItemUI->Open();
    }
    if (seasonNumberText) seasonNumberText->SetText(std::to_string(StoredSeason() + 1));
    if (nicknameText) nicknameText->SetText(record ? record->Nickname : "");
    if (seasonScoreText) seasonScoreText->SetText(std::to_string(score));
    if (mainCardImage) {
        mainCardImage->SetSprite(ResourceManager::Instance().GetCardImageSprite(record ? record->mainCardNo : ""));
    }
}

void SeasonRewardPopupUI::StartTimeCountDownSequence() {
    // Stops a countdown that is already running, so that two routines never write the same label.
    // Without season data the method then ends with no countdown and leaves the label's text
    // alone.
    StopTimeCountDownSequence();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!store || !store->CurrentSeasonInfoData()) return;
    // The end date is turned into text once, in the same format that CountDown passes on for
    // reading it. A season end that changes later takes effect only when the countdown is started
    // again.
    cor_TimeCountDown =
        StartRoutine(CountDown(store->CurrentSeasonInfoData()->EndDate.ToText(TimeManager::DateFormat)));
}

void SeasonRewardPopupUI::StopTimeCountDownSequence() {
    cor_TimeCountDown.Stop();
}

Routine SeasonRewardPopupUI::CountDown(std::string end) {
    for (;;) {
        // The remaining time is measured afresh against the current time on each pass instead of
        // being counted down, so late wake-ups add no drift. The loop has no exit of its own;
        // StopTimeCountDownSequence ends it when the pop-up closes.
        const TimeSpan remaining = DateHelper::GetRemainDate(TimeManager::DateFormat, end, TimeManager::Today());
        if (remainTimeText)
            remainTimeText->SetText(GlobalGameData::GetRemainTimeText(remaining, "FFFFFFFF", "FFFFFFFF"));
        co_await Seconds(kCountDownSeconds);
    }
}

// --- The season end notice.

void SeasonEndPopupUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("seasonNumText", seasonNumText);
    fields.Optional("seasonEndText", seasonEndText);
    fields.Required("confirmedBtn", confirmedBtn);
    fields.Optional("seasonRewardItemUI", seasonRewardItemUI);
}

void SeasonEndPopupUI::OnWake() {
    confirmedBtn->OnClickEvent.Add(this, &SeasonEndPopupUI::RequestConfirmedMySeasonReward);
}

void SeasonEndPopupUI::OnOpenPopUp() {
    // The stored season number, where the table and the ranking show the next one.
    const int season = StoredSeason();
    if (seasonNumText) seasonNumText->SetText(std::to_string(season));
    if (seasonEndText) seasonEndText->SetText(Text::Replace(UIText("00466"), "[data1]", std::to_string(season)));
    // The record has to be set before the pop-up opens; without one the reward row is not filled
    // and the button sends nothing. The one-argument SetData is used, so no highlight is worked
    // out here.
    if (data && seasonRewardItemUI) {
        seasonRewardItemUI->SetData(*data);
        seasonRewardItemUI->UpdateUI();
        seasonRewardItemUI->Open();
    }
}

void SeasonEndPopupUI::RequestConfirmedMySeasonReward() {
    if (NetworkManager::IsRequesting() || !data) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // The id is copied into the queued step, so the request names the reward that was shown at the
    // tap even if SetData replaces the record before the step runs.
    const std::string guid = data->guid;
    hub->EnqueueNA([this, guid] {
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Open();
        const Ref<NetworkManager> network = NetworkManager::Instance();
        network->AddObjForRequestProcessing("SeasonEndPopupUI", Ref<SeasonEndPopupUI>(this));
        network->CommonRequester()->ConfirmSeasonReward(UserInfo::Instance().Id, guid, true);
    });
    hub->EnqueueNA([this] {
        // The stored reward is removed and the notice closed only on a confirmed result. After a
        // failure both remain, so the button can be pressed again.
        if (isConfirmed) {
            if (const Ref<LobbyDataManager> store = LobbyDataManager::Instance()) store->RemoveSeasonRewardData();
            Close();
            isConfirmed = false;
        }
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Close();
    });
    hub->InvokeNA();
}

// --- The rating groups' boxes.

void RankPopUpUI_Reward::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("selectObjects", selectObjects);
    fields.Optional("goldText", goldText);
    fields.Optional("pieceText", pieceText);
    fields.Optional("cardText", cardText);
    fields.Optional("legendCardRtf", legendCardRtf);
    fields.Optional("legendCardText", legendCardText);
    fields.Optional("BoxImage", BoxImage);
    fields.Optional("BoxNameText", BoxNameText);
}

// Folds the tiers of a group together by the start of the enum's name: whatever follows "GOLD",
// the result is "Gold". The results have to match the names in FindGroup letter for letter.
std::string RankPopUpUI_Reward::ConvertEnumToStringRaing(ERankRating rating) {
    const std::string name = NameOf(rating);
    for (const auto& [prefix, group] :
         {std::pair{"BRONZE", "Bronze"}, std::pair{"SILVER", "Silver"}, std::pair{"GOLD", "Gold"},
          std::pair{"PLATINUM", "Platinum"}, std::pair{"MASTER", "Master"}}) {
        if (name.starts_with(prefix)) return group;
    }
    return "";
}

std::optional<RankPopUpUI_Reward::Group> RankPopUpUI_Reward::FindGroup(std::string_view name) {
    // The index is also the position in selectObjects, so those objects have to be arranged from
    // Bronze to Master. "Gold" gives box TRO_0004 and index 2, the third object. The last box id
    // has to equal kLegendBoxID for the legendary card to show.
    static constexpr std::array<Group, 5> kGroups{{{"Bronze", "TRO_0002", 0},
                                                   {"Silver", "TRO_0003", 1},
                                                   {"Gold", "TRO_0004", 2},
                                                   {"Platinum", "TRO_0005", 3},
                                                   {"Master", "TRO_0006", 4}}};
    for (const Group& group : kGroups) {
        if (group.name == name) return group;
    }
    return std::nullopt;
}

void RankPopUpUI_Reward::Open() {
    const auto& record = UserInfo::Instance().GetUserInfoData();
    const int score = record ? record->currentSeasonRankScore : 0;
    const int place = record ? record->currentSeasonRanking : -1;
    // The group is chosen and the labels are filled before the base class opens the panel. If no
    // group matches, UpdateUI returns false and the panel closes instead of opening.
    SetData(GlobalGameData::GetRankRating(score, place));
    if (!UpdateUI()) {
        Log::Error("UpdateUI Fail : {0}", "Open");
        return Close();
    }
    UIBase::Open();
}

void RankPopUpUI_Reward::Close() {
    // Clearing the choice matters for the next opening: SetData leaves rewardBoxID untouched for a
    // rating without a group, so an old id kept here would pass UpdateUI's check and show the
    // wrong box.
    rewardBoxID.clear();
    userRankRating.clear();
    currentRankIndex = -1;
    UIBase::Close();
}

void RankPopUpUI_Reward::SetData(ERankRating rating) {
    userRankRating = ConvertEnumToStringRaing(rating);
    const std::optional<Group> group = FindGroup(userRankRating);
    if (!group) return Log::Error("Error Key + {0}", userRankRating);
    rewardBoxID = group->boxID;
    currentRankIndex = group->index;
}

void RankPopUpUI_Reward::SetActiveSelectObject(int index) {
    // An index that matches no position, such as -1, switches all present objects off. A missing
    // entry is skipped but still counts, so the later ones keep their positions.
    for (size_t each = 0; each < selectObjects.size(); ++each) {
        if (!selectObjects[each]) {
            Log::Error("[Error] RankPopUpUI_Reward : select object {0} is missing", each);
            continue;
        }
        selectObjects[each]->SetActive(static_cast<int>(each) == index);
    }
}

bool RankPopUpUI_Reward::UpdateUI() {
    if (rewardBoxID.empty()) {
        Log::Error("RewardID is Empty");
        return false;
    }
    SetActiveSelectObject(currentRankIndex);
    const auto& record = UserInfo::Instance().GetUserInfoData();
    const int score = record ? record->currentSeasonRankScore : 0;
    // The table key joins the box id and the numeric value of the rank name: TRO_0004 with value 2
    // gives "TRO_0004_2". The box was chosen from score and place together, whereas this suffix
    // depends on the score alone.
    const std::string key = Format("{0}_{1}", rewardBoxID, static_cast<int>(GlobalGameData::GetRankName(score)));
    if (BoxImage) {
        // Without a sprite for the box the image keeps its previous picture.
        if (const Ref<Sprite> picture = ResourceManager::Instance().GetLobbyShopItemSprite(rewardBoxID)) {
            BoxImage->SetSprite(picture);
        }
    }
    if (BoxNameText) BoxNameText->SetText(ShopBoxName(rewardBoxID));
    const auto store = LobbyDataManager::Instance();
    const std::shared_ptr<const XmlDataDic> table = store ? store->TrophyDataDic() : nullptr;
    const auto cell = [&](std::string_view column) {
        // Without a table each cell is empty text, so the labels are cleared and do not keep the
        // figures of an earlier box.
        return table ? table->FindData("TrophyID", key, column) : std::string();
    };
    if (goldText) goldText->SetText(cell("Inc_Gold"));
    if (pieceText) pieceText->SetText(cell("Inc_Piece"));
    if (cardText) cardText->SetText(cell("Inc_Card"));
    const bool hasLegend = rewardBoxID == kLegendBoxID;
    if (legendCardRtf) legendCardRtf->SetActive(hasLegend);
    if (legendCardText && hasLegend) legendCardText->SetText("1");
    return true;
}

}  // namespace duelgate
