#include "game/ui/profile/UserProfileDeckUI.h"

#include <cmath>

#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/ui/deck/CardInfoPopUpUI.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/profile/MyGameRecordUI_New.h"
#include "platform/object/Fields.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate {

REGISTER_COMPONENT(UserProfileUI);
REGISTER_COMPONENT(UserProfileDeckCardUI);
REGISTER_COMPONENT(UserProfileDeckUI);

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

void UserProfileDeckCardUI::OnBeginDrag(const PointerEvent& event) {
    isScroll = true;
    if (!targetUI) return;
    if (targetUI->MyScroll()) targetUI->MyScroll()->OnBeginDrag(event);
    if (targetUI->ParentScroll()) targetUI->ParentScroll()->OnBeginDrag(event);
}

void UserProfileDeckCardUI::OnDrag(const PointerEvent& event) {
    if (!targetUI) return;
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

void UserProfileDeckUI::SetUserDeck(Ref<PersonalMatchRecordItemUI_New> row, const std::vector<DeckData>* entries) {
    targetUI = row;
    if (!userDeck) userDeck = std::make_shared<Deck>();
    userDeck->Clear();
    if (!entries) return;
    for (const DeckData& entry : *entries) userDeck->AddCard(entry.cardKey, entry.cardCount, entry.level);
}

Ref<ScrollView> UserProfileDeckUI::ParentScroll() const {
    return targetUI ? targetUI->ParentScroll() : nullptr;
}

void UserProfileDeckUI::Open() {
    if (!userDeck) return;
    UIBase::Open();
    itemCreator.UpdateItems(userDeck->GetIncludedCardNoCount(), [&](int index, Ref<UserProfileDeckCardUI> cell) {
        const std::string key = userDeck->GetKeyByIndex(index);
        const std::optional<Deck::CardData> entry = userDeck->TryGetCardData(key);
        if (key.empty() || !entry || !StorageMaster::Common::TryGetUICardData(key)) return;
        cell->SetData(Ref<UserProfileDeckUI>(this), index, key, entry->count, entry->level);
        cell->UpdateUI();
        cell->Open();
    });
}

}  // namespace duelgate
