/*
 * Shows the season ranking as a pop-up around a list view, an adapter that creates the rows, and
 * the rows themselves. Opening the view queues a request and a closing step on the network hub;
 * the rows handed over are stored in the view and bound through the adapter. On a day for which no
 * mark is stored yet, a short list slides in row by row, each row counting down its own delay in
 * OnFrame. Closing the view stores that mark. A tap on a row opens that player's profile, while
 * drags go on to the view's scroll view.
 */
#include "game/ui/profile/RankPopUpUI.h"

#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/RankDisplays.h"
#include "game/ui/profile/InfoPopUpUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/render/Sprite.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(RankInfoPopUpUI);
REGISTER_COMPONENT(CurrentSeasonUserRankingInfoUI_New);
REGISTER_COMPONENT(RankItemControllerLimited);
REGISTER_COMPONENT(RankPopUpUI_Total);
REGISTER_COMPONENT(RankPopUpUI_New);

namespace {

// May be null, so callers test the result before they open or close it.
Ref<WaitForRequestDataUI> WaitScreen() {
    return ForwardCanvasHelper::GetNetworkDelayUI();
}

Ref<Sprite> CardPicture(const std::string& cardNo) {
    return ResourceManager::Instance().GetCardImageSprite(cardNo);
}

}  // namespace

// --- A row.

void CurrentSeasonUserRankingInfoUI_New::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("rankingAnimator", rankingAnimator);
    fields.Optional("mainHeroImg", mainHeroImg);
    fields.Optional("ranking", ranking);
    fields.Optional("userName", userName);
    fields.Optional("rankItemUI", rankItemUI);
    fields.Optional("rankScore", rankScore);
    fields.Optional("rankArrow", rankArrow);
    fields.Optional("arrows", arrows);
}

// A delay above zero arms the slide-in that Open prepares and OnFrame plays; zero makes the row
// appear at rest.
void CurrentSeasonUserRankingInfoUI_New::SetData(Ref<RankPopUpUI_Total> view, UserRankingData data,
                                                 float delaySeconds) {
    targetUI = view;
    refData = std::move(data);
    delay = delaySeconds;
    needOpenAnim = delay > 0;
}

// Needs SetData first; without data the row keeps its present content.
void CurrentSeasonUserRankingInfoUI_New::UpdateUI() {
    if (!refData) return;
    targetID = refData->id;
    if (mainHeroImg) mainHeroImg->SetSprite(CardPicture(refData->mainCard));
    if (ranking) ranking->SetText(std::to_string(refData->ranking));
    if (userName) userName->SetText(refData->nickname);
    if (rankItemUI) {
        rankItemUI->SetData(refData->rankScore, refData->ranking);
        rankItemUI->UpdateUI();
        rankItemUI->Open();
    }
    if (rankScore) rankScore->SetText(Format("<color=#69FF17FF>{0}</color>", refData->rankScore));
    if (rankArrow) {
        // The change is read but not shown: how it should show is not settled.
        if (refData->changedRanking > 0 && !arrows.empty()) rankArrow->SetSprite(arrows[0]);
        if (refData->changedRanking < 0 && arrows.size() > 1) rankArrow->SetSprite(arrows[1]);
        rankArrow->SetColor(Color(1, 1, 1, 0));
    }
}

// Clears triggers still pending from an earlier state, so that they cannot fire alongside the one
// set next.
void CurrentSeasonUserRankingInfoUI_New::ResetTriggers() {
    if (!rankingAnimator) return;
    for (const char* trigger : {"Open", "Idle", "Close"}) rankingAnimator->ClearTrigger(trigger);
}

// A row that waits for its slide starts in the "Close" state and gets "Open" from OnFrame when its
// delay has run out. Other rows go straight to "Idle".
void CurrentSeasonUserRankingInfoUI_New::Open() {
    UIBase::Open();
    ResetTriggers();
    if (rankingAnimator) rankingAnimator->Trigger(needOpenAnim ? "Close" : "Idle");
}

void CurrentSeasonUserRankingInfoUI_New::Close() {
    ResetTriggers();
    if (rankingAnimator) rankingAnimator->Trigger("Close");
    UIBase::Close();
}

// Counts the delay down by the frame time and fires once: clearing needOpenAnim makes later frames
// return at the first line until SetData arms the row again.
void CurrentSeasonUserRankingInfoUI_New::OnFrame() {
    if (!needOpenAnim) return;
    delay -= Clock::Delta();
    if (delay > 0) return;
    delay = 0;
    SetActive(true);
    ResetTriggers();
    if (rankingAnimator) rankingAnimator->Trigger("Open");
    needOpenAnim = false;
}

Ref<ScrollView> CurrentSeasonUserRankingInfoUI_New::ParentScroll() const {
    return targetUI ? targetUI->ParentScroll() : nullptr;
}

// Each press begins as a possible tap; a drag sets the flag, and OnPointerClick then ignores the
// click.
void CurrentSeasonUserRankingInfoUI_New::OnPointerDown(const PointerEvent&) {
    isScroll = false;
}

// Opens the profile unless a request is running, the row has no data or the pointer was dragged. A
// missing lobby or pop-up ends the tap silently.
void CurrentSeasonUserRankingInfoUI_New::OnPointerClick(const PointerEvent&) {
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", "CurrentSeasonUserRankingInfoUI_New",
                            "OnPointerClick");
    }
    if (!refData)
        return Log::Error("{0} : {1}, refData not found", "CurrentSeasonUserRankingInfoUI_New", "OnPointerClick");
    if (isScroll) return;
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    const Ref<InfoPopUpUI> profile = lobby ? lobby->InfoPopUp() : nullptr;
    if (!profile) return;
    // The id goes in before Open, because Open compares it with the player's own id and refuses a
    // match with a message.
    profile->SetUserID(refData->id);
    profile->Open();
}

void CurrentSeasonUserRankingInfoUI_New::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (const Ref<ScrollView> scroll = ParentScroll()) scroll->OnBeginDrag(event);
}

void CurrentSeasonUserRankingInfoUI_New::OnDrag(const PointerEvent& event) {
    if (const Ref<ScrollView> scroll = ParentScroll()) scroll->OnDrag(event);
}

// Keeps the flag set, so that the release ending a drag does not count as a tap.
void CurrentSeasonUserRankingInfoUI_New::OnEndDrag(const PointerEvent& event) {
    isScroll = true;
    if (const Ref<ScrollView> scroll = ParentScroll()) scroll->OnEndDrag(event);
}

// --- The adapter.

void RankItemControllerLimited::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("itemTemplate", itemTemplate);
    fields.Optional("rowHeight", rowHeight);
}

void RankItemControllerLimited::OnWake() {
    Prepare();
}

// Runs its setup once, whether OnWake or SetData gets here first.
void RankItemControllerLimited::Prepare() {
    if (isPrepared) return;
    isPrepared = true;
    itemTemplate->SetActive(false);
    rowCreator.SetData(GetObject()->GetRect(), itemTemplate);
}

// An empty list keeps the former rankDatas but sets maxItemCount to 0. After 30 rows and then
// none, rankDatas still holds 30 entries, yet BindRow closes index 0 because 0 >= 0.
void RankItemControllerLimited::SetData(Ref<RankPopUpUI_Total> view, const std::vector<UserRankingData>& rows) {
    targetUI = view;
    if (!rows.empty()) {
        rankDatas = rows;
        for (const UserRankingData& row : rankDatas)
            Log::Info("{0} : {1} {2}", "RankItemControllerLimited", row.id, row.nickname);
    }
    maxItemCount = static_cast<int>(rows.size());
    // The list may be hidden still, before its first reply.
    Prepare();
    rowCreator.UpdateItems(maxItemCount,
                           [this](int index, Ref<CurrentSeasonUserRankingInfoUI_New> row) { BindRow(index, row); });
}

// Both limits are tested because maxItemCount and the size of rankDatas can differ after an empty
// update.
void RankItemControllerLimited::BindRow(int index, Ref<CurrentSeasonUserRankingInfoUI_New> row) {
    if (index < 0 || index >= maxItemCount || index >= static_cast<int>(rankDatas.size())) return row->Close();
    // Rows slide in when the view's day flag is set and the list is shorter than
    // kSlideInBelowRows; longer lists appear at once.
    const bool slides = targetUI && targetUI->ActiveDirection() &&
                        static_cast<int>(rankDatas.size()) < RankPopUpUI_Total::kSlideInBelowRows;
    // The index is raised by one so that the first row slides too: row 0 waits one
    // kRowDelaySeconds and row 4 waits five. A delay of zero for row 0 would leave needOpenAnim
    // false in SetData.
    const float delay =
        slides ? static_cast<float>(index + 1) * CurrentSeasonUserRankingInfoUI_New::kRowDelaySeconds : 0;
    row->SetData(targetUI, rankDatas[static_cast<size_t>(index)], delay);
    row->UpdateUI();
    row->Open();
}

// --- The list view.

void RankPopUpUI_Total::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("contentRtf", contentRtf);
    fields.Optional("rankInfoPopupUI", rankInfoPopupUI);
    fields.Optional("rankInfoBtn", rankInfoBtn);
    fields.Optional("parentScroll", parentScroll);
    fields.Required("rankItemCreator", rankItemCreator);
    fields.Optional("myNicknameText", myNicknameText);
    fields.Optional("rankText", rankText);
    fields.Optional("rankScoreText", rankScoreText);
    fields.Optional("mainHeroImg", mainHeroImg);
    fields.Optional("rankItemUI", rankItemUI);
    fields.Optional("emptyRankInfoText", emptyRankInfoText);
}

void RankPopUpUI_Total::OnWake() {
    if (rankInfoBtn) rankInfoBtn->OnClickEvent.Add(this, &RankPopUpUI_Total::OpenRankInfo);
}

void RankPopUpUI_Total::OpenRankInfo() {
    if (!rankInfoPopupUI)
        return Log::Error("[Error] {0} : {1} rankInfoPopupUI is null", "RankPopUpUI_Total", "OpenRankInfo");
    rankInfoPopupUI->Open();
}

// Each opening asks for the ranking again; rows from an earlier opening are kept until new ones
// arrive.
void RankPopUpUI_Total::Open() {
    UIBase::Open();
    RequestRankInfoData();
}

// Marks the day on closing rather than on opening, so the slide can play again until the view has
// been closed once that day.
void RankPopUpUI_Total::Close() {
    Save();
    UIBase::Close();
}

// Does nothing while another request runs. Otherwise it queues the request and the step that shows
// its outcome, then starts the queue.
void RankPopUpUI_Total::RequestRankInfoData() {
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesing..", "RankPopUpUI_Total", "RequestRankInfoData");
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->EnqueueNA([this] {
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Open();
        isUpdated = true;
        // Registration comes before the request, so that this view can be found under its name
        // when the reply is processed.
        NetworkManager::Instance()->AddObjForRequestProcessing("RankPopUpUI_Total", Ref<RankPopUpUI_Total>(this));
        NetworkManager::Instance()->CommonRequester()->RequestCurrentUserRankingData();
    });
    hub->EnqueueNA([this] {
        if (const Ref<WaitForRequestDataUI> wait = WaitScreen()) wait->Close();
        // Load has to run before the rows are bound below, since BindRow takes their delays from
        // this flag.
        activeDirection = Load();
        UpdateUI();
        // Bound again now that the day's slide is known.
        if (rankItemCreator) rankItemCreator->SetData(Ref<RankPopUpUI_Total>(this), userTotalRankingDatas);
        contentRtf->SetActive(true);
    });
    hub->InvokeNA();
}

// Stores a copy and binds it at once, still with the slide flag of the moment; the closing step of
// the request binds the same rows again.
void RankPopUpUI_Total::SetUserTotalRankingDatas(const std::vector<UserRankingData>& rows) {
    userTotalRankingDatas = rows;
    if (rankItemCreator) rankItemCreator->SetData(Ref<RankPopUpUI_Total>(this), userTotalRankingDatas);
}

// Fills the player's own entry from UserInfo, not from the ranking rows. Without a user record,
// place and score show 0 and the name is empty. The notice for an empty ranking depends on the
// rows alone.
void RankPopUpUI_Total::UpdateUI() {
    isUpdated = false;
    if (emptyRankInfoText) emptyRankInfoText->SetActive(userTotalRankingDatas.empty());
    const auto& record = UserInfo::Instance().GetUserInfoData();
    const int place = record ? record->currentSeasonRanking : 0;
    const int score = record ? record->currentSeasonRankScore : 0;
    if (rankText) rankText->SetText(std::to_string(place));
    if (myNicknameText) myNicknameText->SetText(record ? record->Nickname : "");
    if (rankScoreText) rankScoreText->SetText(std::to_string(score));
    if (mainHeroImg) mainHeroImg->SetSprite(CardPicture(UserInfo::Instance().MainCardNo()));
    if (rankItemUI) {
        rankItemUI->SetData(score, place);
        rankItemUI->UpdateUI();
        rankItemUI->Open();
    }
}

// Builds one key for each user and day: for user "u7" it is "u7_rank_" followed by year/month/day.
// A day text that does not parse gives an empty key, which Save and Load both check for.
std::string RankPopUpUI_Total::DayKey(const std::string& userId, const std::string& today) {
    const auto date = DateTime::TryParseExact(today, TimeManager::DateFormat);
    if (!date) return {};
    return Format("{0}_rank_{1}/{2}/{3}", userId, date->Year(), date->Month(), date->Day());
}

// Without a valid key nothing is written.
void RankPopUpUI_Total::Save() {
    const std::string key = DayKey(UserInfo::Instance().Id, TimeManager::Today());
    if (key.empty()) return;
    Preferences::SetInt(key, 1);
    Preferences::Save();
}

// True means that the slide should play: either no key could be built or the stored value is not
// 1. After Save has run, the same user gets false for the rest of that day.
bool RankPopUpUI_Total::Load() const {
    const std::string key = DayKey(UserInfo::Instance().Id, TimeManager::Today());
    return key.empty() || Preferences::GetInt(key) != 1;
}

// --- The pop-up.

void RankPopUpUI_New::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("totalRankPopUp", totalRankPopUp);
    fields.Optional("seasonNumText", seasonNumText);
}

// Until all tutorials are completed, a message takes the place of the pop-up.
void RankPopUpUI_New::Open() {
    if (!UserInfo::Instance().isCompletedAllTutorial()) return ForwardCanvasHelper::ShowMessageByTextNo("00177", 1);
    PopUpUI::Open();
}

void RankPopUpUI_New::OnOpenPopUp() {
    totalRankPopUp->Open();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Falls back to 0 when the store or its season data is missing. The display adds one, so a
    // stored season of 4 reads "5" and missing data reads "1".
    const int season = store && store->CurrentSeasonInfoData() ? store->CurrentSeasonInfoData()->Season : 0;
    if (seasonNumText) seasonNumText->SetText(std::to_string(season + 1));
}

// Closing passes through to the list view, whose Close stores the mark for the day.
void RankPopUpUI_New::OnClosePopUP() {
    totalRankPopUp->Close();
}

}  // namespace duelgate
