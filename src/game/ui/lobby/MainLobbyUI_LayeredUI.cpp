/*
 * Shows banners over the lobby: notices, quest progress, friend matches and the matchmaking text.
 * The helper's functions find the queue through the lobby manager; the queue takes a banner from
 * the pool, sorts it in and leaves it hidden. Two loops then share the list: the routine
 * LayeredOpen opens waiting banners, and OnFrame counts the time of the current one and retires
 * it. A banner moves its own layeredState through its animator or a swipe, and the queue reads
 * that state. The matchmaking banner stands outside the list and pauses the queue while it is
 * open.
 */
#include "game/ui/lobby/MainLobbyUI_LayeredUI.h"

#include <algorithm>
#include <cmath>

#include "game/assets/ObjectPool.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/FriendChatData.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/ui/community/CommunityUI_ChatPage.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/community/LayeredUI_FriendMatch.h"
#include "game/ui/community/UIManager_Community.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/popups/TrophyPopUps.h"
#include "game/ui/quests/QuestPopUpUI.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/animation/Animator.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/math/Vector.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/storage/Preferences.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/LineLayout.h"
#include "platform/ui/SizeFitter.h"

namespace duelgate {
namespace {

// The quest banner's own default from OnWake; QuestMessage passes kPostedQuestSeconds instead, and
// SetMessage writes that over it.
constexpr float kQuestSeconds = 2.5f;
constexpr float kPostedQuestSeconds = 5;
constexpr float kFriendMatchSeconds = 5;
constexpr float kOpenGapSeconds = 0.5f;
// Length of half a step in the matchmaking text. Two halves make a step of 1 second, so the four
// dot counts come round every 4 seconds.
constexpr float kDotSeconds = 0.5f;
// Share of the remaining way covered in one frame, whatever the frame's length: 100 units away
// becomes 80, then 64.
constexpr float kSwipeFollow = 0.2f;
// A banner 600 wide must be pushed more than 100 units to count as swiped away.
constexpr float kSwipeShare = 1.0f / 6;
// In banner widths, far enough to leave the screen area the banner stood in.
constexpr float kSwipeOut = 2;
constexpr float kSwipeArrived = 0.1f;
constexpr int kDotKinds = 4;

// Passes null through, so callers test one result instead of two.
Ref<UiRect> RectOf(Ref<Object> object) {
    return object ? object->GetRect() : nullptr;
}

// Null without a lobby or without a queue in it; the helper's functions then do nothing.
Ref<MainLobbyUI_LayeredUI> Queue() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    return lobby ? lobby->LayeredUI_New() : nullptr;
}

}  // namespace

REGISTER_COMPONENT(LayeredUI_Notice);
REGISTER_COMPONENT(LayeredUI_Quest);
REGISTER_COMPONENT(LayeredUI_Matching);
REGISTER_COMPONENT(MainLobbyUI_LayeredUI);

// --- A banner.

void LayeredUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("layoutGroup", layoutGroup);
    fields.Optional("msgSizeFitter", msgSizeFitter);
    fields.Optional("duration", duration);
    fields.Required("contentText", contentText);
    fields.Optional("helpText", helpText);
    fields.Required("contentImage", contentImage);
    fields.Required("animator", animator);
    fields.Required("contentRtf", contentRtf);
}

void LayeredUI::OnWake() {
    isOpened = false;
}

void LayeredUI::OnDisable() {
    openProc.Stop();
    closeProc.Stop();
}

// Only stores the values. The label changes with UpdateUI, or with TextAnimation in the
// matchmaking banner.
void LayeredUI::SetMessage(std::string text, float seconds) {
    message = std::move(text);
    duration = seconds;
}

void LayeredUI::SetMessageByColor(Color color, std::string text, float seconds) {
    // UpdateUI does not apply this colour; the matchmaking banner's TextAnimation does.
    currColor = color;
    SetMessage(std::move(text), seconds);
}

void LayeredUI::UpdateUI() {
    if (contentText) contentText->SetText(message);
}

// Brings a banner back to its starting state, which a pooled one needs because it still carries
// the state of its last showing. Also clears isOpened, which is what lets a following Open go
// ahead.
void LayeredUI::InitailizeLayeredUI() {
    openProc.Stop();
    closeProc.Stop();
    // A trigger left over from the last showing would otherwise fire as soon as the animator runs
    // again.
    animator->ClearTrigger("open");
    animator->ClearTrigger("close");
    layeredState = ELayeredState::IDLE;
    if (const auto content = RectOf(contentRtf)) content->SetAnchoredPosition({0, 0});
    isDragging = isClosing = isOpened = false;
    curTouchPos = preTouchPos = desPos = Vec2(0);
    const Ref<UiRect> rect = GetObject()->GetRect();
    // The swipe threshold follows the current width, so it is taken afresh at each opening.
    // Without a rect it is 0, and the smallest shift then counts as a swipe.
    range = rect ? rect->Width() * kSwipeShare : 0;
    // The layout must run before the heights below are read, or they would be those of the former
    // text.
    if (layoutGroup || msgSizeFitter) Layouts::RunNow(GetObject());
    // With a layout group the banner takes its height from the group. Otherwise the content takes
    // the banner's width and keeps its own height.
    if (rect && layoutGroup) {
        rect->SetSize({0, layoutGroup->GetObject()->GetRect()->Height()});
    } else if (rect) {
        if (const auto content = RectOf(contentRtf)) content->SetSize({rect->Width(), content->Height()});
    }
    elapsedTime = 0;
}

void LayeredUI::Open() {
    // isOpened turns true only at the end of OpenSequence, so a call during the opening animation
    // starts it over.
    if (isOpened) return;
    // Comes before the routine is started, because AddData left the object inactive.
    UIBase::Open();
    InitailizeLayeredUI();
    openProc.Stop();
    openProc = StartRoutine(OpenSequence());
}

// The animator decides when the banner is open: the loop looks for its tag once a frame and fades
// in meanwhile.
Routine LayeredUI::OpenSequence() {
    animator->Trigger("open");
    for (;; co_await NextFrame()) {
        if (animator->IsTagged("opened")) {
            isOpened = true;
            layeredState = ELayeredState::OPEN;
            // The fade only draws near to full alpha, so the image is set to its final colour
            // here.
            contentImage->SetColor(kWhite);
            co_return;
        }
        layeredState = ELayeredState::ANIMATION;
        FadeTowards(1);
    }
}

void LayeredUI::Close() {
    closeProc.Stop();
    // An inactive object gets no closing routine and keeps its state.
    if (!GetObject()->IsActiveInHierarchy()) return;
    closeProc = StartRoutine(CloseSequence());
}

Routine LayeredUI::CloseSequence() {
    // Cleared for the length of the animation and set again at its end, from where on touches are
    // ignored.
    isClosing = false;
    animator->Trigger("close");
    for (;; co_await NextFrame()) {
        if (animator->IsTagged("closed")) {
            isOpened = false;
            isClosing = true;
            layeredState = ELayeredState::CLOSE;
            animator->ClearTrigger("open");
            animator->ClearTrigger("close");
            // Stands last because OnDisable stops closeProc, so the final state is written before
            // the object goes away.
            UIBase::Close();
            co_return;
        }
        layeredState = ELayeredState::ANIMATION;
        FadeTowards(0);
    }
}

// Covers a share of the remaining gap equal to the frame's seconds: from alpha 0 towards 1, a
// frame of 0.02 seconds gives 0.02. It slows down as it nears the goal and does not reach it.
void LayeredUI::FadeTowards(float alpha) {
    const float step = Clock::Delta();
    contentImage->SetAlpha(contentImage->Alpha() + (alpha - contentImage->Alpha()) * step);
    if (contentText) contentText->SetAlpha(contentText->Alpha() + (alpha - contentText->Alpha()) * step);
}

void LayeredUI::OnPointerDown(const PointerEvent& event) {
    if (isClosing) return;
    isDragging = true;
    isClosing = false;
    curTouchPos = preTouchPos = event.position;
}

void LayeredUI::OnDrag(const PointerEvent& event) {
    if (isClosing) return;
    preTouchPos = curTouchPos;
    curTouchPos = event.position;
    const auto content = RectOf(contentRtf);
    // The finger's step since the last event, added to where the content is now; height is
    // ignored. With the content at 20, a move from 300 to 310 sets the goal to 30.
    desPos = {event.position.x - preTouchPos.x + (content ? content->AnchoredPosition().x : 0), 0};
}

// Judges by the content's place, which trails behind the finger. With width 600 and range 100, a
// release at -120 sends it to -1200 and closes, while 60, or exactly 100, lets it slide back to 0.
void LayeredUI::OnPointerUp(const PointerEvent&) {
    if (isClosing) return;
    isDragging = false;
    const auto content = RectOf(contentRtf);
    const float x = content ? content->AnchoredPosition().x : 0;
    const Ref<UiRect> rect = GetObject()->GetRect();
    const float width = rect ? rect->Width() : 0;
    if (x < -range) {
        desPos = {-kSwipeOut * width, 0};
        isClosing = true;
    } else if (x > range) {
        desPos = {kSwipeOut * width, 0};
        isClosing = true;
    } else {
        desPos = {0, 0};
        isClosing = false;
    }
}

// Pulls the content towards desPos in every frame, whether dragged, released or closing; the
// pointer methods only set the goal.
void LayeredUI::OnFrame() {
    const auto content = RectOf(contentRtf);
    if (!content) return;
    const Vec2 at = content->AnchoredPosition();
    content->SetAnchoredPosition(at + (desPos - at) * kSwipeFollow);
    if (!isClosing) return;
    // Set from the first closing frame on, and not at arrival: the queue looks for CLOSE to retire
    // a swiped banner.
    layeredState = ELayeredState::CLOSE;
    if (std::abs(content->AnchoredPosition().x - desPos.x) < kSwipeArrived) UIBase::Close();
}

// --- The kinds.

void LayeredUI_Notice::OnWake() {
    LayeredUI::OnWake();
}

void LayeredUI_Notice::OnPointerClick(const PointerEvent&) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // Without an inbox the banner stays up, since the return skips the closing call at the end.
    if (!store || !store->ZirChatDataMg().ZirChatGroup()) {
        return Log::Error("[Error] {0} : {1} groupData is null ref", "LayeredUI_Notice", "OnPointerClick");
    }
    const Ref<UIManager_Community> community = store->MyFriendChatDataMg().CommunityMng();
    const Ref<CommunityUI_ChatPage_New> page = community ? community->MyChatPage() : nullptr;
    if (page && page->ZirChatListPanel()) page->ZirChatListPanel()->OpenChatUI(store->ZirChatDataMg().ZirChatGroup());
    // Closes through the queue and not directly, so that the banner also leaves the list.
    MainLobbyLayeredUIHelper::CloseLayeredPopup(this);
}

void LayeredUI_Quest::Describe(Fields& fields) {
    LayeredUI::Describe(fields);
    fields.Optional("questType", questType);
}

void LayeredUI_Quest::OnWake() {
    LayeredUI::OnWake();
    duration = kQuestSeconds;
    if (helpText) helpText->SetText(UIText("00417"));
}

// The quest number is written to the preferences at each close, whether the time ran out or the
// player tapped.
void LayeredUI_Quest::Close() {
    SaveData();
    LayeredUI::Close();
}

void LayeredUI_Quest::OnPointerClick(const PointerEvent&) {
    const Ref<LobbyManager> manager = LobbyManager::Instance();
    if (manager && manager->Matchmaker() && manager->Matchmaker()->isRequesting()) {
        // The banner stays, so the player can tap it again after the matchmaking.
        return ForwardCanvasHelper::ShowMessageByTextNo("00399", 1);
    }
    if (questType == ELayeredQuestType::Daily || questType == ELayeredQuestType::Growth) {
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        if (const Ref<QuestPopUpUI> popUp = lobby ? lobby->MyQuestPopUpUI() : nullptr) {
            // Set before Open, so that the pop-up comes up on the daily page, 0, or the growth
            // page, 1.
            popUp->SetDefaultPageIndex(questType == ELayeredQuestType::Daily ? 0 : 1);
            popUp->Open();
        }
    }
    MainLobbyLayeredUIHelper::CloseLayeredPopup(this);
}

void LayeredUI_Quest::SaveData() {
    // The key holds the user's Id, so accounts on one device keep separate numbers.
    Preferences::SetText(Format("{0}_QuestNo", UserInfo::Instance().Id), currentAchieveQuestNo);
    Preferences::Save();
}

void LayeredUI_Quest::LoadData() {
    currentAchieveQuestNo = Preferences::GetText(Format("{0}_QuestNo", UserInfo::Instance().Id));
}

// True only when an earlier number is known and differs. With "3" known, "4" returns true and is
// remembered, and a second "4" returns false. Only the memory changes here; SaveData writes it out
// on Close.
bool LayeredUI_Quest::ChangeCurrentAchievementQuest(std::string_view questNo) {
    if (currentAchieveQuestNo.empty()) LoadData();
    if (currentAchieveQuestNo.empty()) return false;
    const bool changed = currentAchieveQuestNo != questNo;
    currentAchieveQuestNo = std::string(questNo);
    return changed;
}

void LayeredUI_Matching::OnWake() {
    LayeredUI::OnWake();
}

// The help text and the dots are reset even when the base Open returns early for a banner already
// open.
void LayeredUI_Matching::Open() {
    LayeredUI::Open();
    if (helpText) helpText->GetObject()->SetActive(true);
    dotCount = 1;
}

// Changes a banner that is already up without replaying its animation. TextAnimation picks the new
// text up at its next half step, at most 0.5 seconds later.
void LayeredUI_Matching::SetText(std::string text, Color color) {
    SetMessageByColor(color, std::move(text), kForever);
    if (helpText) helpText->GetObject()->SetActive(false);
    dotCount = 1;
}

// Disabling stops the routine, so it has to be started anew each time the banner is shown.
void LayeredUI_Matching::OnEnable() {
    textAnimation.Stop();
    textAnimation = StartRoutine(TextAnimation());
}

void LayeredUI_Matching::OnDisable() {
    textAnimation.Stop();
    LayeredUI::OnDisable();
}

// Appends 1, 2, 3 and then 0 dots to the message, one step a second, until OnDisable stops it.
Routine LayeredUI_Matching::TextAnimation() {
    for (;;) {
        const std::string dots(std::max(0, dotCount), '.');
        // Message and colour are read again in each half, so a change from SetText shows before
        // the dots move on.
        for (int half = 0; half < 2; ++half) {
            contentText->SetText(Format("{0}{1}", message, dots));
            contentText->SetColor(currColor);
            co_await Seconds(kDotSeconds);
        }
        dotCount = (dotCount + 1) % kDotKinds;
    }
}

void LayeredUI_Matching::OnPointerClick(const PointerEvent&) {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    // Only asks for the cancellation; the banner is not closed here.
    if (lobby && lobby->MatchingBtn()) lobby->MatchingBtn()->RequestMatchCancel();
}

// --- The queue.

void MainLobbyUI_LayeredUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("noticePanel", noticePanel);
    fields.Required("questPanel", questPanel);
    fields.Required("friendPanel", friendPanel);
    fields.Optional("matchPanel", matchPanel);
    fields.Required("matchingLayeredUI", matchingLayeredUI);
}

void MainLobbyUI_LayeredUI::OnWake() {
    mainLobbyManager = UIManagerBase::GetManager<UIManager_MainLobby>();
    index = 0;
    elapsedTime = 0;
}

void MainLobbyUI_LayeredUI::Open() {
    UIBase::Open();
    // One routine is enough for the whole list; a second would open banners without the gap
    // between them.
    if (!layeredOpenCorutine.IsRunning()) layeredOpenCorutine = StartRoutine(LayeredOpen());
}

void MainLobbyUI_LayeredUI::Close() {
    layeredOpenCorutine.Stop();
    UIBase::Close();
    // Retired banners return to the pool here and not in Retire, which only starts their closing
    // animation.
    for (const Ref<LayeredUI>& layered : removeQueue) DeleteItem(layered);
    removeQueue.clear();
    layereds.clear();
    currentLayered = nullptr;
}

// Asked by both loops, so while it is true no queued banner is opened and no time is counted. The
// reasons are a trophy or reward pop-up, an open or opening page, an unfinished tutorial and an
// open matchmaking banner.
bool MainLobbyUI_LayeredUI::IsPaused() const {
    if (const Ref<UIManager_MainLobby> lobby = mainLobbyManager) {
        if (lobby->ChanceTrophyPopUpUI() && lobby->ChanceTrophyPopUpUI()->GetObject()->IsActiveInHierarchy())
            return true;
        if (lobby->RewardUI() && lobby->RewardUI()->isOpen()) return true;
        if (lobby->isOpenedPage() || lobby->isOpeningPage) return true;
    }
    if (!UserInfo::Instance().isCompletedAllTutorial()) return true;
    return matchingLayeredUI && matchingLayeredUI->isOpened;
}

// Goes round the list and opens what is not open yet, half a second apart. Banners can therefore
// stand open together, though OnFrame counts the time of only one.
Routine MainLobbyUI_LayeredUI::LayeredOpen() {
    size_t idx = 0;
    for (;;) {
        if (IsPaused() || layereds.empty()) {
            co_await NextFrame();
            continue;
        }
        // The list can shrink during a wait, so the index is checked again before each use.
        if (idx >= layereds.size()) idx = 0;
        const Ref<LayeredUI> layered = layereds[idx++];
        if (layered && !layered->isOpened) {
            layered->Open();
            co_await Seconds(kOpenGapSeconds);
        }
        co_await NextFrame();
    }
}

void MainLobbyUI_LayeredUI::OnFrame() {
    if (IsPaused() || (layereds.empty() && !currentLayered)) return;
    // With several banners, the last in sorted order becomes the current one, and the clock moves
    // with it. If A has run 1.5 seconds when B sorts in behind it, A keeps 1.5 while B counts from
    // its own 0; once B is retired, A goes on from 1.5.
    if (!currentLayered || layereds.size() > 1) {
        if (currentLayered) currentLayered->elapsedTime = elapsedTime;
        if (!layereds.empty()) {
            currentLayered = layereds.back();
            elapsedTime = currentLayered->elapsedTime;
            targetTime = currentLayered->Duration();
        }
    }
    if (!currentLayered) return;
    switch (currentLayered->GetLayeredState()) {
        // Only time spent fully open counts, so the opening animation does not shorten a banner's
        // duration.
        case ELayeredState::OPEN:
            elapsedTime += Clock::Delta();
            if (elapsedTime >= targetTime) Retire(currentLayered);
            break;
        // The banner was swiped away by the player, so its remaining time is dropped.
        case ELayeredState::CLOSE: Retire(currentLayered); break;
        default: break;
    }
}

// Takes its own reference, because OnFrame passes currentLayered itself, which the last line
// empties. With that null, OnFrame picks the next banner and loads its saved time.
void MainLobbyUI_LayeredUI::Retire(Ref<LayeredUI> layered) {
    removeQueue.push_back(layered);
    elapsedTime = 0;
    layered->Close();
    std::erase(layereds, layered);
    currentLayered = nullptr;
}

// Called after SetParent, so that position, size and scale are those wanted under the new parent,
// whatever the pooled banner brought along.
void MainLobbyUI_LayeredUI::Place(Ref<LayeredUI> layered, Vec2 size) {
    if (const Ref<UiRect> rect = layered->GetObject()->GetRect()) {
        rect->SetAnchoredPosition({0, 0});
        rect->SetSize(size);
    }
    layered->GetObject()->SetLocalScale(1);
}

// Friend matches have their own method because they carry data; other types are refused before
// anything is taken from the pool.
void MainLobbyUI_LayeredUI::CreateLayered(ELayeredType type, std::string message, float duration) {
    if (type != ELayeredType::Notice && type != ELayeredType::Quest) {
        return Log::Error("[Error] {0} : {1} wrong LayeredUI type {2}", "MainLobbyUI_LayeredUI", "CreateLayered", type);
    }
    const Ref<LayeredUI> layered = SpawnMaster::SpawnUi<LayeredUI>(GetTemplateName(type), Vec3(0));
    if (!layered) return;
    if (type == ELayeredType::Notice) {
        layered->GetObject()->SetParent(noticePanel);
        layered->SetMessage(std::move(message), duration);
        layered->UpdateUI();
    } else {
        layered->GetObject()->SetParent(questPanel);
        layered->SetMessage(std::move(message), duration);
        // The banner itself decides whether there is progress to show. If not, it goes back to the
        // pool before it enters the list.
        if (const auto quest = layered.As<LayeredUI_Quest>(); quest && !quest->CheckOpenLayeredCondition()) {
            return DeleteItem(layered);
        }
    }
    const Ref<UiRect> mine = GetObject()->GetRect();
    Place(layered, {mine ? mine->Width() : 0, kBannerHeight});
    AddData(layered);
}

void MainLobbyUI_LayeredUI::CreateFriendMatchLayered(ELayeredType type, std::shared_ptr<FriendChatData> data,
                                                     float duration) {
    if (type != ELayeredType::FriendMatch) {
        return Log::Error("[Error] {0} : {1} wrong LayeredUI type {2}", "MainLobbyUI_LayeredUI",
                          "CreateFriendMatchLayered", type);
    }
    const Ref<LayeredUI> layered = SpawnMaster::SpawnUi<LayeredUI>(GetTemplateName(type), Vec3(0));
    if (!layered) return;
    layered->GetObject()->SetParent(friendPanel);
    // The text stays empty; the call is there for the duration. The data must be set before
    // UpdateUI, which fills the banner.
    layered->SetMessage("", duration);
    if (const Ref<LayeredUI_FriendMatch> banner = layered.As<LayeredUI_FriendMatch>()) banner->SetData(std::move(data));
    layered->UpdateUI();
    const Ref<UiRect> mine = GetObject()->GetRect();
    Place(layered, mine ? mine->Size() : Vec2(0));
    AddData(layered);
}

void MainLobbyUI_LayeredUI::AddData(Ref<LayeredUI> layered) {
    if (!layered) return;
    // Hidden until its turn comes: while the queue waits, as behind an open page, a banner must not stand on screen
    // unopened.
    layered->GetObject()->SetActive(false);
    // Rises with each banner, so it gives the order of arrival among banners of one type.
    layered->createIndex = ++index;
    layereds.push_back(layered);
    // Sorts by type, then by arrival. With types 0 and 1, the order (0, first), (1, second) plus
    // (0, third) becomes first, third, second, and OnFrame takes the back: second.
    std::ranges::stable_sort(layereds, [](const Ref<LayeredUI>& a, const Ref<LayeredUI>& b) {
        if (a->layeredType() != b->layeredType()) return a->layeredType() < b->layeredType();
        return a->createIndex < b->createIndex;
    });
}

// The current banner is retired, which also resets the clock. A waiting one leaves the list
// without touching the clock. One no longer listed only logs a warning, so a second tap cannot put
// it into removeQueue twice.
void MainLobbyUI_LayeredUI::CloseLayeredPopUp(Ref<LayeredUI> layered) {
    if (!layered) return;
    if (layered == currentLayered) return Retire(layered);
    if (std::ranges::find(layereds, layered) == layereds.end()) {
        return Log::Warning("[Warning] {0} : {1} Layered not find", "MainLobbyUI_LayeredUI", "CloseLayeredPopUp");
    }
    removeQueue.push_back(layered);
    layered->Close();
    std::erase(layereds, layered);
}

void MainLobbyUI_LayeredUI::DeleteItem(Ref<LayeredUI> layered) {
    // The pool name must be the one the banner was spawned under; both come from GetTemplateName.
    if (layered) ObjectPool::Destroy(layered->GetObject(), GetTemplateName(layered->layeredType()));
}

// These strings are lookup keys for the pool, so their spelling has to match the templates
// exactly.
std::string MainLobbyUI_LayeredUI::GetTemplateName(ELayeredType type) {
    switch (type) {
        case ELayeredType::Notice: return "LayeredNoticeUI";
        case ELayeredType::Quest: return "LayeredQuestUI";
        case ELayeredType::FriendMatch: return "LayeredFriendMatchingUI";
        case ELayeredType::PersonalMatch: return "LayeredPersonalMathcingUI";
    }
    Log::Error("LayeredUI Type is default");
    return "";
}

// --- The helper.

void MainLobbyLayeredUIHelper::NoticeMessageByTextNo(std::string_view textNo, float seconds) {
    NoticeMessageByString(UIText(textNo), seconds);
}

void MainLobbyLayeredUIHelper::NoticeMessageByString(std::string message, float seconds) {
    if (const auto queue = Queue()) queue->CreateLayered(ELayeredType::Notice, std::move(message), seconds);
}

void MainLobbyLayeredUIHelper::QuestMessage() {
    // No text is passed, since the quest banner works out its content by itself.
    if (const auto queue = Queue()) queue->CreateLayered(ELayeredType::Quest, "", kPostedQuestSeconds);
}

void MainLobbyLayeredUIHelper::FriendMessage(std::shared_ptr<FriendChatData> data) {
    if (const auto queue = Queue()) {
        queue->CreateFriendMatchLayered(ELayeredType::FriendMatch, std::move(data), kFriendMatchSeconds);
    }
}

void MainLobbyLayeredUIHelper::CloseLayeredPopup(Ref<LayeredUI> layered) {
    if (const auto queue = Queue()) queue->CloseLayeredPopUp(layered);
}

void MainLobbyLayeredUIHelper::MatchingMessageOpen(std::string message, Color color) {
    const auto queue = Queue();
    const auto banner = queue ? queue->MatchingLayeredUI() : nullptr;
    if (!banner) return;
    // Clears isOpened first, or Open would return at once for a banner that is already up and the
    // new message would get no opening animation.
    banner->InitailizeLayeredUI();
    Log::Info("##################### Message : {0}", message);
    banner->SetMessageByColor(color, std::move(message), LayeredUI::kForever);
    banner->Open();
}

void MainLobbyLayeredUIHelper::MatchingMessageSetText(std::string message, Color color) {
    const auto queue = Queue();
    if (const auto banner = queue ? queue->MatchingLayeredUI() : nullptr) banner->SetText(std::move(message), color);
}

bool MainLobbyLayeredUIHelper::IsMatchingMessageOpen() {
    const auto queue = Queue();
    const auto banner = queue ? queue->MatchingLayeredUI() : nullptr;
    // Tests whether the object is active and not isOpened, so it is already true during the
    // opening animation and still true during the closing one.
    return banner && banner->IsActiveInHierarchy();
}

void MainLobbyLayeredUIHelper::MatchingMessageClose() {
    const auto queue = Queue();
    // The qualified name calls LayeredUI's own Close directly, without virtual dispatch.
    if (const auto banner = queue ? queue->MatchingLayeredUI() : nullptr) banner->LayeredUI::Close();
}

}  // namespace duelgate
