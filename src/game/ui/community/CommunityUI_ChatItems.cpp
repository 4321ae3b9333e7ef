/*
 * Fills the cells of a chat window with items for text, emoticons, match results, match
 * invitations and day lines. A cell picks a pooled item by the type of its entry, puts it inside
 * itself and passes the entry on; the item then draws it and reports its height, to which the cell
 * is resized. An item must get its data before UpdateUI or Open, and a cell must return its old
 * item while it still has the old entry. Invitations also run a countdown and send the player's
 * answer.
 */
#include "game/ui/community/CommunityUI_ChatItems.h"

#include <cmath>

#include "game/assets/ObjectPool.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/DateHelper.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/NewGameLiftClientManager.h"
#include "game/net/NetworkManager.h"
#include "game/ui/community/CommunityUI_ChatUI_New.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIHelper.h"
#include "game/ui/lobby/LobbyManager.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(CommunityItemBase);
REGISTER_COMPONENT(CommunityUI_ChattingMsgItem);
REGISTER_COMPONENT(CommunityUI_ChattingEmoItem);
REGISTER_COMPONENT(CommunityUI_MatchResultItem);
REGISTER_COMPONENT(CommunityUI_MatchRequestingItem);
REGISTER_COMPONENT(CommunityUI_TimeLineItem);

namespace {

using enum EChatDataType;

// Dates arrive in UTC as text. The offset is the one valid at that very moment and not today's, so
// a message keeps its local hour when the clocks change. A text that can't be parsed gives no
// value, and callers must handle that.
std::optional<DateTime> LocalDate(std::string_view date) {
    const auto utc = DateHelper::TryParseToDateTime(TimeManager::DateFormat, date);
    if (!utc) return std::nullopt;
    return *utc + LocalOffsetAt(*utc);
}

Ref<Sprite> FriendCard(const FriendChatData& entry) {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    return ResourceManager::Instance().GetCardImageSprite(store ? store->GetMainCard(entry.GetFriendId()) : "");
}

}  // namespace

// --- The cell.

void CommunityItemBase::Describe(Fields& fields) {
    UIBase::Describe(fields);
}

// The key names both the template to spawn and the pool to return it to, so SetData and ClearItem
// have to get it from the same type. A type without a template is logged and gives an empty key,
// which leaves the cell without an item.
std::string CommunityItemBase::GetTemplateKey(EChatDataType type) {
    switch (type) {
        case MyChattingMsg: return "CMUI_MyChatMsgItem";
        case OtherChattingMsg: return "CMUI_OtherChatMsgItem";
        case MatchResult: return "CMUI_MatchResultItem";
        case MatchRequesting: return "CMUI_MatchRequestingItem";
        case MyEmoticonMsg: return "CMUI_MyChatEmoItem";
        case OtherEmoticonMsg: return "CMUI_OtherChatEmoItem";
        case TimeLine: return "CMUI_TimeLineItem";
        default: break;
    }
    Log::Error("{0} : {1}, EChatDataType({2}) is not implemented.", "CommunityItemBase", "GetTemplateKey", type);
    return {};
}

void CommunityItemBase::ClearItem() {
    // The pool needs the key under which the item was spawned, and that comes from the entry still
    // held here. Clearing or replacing the entry first would send the item to the wrong pool or to
    // none.
    if (item && entry) ObjectPool::Destroy(item->GetObject(), GetTemplateKey(entry->dataType));
    item = nullptr;
}

void CommunityItemBase::SetData(Ref<CommunityUI_ChatUI_New> window, Entry newEntry) {
    // Has to run before the new entry is stored. If a text cell is reused for an emoticon, the old
    // item must go back under the text key.
    ClearItem();
    chatUI = window;
    entry = std::move(newEntry);
    const std::string key = entry ? GetTemplateKey(entry->dataType) : std::string();
    // With no entry or no template the cell is simply empty; UpdateUI, Open and Close then do
    // nothing.
    if (key.empty()) return;
    item = SpawnMaster::SpawnUi<CommunityUI_ChatItemBase>(key, Vec3(0));
    if (!item) return;
    item->GetObject()->SetParent(GetObject());
    // Set after the parent, since position and scale are relative to it. A pooled item may also
    // come back with values from its former place.
    if (const Ref<UiRect> rect = item->GetObject()->GetRect()) rect->SetAnchoredPosition({0, 0});
    item->GetObject()->SetLocalScale(Vec3(1));
    item->SetData(this, entry);
}

void CommunityItemBase::UpdateUI() {
    if (item) item->UpdateUI();
}

void CommunityItemBase::Open() {
    if (!item) return;
    // The cell opens before the item inside it, and Close goes the other way round.
    UIBase::Open();
    item->Open();
}

void CommunityItemBase::Close() {
    if (!item) return;
    item->Close();
    UIBase::Close();
}

void CommunityItemBase::ResizeUI(float height) {
    // Only the height follows the content; the width stays as the list gave it.
    if (const Ref<UiRect> rect = GetObject()->GetRect()) rect->SetSize({rect->Width(), height});
}

// --- What the items share.

void CommunityUI_ChatItemBase::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("contentRtf", contentRtf);
}

void CommunityUI_ChatItemBase::SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) {
    targetUI = cell;
    baseData = std::move(entry);
}

float CommunityUI_ChatItemBase::GetHeight() const {
    const Ref<UiRect> rect = GetObject()->GetRect();
    return rect ? rect->Height() : 0;
}

float CommunityUI_ChatItemBase::ContentHeight() const {
    // Without a content rectangle the item's own height stands in for it.
    return contentRtf ? contentRtf->Height() : GetHeight();
}

// Runs after layout because the height of a wrapped text is known only then. Derived items turn
// the content height into a total through MeasuredHeight; no value means that the size is left
// alone.
void CommunityUI_ChatItemBase::OnAfterLayout() {
    const std::optional<float> height = MeasuredHeight(ContentHeight());
    if (!height) return;
    // Setting a size can cause another layout, which leads back here. Stopping at an unchanged
    // height ends that loop and spares the cell needless resizing.
    if (*height == prevHeight) return;
    prevHeight = *height;
    if (const Ref<UiRect> rect = GetObject()->GetRect()) rect->SetSize({rect->Width(), *height});
    if (targetUI) targetUI->ResizeUI(*height);
}

// --- A line of text.

void CommunityUI_ChattingMsgItem::Describe(Fields& fields) {
    CommunityUI_ChatItemBase::Describe(fields);
    fields.Optional("isMine", isMine);
    fields.Optional("mainHeroImg", mainHeroImg);
    fields.Optional("sendDateTxt", sendDateTxt);
    fields.Optional("senderNicknameTxt", senderNicknameTxt);
    fields.Optional("messageTxt", messageTxt);
}

void CommunityUI_ChattingMsgItem::SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) {
    CommunityUI_ChatItemBase::SetData(cell, entry);
    // Parsed once here, so redraws work from the ready parts. A null entry clears them and does
    // not leave the previous message in a reused item.
    chattingMsgData = entry ? std::optional(FriendChatData::ChattingMessageData::CreateData(*entry)) : std::nullopt;
}

// Builds a twelve-hour time after a text for the half of the day. Local 9:05 gives text 00318 and
// 09:05, while 15:07 gives text 00319 and 03:07. An unreadable date gives an empty string.
// Emoticons use it too, so both kinds of message show the same form.
std::string CommunityUI_ChattingMsgItem::SendDateText(std::string_view sendDate) {
    const auto local = LocalDate(sendDate);
    if (!local) return {};
    const int hour = local->Hour();
    return Format("{0} {1:D2}:{2:D2}", UIText(hour < 12 ? "00318" : "00319"), hour < 12 ? hour : hour - 12,
                  local->Minute());
}

std::optional<float> CommunityUI_ChattingMsgItem::MeasuredHeight(float contentHeight) const {
    // The player's own messages have a least height of 90 and otherwise 20 more than the content:
    // 60 becomes 90, and 100 becomes 120. Messages of others add the nickname's height: content 60
    // with a nickname of 24 gives 104.
    if (isMine) return contentHeight <= 90 ? 90 : contentHeight + 20;
    const float nickname = senderNicknameTxt ? senderNicknameTxt->GetObject()->GetRect()->Height() : 0;
    return contentHeight + nickname + 20;
}

void CommunityUI_ChattingMsgItem::UpdateUI() {
    if (!chattingMsgData || !baseData) return Log::Error("ChattingMessageData is null reference.");
    // The picture is the friend's main card, looked up at each redraw, so a card changed in the
    // meantime appears with the next one.
    if (mainHeroImg) mainHeroImg->SetSprite(FriendCard(*baseData));
    // Both texts are the players' own: their labels show markup as it stands.
    if (senderNicknameTxt) senderNicknameTxt->SetText(chattingMsgData->senderNickname);
    if (messageTxt) messageTxt->SetText(chattingMsgData->message);
    if (sendDateTxt) sendDateTxt->SetText(SendDateText(chattingMsgData->sendDate));
}

// --- An emoticon.

void CommunityUI_ChattingEmoItem::Describe(Fields& fields) {
    CommunityUI_ChatItemBase::Describe(fields);
    fields.Optional("isMine", isMine);
    fields.Optional("mainHeroImg", mainHeroImg);
    fields.Optional("sendDateTxt", sendDateTxt);
    fields.Optional("senderNicknameTxt", senderNicknameTxt);
    fields.Required("emoticonUI", emoticonUI);
}

void CommunityUI_ChattingEmoItem::SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) {
    CommunityUI_ChatItemBase::SetData(cell, entry);
    // The entry's msgJson says which emoticon to show. It is only loaded here; UpdateUI opens it.
    if (entry) emoticonUI->SetData(entry->msgJson, false, true);
}

void CommunityUI_ChattingEmoItem::UpdateUI() {
    if (!baseData) return;
    if (mainHeroImg) mainHeroImg->SetSprite(FriendCard(*baseData));
    if (senderNicknameTxt) senderNicknameTxt->SetText(baseData->senderNickname);
    if (sendDateTxt) sendDateTxt->SetText(CommunityUI_ChattingMsgItem::SendDateText(baseData->sendDate));
    emoticonUI->Open();
}

// --- A match's result.

void CommunityUI_MatchResultItem::Describe(Fields& fields) {
    CommunityUI_ChatItemBase::Describe(fields);
    fields.Required("myNicknameTxt", myNicknameTxt);
    fields.Required("myResultTxt", myResultTxt);
    fields.Optional("myRankImg", myRankImg);
    fields.Required("otherNicknameTxt", otherNicknameTxt);
    fields.Required("otherResultTxt", otherResultTxt);
    fields.Optional("otherRankImg", otherRankImg);
}

void CommunityUI_MatchResultItem::SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) {
    CommunityUI_ChatItemBase::SetData(cell, entry);
    // The message may not yield a result, and then no value is stored. UpdateUI logs that and
    // leaves the labels alone.
    matchResultData = entry ? FriendChatData::MatchResultData::CreateData(*entry) : std::nullopt;
}

void CommunityUI_MatchResultItem::Open() {
    UIBase::Open();
    // The item keeps the height of its layout, so the cell is fitted once on opening.
    if (targetUI) targetUI->ResizeUI(GetHeight());
}

void CommunityUI_MatchResultItem::UpdateUI() {
    if (!matchResultData || !baseData) return Log::Error("MatchResultData is null reference.");
    // The message stores its results by sender and receiver, but the item shows them as mine and
    // the other's. If the friend sent it, my side takes the receiver's nickname, result and rank,
    // and the other side takes the sender's. All three must switch together, or a name would stand
    // beside the wrong result.
    const bool sentByMe = baseData->senderId == UserInfo::Instance().Id;
    const auto& result = *matchResultData;
    const auto side = [](const Ref<Label>& name, const Ref<Label>& outcome, const Ref<Image>& rank,
                         const std::string& nickname, EGameResult gameResult, ERankRating rating) {
        name->SetText(nickname);
        UIHelper::SetResultText(outcome, gameResult, false);
        if (rank) rank->SetSprite(ResourceManager::Instance().GetRankMarkSprite(rating));
    };
    side(myNicknameTxt, myResultTxt, myRankImg, sentByMe ? baseData->senderNickname : baseData->recverNickname,
         sentByMe ? result.senderResult : result.recverResult,
         sentByMe ? result.senderRankRating : result.recverRankRating);
    side(otherNicknameTxt, otherResultTxt, otherRankImg, sentByMe ? baseData->recverNickname : baseData->senderNickname,
         sentByMe ? result.recverResult : result.senderResult,
         sentByMe ? result.recverRankRating : result.senderRankRating);
}

// --- An invitation.

void CommunityUI_MatchRequestingItem::Describe(Fields& fields) {
    CommunityUI_ChatItemBase::Describe(fields);
    fields.Required("messageTxt", messageTxt);
    fields.Required("cancelBtn", cancelBtn);
    fields.Required("acceptBtn", acceptBtn);
    fields.Required("defuseBtn", defuseBtn);
}

void CommunityUI_MatchRequestingItem::OnWake() {
    cancelBtn->OnClickEvent.Add(this, &CommunityUI_MatchRequestingItem::CancelFriendMatch);
    acceptBtn->OnClickEvent.Add(this, &CommunityUI_MatchRequestingItem::AcceptFriendMatch);
    defuseBtn->OnClickEvent.Add(this, &CommunityUI_MatchRequestingItem::DefuseFriendMatch);
}

void CommunityUI_MatchRequestingItem::OnDisable() {
    // The routine reads baseData on each pass, so it is stopped before the data goes. A pooled
    // item thus keeps neither a running timer nor an old invitation.
    timerCor.Stop();
    baseData.reset();
}

void CommunityUI_MatchRequestingItem::Open() {
    messageTxt->SetText("");
    UIBase::Open();
    // The sender may only cancel, the receiver may accept or refuse. The buttons are set at each
    // opening because a reused item may have shown the other side before.
    const bool mine = baseData && baseData->senderId == UserInfo::Instance().Id;
    cancelBtn->GetObject()->SetActive(mine);
    acceptBtn->GetObject()->SetActive(!mine);
    defuseBtn->GetObject()->SetActive(!mine);
    UpdateUI();
    if (targetUI) targetUI->ResizeUI(GetHeight());
    // Stopping first ensures that a second Open does not leave two countdowns running on the same
    // timer.
    timerCor.Stop();
    timerCor = StartRoutine(CountDown());
}

void CommunityUI_MatchRequestingItem::Close() {
    timerCor.Stop();
    timer = 0;
    UIBase::Close();
}

void CommunityUI_MatchRequestingItem::UpdateUI() {
    // Stands in the label until the countdown writes its first number.
    messageTxt->SetText("Requesing...");
}

std::string CommunityUI_MatchRequestingItem::OtherPartyId() const {
    return baseData ? baseData->GetFriendId() : std::string();
}

// Waits until the invitation has its msgJson, since the answers need it, then counts down to the
// end of the invitation and times it out. It leaves early if the data is gone or a date can't be
// read.
Routine CommunityUI_MatchRequestingItem::CountDown() {
    while (baseData && baseData->msgJson.empty()) co_await NextFrame();
    if (!baseData) co_return;
    const auto sent = DateHelper::TryParseToDateTime(TimeManager::DateFormat, baseData->sendDate);
    const auto now = DateHelper::TryParseToDateTime(TimeManager::DateFormat, TimeManager::Today());
    if (!sent || !now) {
        co_await NextFrame();
        co_return;
    }
    const DateTime end = sent->AddSeconds(FriendChatDataManager::kMatchRequestSeconds);
    // Whole seconds left, cut and not rounded: an end 17.9 seconds away starts at 17. The current
    // time is read only once; after that the frame times are subtracted. An invitation that has
    // already run out starts at zero or below, skips the loop and times out at once.
    timer = static_cast<float>(std::trunc((end - *now).TotalSeconds()));
    const auto line = [this] {
        // The last frame can take the timer below zero, so the shown number is held at 0. A timer
        // of 4.98 shows as 4.
        return Text::Replace(UIText("00456"), "[data1]", std::to_string(static_cast<int>(std::max(timer, 0.0f))));
    };
    if (timer > 0) {
        messageTxt->SetText(std::to_string(static_cast<int>(timer)));
        co_await NextFrame();
        while (timer > 0) {
            timer -= Clock::Delta();
            messageTxt->SetText(line());
            // No wait after the last step, so the timeout follows in the same frame in which the
            // timer runs out.
            if (timer > 0) co_await NextFrame();
        }
    }
    timer = 0;
    messageTxt->SetText(line());
    TimeoutFriendMatch();
}

Routine CommunityUI_MatchRequestingItem::RetryTimeout() {
    co_await NextFrame();
    TimeoutFriendMatch();
}

void CommunityUI_MatchRequestingItem::TimeoutFriendMatch() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // With no invitation or no store there is nobody to answer, so the item only closes.
    if (!baseData || !store) return Close();
    // An empty msgJson means that there is no invitation to report to the other player, so only
    // the chat window's matching data is cleared.
    if (baseData->msgJson.empty()) {
        if (targetUI && targetUI->ChatUI()) targetUI->ChatUI()->ClearMatchingData();
    } else if (NetworkManager::IsRequesting()) {
        // The hub's queue would drop the answer: try again next frame.
        timerCor = StartRoutine(RetryTimeout());
        return;
    } else {
        store->MyFriendChatDataMg().TimeOutFriendMatch(OtherPartyId(), baseData->msgJson);
    }
    Close();
}

void CommunityUI_MatchRequestingItem::AcceptFriendMatch() {
    const Ref<LobbyManager> lobby = LobbyManager::Instance();
    const Ref<NewGameLiftClientManager> matchmaker = lobby ? lobby->Matchmaker() : nullptr;
    // A matchmaker that is already at work ends the tap without a message. The deck checks come
    // next, each with its own text, because accepting leads into a match that needs a usable deck.
    if (matchmaker && matchmaker->isRequesting()) return;
    UserInfo& user = UserInfo::Instance();
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (store && store->isBugDeck(user.GetCurrentDeck())) return ForwardCanvasHelper::ShowMessageByTextNo("00073", 1);
    if (!user.GetCurrentDeck().isFilled()) return ForwardCanvasHelper::ShowMessageByTextNo("00046", 1);
    // While a request runs the answer would be dropped: the item stays open to be tapped again.
    if (!store || !baseData || NetworkManager::IsRequesting()) return;
    // The data is used before Close, since closing can disable the item and OnDisable clears
    // baseData.
    store->MyFriendChatDataMg().AcceptFriendMatch(OtherPartyId(), baseData->msgJson);
    Close();
}

void CommunityUI_MatchRequestingItem::DefuseFriendMatch() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    // While another request runs the tap has no effect and the item stays open, as with accepting.
    if (!store || !baseData || NetworkManager::IsRequesting()) return;
    store->MyFriendChatDataMg().DenyFriendMatch(OtherPartyId(), baseData->msgJson);
    Close();
}

void CommunityUI_MatchRequestingItem::CancelFriendMatch() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    if (!baseData)
        return Log::Error("{0} : {1}, no invitation", "CommunityUI_MatchRequestingItem", "CancelFriendMatch");
    if (!store || NetworkManager::IsRequesting()) return;
    // Passes the player's own id, where the other answers pass the friend's. The cancel button
    // shows only on invitations that the player sent, so this is the sender's id.
    store->MyFriendChatDataMg().CancelFriendMatch(UserInfo::Instance().Id, baseData->msgJson);
    Close();
}

// --- A day.

void CommunityUI_TimeLineItem::Describe(Fields& fields) {
    CommunityUI_ChatItemBase::Describe(fields);
    fields.Optional("dateText", dateText);
}

void CommunityUI_TimeLineItem::SetData(Ref<CommunityItemBase> cell, std::shared_ptr<FriendChatData> entry) {
    CommunityUI_ChatItemBase::SetData(cell, entry);
    // Only the date matters to this item. A null entry leaves it empty, and UpdateUI then finds no
    // date to draw.
    sendDate = entry ? entry->sendDate : std::string();
}

void CommunityUI_TimeLineItem::UpdateUI() {
    const auto local = LocalDate(sendDate);
    // A date that can't be read leaves the label's present text in place.
    if (!dateText || !local) return;
    // The day is taken after the change to local time, so a message sent late in the evening in
    // UTC can stand under the next day. Month and day get two digits, as in 03 for March.
    dateText->SetText(Format("{0}-{1,2:D2}-{2,2:D2}", local->Year(), local->Month(), local->Day()));
}

}  // namespace duelgate
