/*
 * Shows a player's season figures and deck in match record rows, on the own profile page and in a
 * pop-up for a given player. A deck view builds its cards straight from the Deck it is given, and
 * those cards pass drags on to two scroll views. The pop-up hands a player ID to a profile view,
 * which copies the own data at once or queues requests for the record and then the deck. That view
 * then sizes its list and broadcasts, and its cells read their entries by index.
 */
#include "game/ui/profile/UserProfileDeckUI.h"

#include <cmath>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/lobby/data/BroadcastManager.h"
#include "game/lobby/data/UIMessage.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/framework/CustomScrollItemCreator.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/WaitForRequestDataUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/profile/MyGameRecordUI_New.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(UserProfileUI);
REGISTER_COMPONENT(UserProfileDeckCardUI);
REGISTER_COMPONENT(UserProfileDeckUI);
REGISTER_COMPONENT(MyInfoPopUpUI_Info);
REGISTER_COMPONENT(UserInfoProfileUI);
REGISTER_COMPONENT(UserInfoProfileDeckCellUI);
REGISTER_COMPONENT(UserInfoPopUp);

namespace {

constexpr std::string_view kProfileClass = "UserInfoProfileUI";
/// What the cells of a user profile view listen for to read the deck again.
constexpr const char* kDeckCardMessage = "DeckCard";

}  // namespace

void UserProfileUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("userNickname", userNickname);
    fields.Optional("curSeasonRankScore", curSeasonRankScore);
    fields.Optional("curSeasonRanking", curSeasonRanking);
}

void UserProfileUI::Open() {
    UIBase::Open();
    if (!refData) return;
    if (userNickname) userNickname->SetText(refData->Nickname);
    if (curSeasonRankScore) curSeasonRankScore->SetText(std::to_string(refData->currentSeasonRankScore));
    if (curSeasonRanking) curSeasonRanking->SetText(std::to_string(refData->currentSeasonRanking));
}

// --- A card of a deck view.

void UserProfileDeckCardUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("cardInfoUI", cardInfoUI);
}

void UserProfileDeckCardUI::OnWake() {
    originScale = GetObject()->LocalScale();
}

void UserProfileDeckCardUI::SetData(Ref<UserProfileDeckUI> view, int index, std::string cardKey, int copies,
                                    int cardLevel) {
    targetUI = view;
    idx = index;
    cardkey = std::move(cardKey);
    count = copies;
    level = cardLevel;
}

void UserProfileDeckCardUI::UpdateUI() {
    const auto data = StorageMaster::Common::TryGetUICardData(cardkey);
    if (data) cardInfoUI->SetData(*data, count, false, level, CardInfoUI::EStyle::Deck);
}

void UserProfileDeckCardUI::OnPointerDown(const PointerEvent&) {
    // Each press starts as a possible tap. A drag sets the flag, and it stays set past the end of
    // the drag, so a click reported after the release opens no card.
    isScroll = false;
}

void UserProfileDeckCardUI::OnPointerUp(const PointerEvent&) {
    GetObject()->SetLocalScale(originScale);
}

void UserProfileDeckCardUI::OnPointerClick(const PointerEvent&) {
    if (!isScroll && !cardkey.empty()) {
        const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
        if (const Ref<CardInfoPopUpUI> popUp = lobby ? lobby->CardInfoPopUp() : nullptr) {
            popUp->SetData("", cardkey, 0, level, CardInfoUI::EStyle::Deck);
            popUp->Open();
        }
    }
    GetObject()->SetLocalScale(originScale + Vec3(kPressGrowth, kPressGrowth, 0));
}

// The direction is not settled yet and may change from one event to the next, so both scroll views
// are started here and both are ended in OnEndDrag. OnDrag then picks one of them per event.
void UserProfileDeckCardUI::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (!targetUI) return;
    if (targetUI->MyScroll()) targetUI->MyScroll()->OnBeginDrag(event);
    if (targetUI->ParentScroll()) targetUI->ParentScroll()->OnBeginDrag(event);
}

void UserProfileDeckCardUI::OnDrag(const PointerEvent& event) {
    if (!targetUI) return;
    // Compared event by event: a delta of (8, -3) moves the deck strip, (3, 8) moves the outer
    // list, and a tie such as (5, 5) also goes to the outer list.
    if (std::abs(event.delta.x) > std::abs(event.delta.y)) {
        if (targetUI->MyScroll()) targetUI->MyScroll()->OnDrag(event);
    } else if (targetUI->ParentScroll()) {
        targetUI->ParentScroll()->OnDrag(event);
    }
}

void UserProfileDeckCardUI::OnEndDrag(const PointerEvent& event) {
    isScroll = true;
    if (!targetUI) return;
    if (targetUI->MyScroll()) targetUI->MyScroll()->OnEndDrag(event);
    if (targetUI->ParentScroll()) targetUI->ParentScroll()->OnEndDrag(event);
}

// --- A deck view.

void UserProfileDeckUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("itemContentRtf", itemContentRtf);
    fields.Required("itemTemplate", itemTemplate);
    fields.Optional("myScroll", myScroll);
}

void UserProfileDeckUI::OnWake() {
    itemTemplate->SetActive(false);
    itemCreator.SetData(itemContentRtf, itemTemplate);
}

// A null list leaves the deck empty, so a reused row does not keep the cards of its last match.
// Clear works on the deck in place: one handed over through SetData is emptied for its other
// holders too.
void UserProfileDeckUI::SetUserDeck(Ref<PersonalMatchRecordItemUI_New> row, const std::vector<DeckData>* entries) {
    targetUI = row;
    if (!userDeck) userDeck = std::make_shared<Deck>();
    userDeck->Clear();
    if (!entries) return;
    for (const DeckData& entry : *entries) userDeck->AddCard(entry.cardKey, entry.cardCount, entry.level);
}

// Null until SetUserDeck binds a row. A view filled through SetData alone, as on the own profile
// page, has no outer list and drops vertical drags.
Ref<ScrollView> UserProfileDeckUI::ParentScroll() const {
    return targetUI ? targetUI->ParentScroll() : nullptr;
}

void UserProfileDeckUI::Open() {
    if (!userDeck) return;
    UIBase::Open();
    // The index is turned into a key, and the key into copies and level. A cell whose key is
    // empty, not in the deck or without card data is not opened here.
    itemCreator.UpdateItems(userDeck->GetIncludedCardNoCount(), [&](int index, Ref<UserProfileDeckCardUI> cell) {
        const std::string key = userDeck->GetKeyByIndex(index);
        const std::optional<Deck::CardData> entry = userDeck->TryGetCardData(key);
        if (key.empty() || !entry || !StorageMaster::Common::TryGetUICardData(key)) return;
        cell->SetData(Ref<UserProfileDeckUI>(this), index, key, entry->count, entry->level);
        cell->UpdateUI();
        cell->Open();
    });
}

// --- The own profile's tab page.

void MyInfoPopUpUI_Info::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("userProfileUI", userProfileUI);
    fields.Required("userProfileDeckUI", userProfileDeckUI);
}

// Each opening fills a new Deck, so the view holds its own copy of the current one. Both child
// views get their data before Open, because Open is what draws it.
void MyInfoPopUpUI_Info::Open() {
    UIBase::Open();
    UserInfo& user = UserInfo::Instance();
    if (const auto& record = user.GetUserInfoData()) userProfileUI->SetData(*record);
    userProfileUI->Open();
    auto deck = std::make_shared<Deck>();
    for (const DeckData& entry : user.GetCurrentDeck().GetDeckDataList()) {
        deck->AddCard(entry.cardKey, entry.cardCount, entry.level);
    }
    userProfileDeckUI->SetData(std::move(deck));
    userProfileDeckUI->Open();
}

// --- A card of a user profile view.

void UserInfoProfileDeckCellUI::Describe(Fields& fields) {
    CustomScrollItemUIBase::Describe(fields);
    fields.Required("cardInfoUI", cardInfoUI);
}

// The view's broadcast reaches only registered cells. A cell enabled after it was sent would miss
// it, so each cell also reads the deck once on its own here.
void UserInfoProfileDeckCellUI::OnEnable() {
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI, this);
    Listen(kDeckCardMessage);
}

void UserInfoProfileDeckCellUI::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI, this);
}

void UserInfoProfileDeckCellUI::Listen(const std::string& message) {
    if (message != kDeckCardMessage || itemIndex < 0) return;
    const Ref<UserInfoProfileUI> view = FindInParents<UserInfoProfileUI>();
    if (!view) return;
    const std::string key = view->UserDeck().GetKeyByIndex(itemIndex);
    const auto data = key.empty() ? nullptr : StorageMaster::Common::TryGetUICardData(key);
    const std::optional<Deck::CardData> entry = view->UserDeck().TryGetCardData(key);
    if (!data || !entry) return;
    cardInfoUI->SetData(*data, entry->count, false, entry->level, CardInfoUI::EStyle::Deck);
}

// --- A user profile view.

void UserInfoProfileUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("profileUI", profileUI);
    fields.Required("itemCreatorScript", itemCreatorScript);
}

// An empty ID is allowed and clears the deck; Open then refuses to run until a new ID is set. The
// record is not touched here.
void UserInfoProfileUI::SetUserID(std::string id) {
    userId = std::move(id);
    // Its deck belongs to the player now shown.
    userDeck = Deck(userId);
}

// Every card of a deck set this way gets level 1, whatever its entry says. Open fills the own deck
// directly and keeps its levels.
void UserInfoProfileUI::SetUserDeck(const std::vector<DeckData>& entries) {
    userDeck.Clear();
    for (const DeckData& entry : entries) userDeck.AddCard(entry.cardKey, entry.cardCount, 1);
}

// Calls UIBase::Open because Open of this class would start the loading again. The deck must be
// filled by now: its count sizes the list, and only then are the cells told to read it.
void UserInfoProfileUI::Show() {
    UIBase::Open();
    profileUI->Open();
    itemCreatorScript->SetItem(userDeck.GetIncludedCardNoCount(), EVerticalPosType::CENTER, EHorizontalPosType::LEFT,
                               true);
    BroadcastManager::Instance().Broadcast(BroadcastManager::EKey::UI, {kDeckCardMessage});
}

void UserInfoProfileUI::Open() {
    if (userId.empty()) return Log::Error("{0} : {1}, UserId is null reference.", kProfileClass, "Open");
    UserInfo& user = UserInfo::Instance();
    // The own data is at hand, so this path needs no request and works even while another one is
    // running.
    if (userId == user.Id) {
        if (const auto& record = user.GetUserInfoData()) {
            userInfoData = *record;
            profileUI->SetData(*record);
        }
        userDeck.Clear();
        for (const DeckData& entry : user.GetCurrentDeck().GetDeckDataList()) {
            userDeck.AddCard(entry.cardKey, entry.cardCount, entry.level);
        }
        return Show();
    }
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesing..", kProfileClass, "Open");
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    // A record of another player must not stand for this one when its reply fails.
    userInfoData.reset();
    userDeck.Clear();
    // The step may run later, and OnDeactivated can have emptied userId by then, so the request
    // uses a copy.
    const std::string id = userId;
    // Three steps in fixed order: ask for the record, use it to ask for the deck, then show both.
    // The view registers itself before each request, and the replies come back through
    // SetUserInfoData and SetUserDeck.
    hub->EnqueueNA([this, id] {
        OpenRequestWait();
        const Ref<NetworkManager> network = NetworkManager::Instance();
        network->AddObjForRequestProcessing(std::string(kProfileClass), Ref<UserInfoProfileUI>(this));
        network->CommonRequester()->RequestUserInfoData(id, true);
    });
    hub->EnqueueNA([this] {
        // Without the player's record there is no deck to ask for.
        if (!userInfoData)
            return Log::Info("{0} : the user record is missing; the deck is not asked for.", kProfileClass);
        profileUI->SetData(*userInfoData);
        const Ref<NetworkManager> network = NetworkManager::Instance();
        network->AddObjForRequestProcessing(std::string(kProfileClass), Ref<UserInfoProfileUI>(this));
        network->CommonRequester()->RequestUserDeck(userInfoData->ID, userInfoData->CurrentDeckIndex);
    });
    // With no record, the deck is still the one emptied above, so the list is shown without cards.
    hub->EnqueueNA([this] {
        CloseRequestWait();
        Show();
    });
    hub->InvokeNA();
}

void UserInfoProfileUI::Close() {
    profileUI->Close();
    itemCreatorScript->SetItem(0, EVerticalPosType::CENTER, EHorizontalPosType::CENTER, true);
    UIBase::Close();
}

// A deactivated view forgets its player. The next opening needs SetUserID again, which the pop-up
// does on each Open.
void UserInfoProfileUI::OnDeactivated() {
    SetUserID("");
}

// --- The user profile shell.

void UserInfoPopUp::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Required("userProfileUI", userProfileUI);
}

void UserInfoPopUp::Open() {
    if (userId.empty()) return Log::Error("UserInfoPopUp : targetID를 찾을 수 없습니다.");
    PopUpUI::Open();
    userProfileUI->SetUserID(userId);
    userProfileUI->Open();
}

void UserInfoPopUp::Close() {
    PopUpUI::Close();
    userProfileUI->Close();
}

void UserInfoPopUp::OnEnable() {
    PopUpUI::OnEnable();
    BroadcastManager::Instance().RegistListener(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, this);
}

void UserInfoPopUp::OnDisable() {
    BroadcastManager::Instance().UnregistListener(BroadcastManager::EKey::UI_SYSTEM_MESSAGE, this);
    PopUpUI::OnDisable();
}

// Guild messages matter only while the own profile is shown. The message is a std::string, so the
// comparison is by text and the literal works like the named constants.
void UserInfoPopUp::Listen(const std::string& message) {
    if (userId != UserInfo::Instance().Id) return;
    for (const char* guildChange : {UISystemMessage::Guild_Destroy, UISystemMessage::Guild_AcceptJoin,
                                    UISystemMessage::Guild_Banish, "LeaveTheGuild"}) {
        if (message == guildChange) return Close();
    }
}

}  // namespace duelgate
