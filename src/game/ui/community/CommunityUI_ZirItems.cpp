/*
 * Draws the kinds of inbox item and sends the player's deletions and claims to the backend. A cell
 * gives an item its notice through SetData(), then UpdateUI() fills the labels, and after layout
 * the item reports its height back to the cell. Claimable items share a countdown, a grey state
 * and a refusal check, and differ in the request they send. A claim is counted on the window,
 * whose timer watches over it. The notice is shared with the inbox, so an expiry date written here
 * stays with it.
 */
#include "game/ui/community/CommunityUI_ZirItems.h"

#include "game/assets/ResourceHelper.h"
#include "game/assets/ResourceManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/DateHelper.h"
#include "game/core/GlobalGameData.h"
#include "game/core/LocaleManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/LobbyDataManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/MessagePopUpUI.h"
#include "game/ui/shop/ShopBoxPanel.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

REGISTER_COMPONENT(CommunityUI_ZirMsgItem);
REGISTER_COMPONENT(CommunityUI_ZirGiftItem);
REGISTER_COMPONENT(CommunityUI_ZirShopCashItem);
REGISTER_COMPONENT(CommunityUI_ShopLimitPackageItem);

namespace {

// The countdown is refreshed twice a second, so a displayed minute changes at most about half a
// second late.
constexpr float kCountDownSeconds = 0.5f;

Ref<NodeJSRestfulManager> Client() {
    return NetworkManager::Instance()->CommonRequester();
}

const std::string& MyId() {
    return UserInfo::Instance().Id;
}

}  // namespace

// --- What the items share.

void CommunityUI_ZirChatItemBase::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("contentRtf", contentRtf);
}

void CommunityUI_ZirChatItemBase::SetData(Ref<ZirItemBase> cell, Notice notice) {
    targetUI = cell;
    baseData = std::move(notice);
}

float CommunityUI_ZirChatItemBase::GetHeight() const {
    const Ref<UiRect> rect = GetObject()->GetRect();
    return rect ? rect->Height() : 0;
}

// Passes the content's height to the item and its cell, but only when it has changed, since
// setting sizes on every layout would be wasted work.
void CommunityUI_ZirChatItemBase::OnAfterLayout() {
    const float content = contentRtf ? contentRtf->Height() : GetHeight();
    // The added 20 serves the comparison alone: a content height of 180 is remembered as 200,
    // while the sizes are set to 180. As measured is then never 0, a prevHeight of 0 always forces
    // a resize.
    const float measured = content + 20;
    if (measured == prevHeight) return;
    prevHeight = measured;
    if (const Ref<UiRect> rect = GetObject()->GetRect()) rect->SetSize({rect->Width(), content});
    if (targetUI) targetUI->ResizeUI(content);
}

// Takes the notice out of the local inbox by its guid and redraws the row and the window. If it is
// no longer there, nothing is redrawn.
void CommunityUI_ZirChatItemBase::RemoveFromInbox() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto inbox = store ? store->ZirChatDataMg().ZirChatGroup() : nullptr;
    if (!baseData || !inbox || inbox->chatDatas.empty()) return;
    const auto found = std::ranges::find_if(
        inbox->chatDatas, [&](const Notice& notice) { return notice && notice->guid == baseData->guid; });
    if (found == inbox->chatDatas.end()) return;
    // Copied out of the list, because removal invalidates the iterator and any reference into the
    // vector.
    const Notice notice = *found;
    store->ZirChatDataMg().RemoveZirData(notice);
    // Held in a local because window->UpdateUI() refills the cells, which can send this very item
    // back to its pool; the lines after it must not rely on the item's own fields.
    const Ref<CommunityUI_ZirChatUI> window = targetUI ? targetUI->ChatUI() : nullptr;
    if (const Ref<CommunityUI_ZirPanel> panel = window ? window->ChatPageUI() : nullptr) panel->UpdateUI();
    if (window) {
        window->UpdateUI();
        window->ForceResizeUI();
    }
}

// --- A message.

void CommunityUI_ZirMsgItem::Describe(Fields& fields) {
    CommunityUI_ZirChatItemBase::Describe(fields);
    fields.Optional("titleText", titleText);
    fields.Optional("contentText", contentText);
    fields.Optional("contentImage", contentImage);
}

void CommunityUI_ZirMsgItem::SetData(Ref<ZirItemBase> cell, Notice notice) {
    CommunityUI_ZirChatItemBase::SetData(cell, notice);
    // True only if the whole chain down to a non-empty image name exists, which is what lets
    // UpdateUI() dereference img without testing it again.
    hasImage = notice && notice->msgData && notice->msgData->img && !notice->msgData->img->empty();
}

void CommunityUI_ZirMsgItem::UpdateUI() {
    if (!baseData || !baseData->msgData) return;
    if (titleText) titleText->SetText(baseData->msgData->title);
    if (contentText) contentText->SetText(baseData->msgData->body);
    if (!contentImage) return;
    contentImage->GetObject()->SetActive(hasImage);
    if (!hasImage) return;
    if (const Ref<Sprite> sprite = ResourceManager::Instance().lobbySprites.ValueOr(*baseData->msgData->img)) {
        contentImage->SetSprite(sprite);
    }
}

// Deletion is asked about first. The answer can come after the item is gone, hence the test of
// self.
void CommunityUI_ZirMsgItem::OnPointerClick(const PointerEvent&) {
    const Ref<MessagePopUpUI> question = ForwardCanvasHelper::GetMessagePopUpUI();
    if (!question) return;
    question->SetLabels(UIText("00020"), UIText("00476"));
    question->SetActions([self = Ref(this)] {
        if (self) self->Delete();
    });
    question->Open();
}

// Sends the request and removes the notice locally straight after, without looking at a result.
// The request goes first because RemoveFromInbox() may rebind this item.
void CommunityUI_ZirMsgItem::Delete() {
    const Ref<LobbyDataManager> store = LobbyDataManager::Instance();
    const auto inbox = store ? store->ZirChatDataMg().ZirChatGroup() : nullptr;
    if (!baseData || !inbox || inbox->chatDatas.empty()) return;
    Client()->RequestDeleteZirNotificationData(MyId(), baseData->guid);
    RemoveFromInbox();
}

// --- What the claimable items share.

void ZirClaimItem::Describe(Fields& fields) {
    CommunityUI_ZirChatItemBase::Describe(fields);
    fields.Optional("titleText", titleText);
    fields.Optional("expiredDateText", expiredDateText);
    fields.Optional("contentText", contentText);
    fields.Required("recvButton", recvButton);
}

void ZirClaimItem::OnWake() {
    // The test here is what allows the OnReceive() methods to use baseData without checking it.
    recvButton->OnClickEvent.Add(this, [this] {
        if (baseData) OnReceive();
    });
}

void ZirClaimItem::OnEnable() {
    countDown = StartRoutine(TimeCountDown());
}

void ZirClaimItem::OnDisable() {
    countDown.Stop();
}

// Works out an expiry date when the notice came without one: sent on 1 March with a period of 7
// days, it expires on 8 March at the same time. The result is stored in the notice, so a later
// call changes nothing. If the sending date does not parse, the earliest date is stored and the
// item counts as expired.
void ZirClaimItem::FillExpiry(TimeSpan period) {
    if (!baseData || !baseData->ExpiredDate.empty()) return;
    const auto sent = DateHelper::TryParseToDateTime(TimeManager::DateFormat, baseData->sendDate);
    baseData->ExpiredDate =
        sent ? (*sent + period).ToText(TimeManager::DateFormat) : DateTime::Min().ToText(TimeManager::DateFormat);
}

bool ZirClaimItem::IsExpiredDate() const {
    return baseData &&
           DateHelper::DateCompare(TimeManager::DateFormat, TimeManager::Today(), baseData->ExpiredDate) >= 0;
}

// Requires baseData, and the expiry date should be filled in beforehand since it is read here.
void ZirClaimItem::Grey() {
    const bool grey = IsExpiredDate() || baseData->IsConfirmed || baseData->IsApprove;
    if (const Ref<Image> image = recvButton->GetObject()->FindComponent<Image>()) {
        // Null is set on purpose when the item can be claimed, to take off the grey left from an
        // earlier notice or state.
        image->SetMaterial(grey ? ResourceHelper::GetSpriteGrayScaleMaterial() : nullptr);
    }
}

// Stops a second claim on an approved notice and tells the player so. It does not look at
// IsConfirmed or the expiry; the OnReceive() methods deal with those they care about. Requires
// baseData.
bool ZirClaimItem::Refuses() const {
    if (!baseData->IsApprove) return false;
    ForwardCanvasHelper::ShowMessageByTextNo("00422", 1);
    return true;
}

// Called right after a claim is sent, so that the window's timer starts for it. An item outside a
// window is not counted.
void ZirClaimItem::Counted(bool resize) {
    const Ref<CommunityUI_ZirChatUI> window = targetUI ? targetUI->ChatUI() : nullptr;
    if (!window) return;
    window->IncreaseRequestCount();
    if (resize) window->ForceResizeUI();
}

// Shows two units, chosen by size: 2 days, 5 hours and 30 minutes fill in 2 and 5, while 5 hours
// and 30 minutes fill in 5 and 30. With a second or less to go, or a negative span, both are 0.
std::string ZirClaimItem::ExpiredText(TimeSpan remaining, std::string_view daysTextNo, std::string_view hoursTextNo) {
    std::string text;
    int first = 0;
    int second = 0;
    if (remaining.TotalDays() > 1) {
        text = UIText(daysTextNo);
        first = remaining.Days();
        second = remaining.Hours();
    } else {
        text = UIText(hoursTextNo);
        if (remaining.TotalSeconds() > 1) {
            first = remaining.Hours();
            second = remaining.Minutes();
        }
    }
    text = Text::Replace(text, "[data1]", std::to_string(first));
    return Text::Replace(text, "[data2]", std::to_string(second));
}

// Updates the remaining time until it runs out. The wait of a frame at the start lets the cell set
// the notice and its expiry after OnEnable(). The expiry is read once, so a later change to it is
// not noticed by this run.
Routine ZirClaimItem::TimeCountDown() {
    co_await NextFrame();
    while (!IsActiveInHierarchy()) co_await NextFrame();
    if (!baseData) co_return;
    const auto expiry = DateHelper::TryParseToDateTime(TimeManager::DateFormat, baseData->ExpiredDate);
    while (true) {
        const auto now = DateHelper::TryParseToDateTime(TimeManager::DateFormat, TimeManager::Today());
        if (expiredDateText && now) {
            // An expiry that does not parse is treated as the earliest date, which makes the item
            // expire on the first pass.
            const TimeSpan remaining = expiry.value_or(DateTime::Min()) - *now;
            const auto [days, hours] = ExpiryTexts();
            expiredDateText->SetText(ExpiredText(remaining, days, hours));
            // The label is written before this test, so it already shows zeros when OnExpired()
            // runs.
            if (remaining.TotalSeconds() <= 0) {
                OnExpired();
                co_return;
            }
        }
        co_await Seconds(kCountDownSeconds);
    }
}

// --- A gift or a coupon.

void CommunityUI_ZirGiftItem::SetData(Ref<ZirItemBase> cell, Notice notice) {
    ZirClaimItem::SetData(cell, notice);
    isCoupon = notice && notice->dataType == EZirNoticationType::TYPE5;
    FillExpiry(TimeSpan::FromDays(kDays));
    // Items are reused, and a new notice of the same height would otherwise not resize its new
    // cell.
    prevHeight = 0;
}

void CommunityUI_ZirGiftItem::UpdateUI() {
    if (!baseData) return;
    const std::string title = baseData->msgData ? baseData->msgData->title : std::string();
    if (titleText) {
        // The title's object is hidden when there is no title, rather than left in place with
        // empty text.
        titleText->GetObject()->SetActive(!title.empty());
        titleText->SetText(title);
    }
    if (contentText) contentText->SetText(baseData->msgData ? baseData->msgData->body : std::string());
    Grey();
}

// The confirmed case is answered before the kind is looked at, so neither request is sent for it.
void CommunityUI_ZirGiftItem::OnReceive() {
    if (baseData->IsConfirmed) return ForwardCanvasHelper::ShowMessageByTextNo("00453", 1);
    if (isCoupon) return RequestConfirmCoupon();
    RequestConfirmZirReward();
}

void CommunityUI_ZirGiftItem::RequestConfirmZirReward() {
    if (Refuses()) return;
    Client()->ConfirmZirNotificationReward(MyId(), baseData->guid);
    Counted(true);
}

void CommunityUI_ZirGiftItem::RequestConfirmCoupon() {
    if (Refuses()) return;
    Client()->ConfirmCoupon(MyId(), baseData->guid);
    Counted(true);
}

// --- Bought gems.

void CommunityUI_ZirShopCashItem::SetData(Ref<ZirItemBase> cell, Notice notice) {
    ZirClaimItem::SetData(cell, notice);
    FillExpiry(TimeSpan::FromMinutes(kMinutes));
    prevHeight = 0;
}

void CommunityUI_ZirShopCashItem::UpdateUI() {
    if (!baseData) return;
    // The store's notice is titled with the product's id.
    if (titleText) titleText->SetText(baseData->msgData ? ShopProductName(baseData->msgData->title) : std::string());
    if (contentText) contentText->SetText(baseData->msgData ? baseData->msgData->body : std::string());
    Grey();
}

void CommunityUI_ZirShopCashItem::OnReceive() {
    if (baseData->IsConfirmed) return ForwardCanvasHelper::ShowMessageByTextNo("00453", 1);
    RequestConfirmCash();
}

// Passes the player's locale along with the claim. Counting it does not resize the list, unlike
// the claims of gifts and packages.
void CommunityUI_ZirShopCashItem::RequestConfirmCash() {
    if (!baseData || Refuses()) return;
    Client()->ConfirmCash(MyId(), baseData->guid, LocaleManager::Instance()->GetLocale(), false);
    Counted(false);
}

// --- A bought limited package.

void CommunityUI_ShopLimitPackageItem::UpdateUI() {
    if (!baseData) return;
    // Must precede Grey(), which compares the expiry date; repeated calls leave a date that is
    // already set.
    FillExpiry(TimeSpan::FromDays(kDays));
    if (titleText) titleText->SetText(baseData->msgData ? ShopProductName(baseData->msgData->title) : std::string());
    if (contentText && baseData->msgData && baseData->msgData->rewardData) {
        // The reward's contents are the product's id as a string, which leads to a text number and
        // from there to the name put in place of [data1]. If it does not parse, the text is left
        // as it was.
        if (const auto product = baseData->msgData->rewardData->TryParseRewardContents<std::string>()) {
            contentText->SetText(
                Text::Replace(UIText("00337"), "[data1]", UIText(GlobalGameData::GetLimitPackageName(*product))));
        }
    }
    Grey();
}

void CommunityUI_ShopLimitPackageItem::OnReceive() {
    if (baseData->IsConfirmed) return ForwardCanvasHelper::ShowMessageByTextNo("00453", 1);
    // A package is refused here once expired, before a request is made; gifts and bought gems have
    // no such test in their OnReceive().
    if (IsExpiredDate()) return ForwardCanvasHelper::ShowMessageByTextNo("00454", 1);
    RequestConfirmZirReward();
}

void CommunityUI_ShopLimitPackageItem::RequestConfirmZirReward() {
    if (!baseData || Refuses()) return;
    Client()->ConfirmLimitedPackage(MyId(), baseData->guid, false, false);
    Counted(true);
}

}  // namespace duelgate
