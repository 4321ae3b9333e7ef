/*
 * Draws rewards in several forms: cells of a result grid, a plain lobby icon, the picture of a
 * card piece, and two pop-ups for new cards. A cell works in two steps: `SetData` checks the
 * entry's reward type and casts it to the matching info type, then `UpdateUI` draws from that
 * typed pointer and returns early while it is null. The lobby icon holds a raw reward record
 * instead and parses its contents by type at drawing time. Widgets bound as optional in `Describe`
 * are tested before use, so a template may leave them out.
 */
#include "game/ui/shop/RewardItems.h"

#include <algorithm>

#include "game/assets/ResourceManager.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/EmoticonUI.h"
#include "game/ui/framework/CustomButton.h"
#include "game/ui/shop/RewardContents.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

// Stands in for an empty box id in a BOX reward, so that the sprite looked up is "BOX_001_Full".
constexpr std::string_view kDefaultBox = "BOX_001";

}  // namespace

REGISTER_COMPONENT(ResultItemUI_GameMoney);
REGISTER_COMPONENT(ResultItemUI_Card);
REGISTER_COMPONENT(ResultItemUI_Piece);
REGISTER_COMPONENT(ResultItemUI_Emoticon);
REGISTER_COMPONENT(LobbyRewardItemUI);
REGISTER_COMPONENT(PieceInfoUI);
REGISTER_COMPONENT(NewCardPopUpUI);
REGISTER_COMPONENT(NewCardInfoPopUpUI);

// --- The result cells.

void ResultItemUIBase::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("itemCountText", itemCountText);
}

// Stores the entry before checking it, so `RefData` returns even a null or refused one. Null gives
// false without a log line. When `otherType` is left out, the second comparison cannot match,
// because an empty optional never equals a value: a card cell passes only GET_CARD, so a GET_PIECE
// entry is logged and refused.
bool ResultItemUIBase::Accepts(const TakeRewardUI::Entry& data, ERewardType type,
                               std::optional<ERewardType> otherType) {
    refData = data;
    if (!data) return false;
    if (data->rewardType == type || data->rewardType == otherType) return true;
    Log::Error("{0} : {1} Wrong Type : {2}", ClassName(), "SetData", data->rewardType);
    return false;
}

void ResultItemUI_Converted::Describe(Fields& fields) {
    ResultItemUIBase::Describe(fields);
    fields.Optional("convertedGold", convertedGold);
    fields.Optional("convertedGoldText", convertedGoldText);
}

// Writes only the number, with grouped thousands: 12500 reads "12,500". Whether the mark beside it
// is visible is a separate matter, settled by `ShowConvertedGold` when the cell opens.
void ResultItemUI_Converted::DrawConvertedGold(int gold) {
    if (convertedGoldText) convertedGoldText->SetText(Format("{0:#,#}", gold));
}

// Sets the mark both ways, so a cell that showed converted gold before hides it again for an entry
// with 0.
void ResultItemUI_Converted::ShowConvertedGold(int gold) {
    if (convertedGold) convertedGold->SetActive(gold > 0);
}

void ResultItemUI_GameMoney::Describe(Fields& fields) {
    ResultItemUIBase::Describe(fields);
    fields.Optional("backPanelImage", backPanelImage);
    fields.Optional("gameMoneyImage", gameMoneyImage);
}

// Clears both pointers first, so the cell holds gold or cash but not both. A refused entry leaves
// both null, and `UpdateUI` then draws nothing.
void ResultItemUI_GameMoney::SetData(TakeRewardUI::Entry data) {
    goldItemData = nullptr;
    cashItemData = nullptr;
    if (!Accepts(data, ERewardType::GAMEMONEY, ERewardType::CASH)) return;
    if (data->rewardType == ERewardType::GAMEMONEY) {
        // The cast checks the object itself, not its `rewardType`; an entry whose class does not
        // match its type gives null, which `UpdateUI` treats as no data.
        goldItemData = std::dynamic_pointer_cast<TakeRewardUI::GoldInfo>(data);
    } else {
        cashItemData = std::dynamic_pointer_cast<TakeRewardUI::CashInfo>(data);
    }
}

void ResultItemUI_GameMoney::UpdateUI() {
    if (!goldItemData && !cashItemData) return;
    const ResourceManager& resources = ResourceManager::Instance();
    // Past the check above, one pointer is set, and `SetData` fills at most one. So when this is
    // false, `cashItemData` is valid, and the count below can read it without another test.
    const bool isGold = static_cast<bool>(goldItemData);
    // Gold lies on the common panel and cash on the epic one; the choice follows the currency, not
    // the amount.
    if (backPanelImage)
        backPanelImage->SetSprite(
            resources.GetLobbyShopItemSprite(isGold ? ITEM_BACKPANEL_COMMON : ITEM_BACKPANEL_EPIC));
    if (gameMoneyImage)
        gameMoneyImage->SetSprite(resources.GetRewardIconSprite(isGold ? ERewardType::GAMEMONEY : ERewardType::CASH));
    if (itemCountText) itemCountText->SetText(Format("+{0}", isGold ? goldItemData->count : cashItemData->count));
}

void ResultItemUI_Card::Describe(Fields& fields) {
    ResultItemUI_Converted::Describe(fields);
    fields.Optional("cardInfoUI", cardInfoUI);
    fields.Optional("cardEffect", cardEffect);
}

void ResultItemUI_Card::SetData(TakeRewardUI::Entry data) {
    if (!Accepts(data, ERewardType::GET_CARD)) return;
    cardInfoData = std::dynamic_pointer_cast<TakeRewardUI::CardInfo>(data);
    if (!cardInfoData) return;
    // The face needs two records: the player's own, for the card's level, and the interface
    // record, for its looks. If either is absent the face gets no new data, but `cardInfoData` is
    // already set, so the count and the converted gold are still drawn.
    const Inventory::Record held = UserInfo::Instance().inventory.TryGetData(cardInfoData->card.cardNo);
    const auto record = StorageMaster::Common::TryGetUICardData(cardInfoData->card.cardNo);
    if (held && record && cardInfoUI) cardInfoUI->SetData(*record, 0, false, held->level, CardInfoUI::EStyle::Deck);
}

void ResultItemUI_Card::UpdateUI() {
    if (!cardInfoData) return;
    const GetCardData& card = cardInfoData->card;
    if (cardInfoUI) cardInfoUI->UpdateUI();
    // Converted copies count as received: 3 kept and 2 converted read "x5", with the gold for
    // those 2 drawn below.
    if (itemCountText) itemCountText->SetText(Format("x{0}", card.convertedCount + card.cardCount));
    DrawConvertedGold(card.convertedGold);
}

// Shows the cell and its parts but does not write the count or the gold amount; those come from
// `UpdateUI`. Without an entry the converted gold passes as 0, which hides the mark.
void ResultItemUI_Card::Open() {
    UIBase::Open();
    if (cardInfoUI) cardInfoUI->Open();
    if (cardEffect) cardEffect->SetActive(true);
    ShowConvertedGold(cardInfoData ? cardInfoData->card.convertedGold : 0);
}

void ResultItemUI_Piece::Describe(Fields& fields) {
    ResultItemUI_Converted::Describe(fields);
    fields.Optional("backPanelImage", backPanelImage);
    fields.Optional("pieceInfoUI", pieceInfoUI);
}

void ResultItemUI_Piece::SetData(TakeRewardUI::Entry data) {
    if (!Accepts(data, ERewardType::GET_PIECE)) return;
    pieceInfoData = std::dynamic_pointer_cast<TakeRewardUI::PieceInfo>(data);
    if (!pieceInfoData) return;
    // `PieceInfoUI::SetData` draws at once, so the picture changes here already, while the panel,
    // count and gold wait for `UpdateUI`. A card without an interface record leaves the picture as
    // it was.
    if (const auto record = StorageMaster::Common::TryGetUICardData(pieceInfoData->piece.cardNo); record && pieceInfoUI)
        pieceInfoUI->SetData(*record);
}

void ResultItemUI_Piece::UpdateUI() {
    if (!pieceInfoData) return;
    const GetPieceData& piece = pieceInfoData->piece;
    if (backPanelImage) {
        // Hero pieces get the epic panel and Legend pieces the legend one; every other class falls
        // through to the common panel, so a new class would land there too.
        const std::string_view panel = piece.cardClass == ECardClass::ECardClass_Hero     ? ITEM_BACKPANEL_EPIC
                                       : piece.cardClass == ECardClass::ECardClass_Legend ? ITEM_BACKPANEL_LEGEND
                                                                                          : ITEM_BACKPANEL_COMMON;
        backPanelImage->SetSprite(ResourceManager::Instance().GetLobbyShopItemSprite(panel));
    }
    if (pieceInfoUI) pieceInfoUI->UpdateUI();
    // The same sum as for cards: 10 pieces kept and 5 converted read "x15".
    if (itemCountText) itemCountText->SetText(Format("x{0}", piece.convertedCount + piece.pieceCount));
    DrawConvertedGold(piece.convertedGold);
}

void ResultItemUI_Piece::Open() {
    UIBase::Open();
    ShowConvertedGold(pieceInfoData ? pieceInfoData->piece.convertedGold : 0);
}

void ResultItemUI_Emoticon::Describe(Fields& fields) {
    ResultItemUI_Converted::Describe(fields);
    fields.Optional("emoticonUI", emoticonUI);
}

void ResultItemUI_Emoticon::SetData(TakeRewardUI::Entry data) {
    if (!Accepts(data, ERewardType::EMOTICON)) return;
    emoticonInfoData = std::dynamic_pointer_cast<TakeRewardUI::EmoticonInfo>(data);
    if (emoticonInfoData && emoticonUI) emoticonUI->SetData(emoticonInfoData->emoticonID, true, false, {});
}

// Opens the emoticon rather than redrawing it, and leaves `itemCountText` alone, since an emoticon
// entry is drawn without a count.
void ResultItemUI_Emoticon::UpdateUI() {
    if (!emoticonInfoData) return;
    if (emoticonUI) emoticonUI->Open();
    DrawConvertedGold(emoticonInfoData->convertedGold);
}

void ResultItemUI_Emoticon::Open() {
    UIBase::Open();
    if (emoticonUI) emoticonUI->Open();
    ShowConvertedGold(emoticonInfoData ? emoticonInfoData->convertedGold : 0);
}

// --- The lobby's reward icon.

void LobbyRewardItemUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("amountText", amountText);
    fields.Optional("itemImage", itemImage);
    fields.Optional("rewardCardInfoObject", rewardCardInfoObject);
    fields.Optional("rewardCardInfoFrame", rewardCardInfoFrame);
    fields.Optional("rewardPieceInfoObject", rewardPieceInfoObject);
    fields.Optional("rewardPieceInfoFrame", rewardPieceInfoFrame);
    fields.Optional("boxItemSize", boxItemSize);
    fields.Optional("moneyItemSize", moneyItemSize);
}

// Only copies the record. Drawing waits for `Open` or for a direct call of `UpdateUI`, so an icon
// that is already visible needs the latter.
void LobbyRewardItemUI::SetData(const CS_Reward::RewardData& newRewardData) {
    rewardData = newRewardData;
}

// Draws before it shows, so the icon does not appear with its previous contents.
void LobbyRewardItemUI::Open() {
    if (rewardData) UpdateUI();
    UIBase::Open();
}

void LobbyRewardItemUI::Close() {
    Initailized();
    UIBase::Close();
}

// Returns the icon to a blank state for its next use. With the record gone, `UpdateUI` returns at
// once and `Open` shows the icon without drawing, until `SetData` gives a new record. The card and
// piece marks are not touched here; `UpdateUI` sets them.
void LobbyRewardItemUI::Initailized() {
    if (itemImage) itemImage->SetSprite(nullptr);
    if (amountText) amountText->SetText("");
    rewardData.reset();
}

void LobbyRewardItemUI::ShowMarks(bool card, bool piece) {
    if (rewardCardInfoObject) rewardCardInfoObject->SetActive(card);
    if (rewardPieceInfoObject) rewardPieceInfoObject->SetActive(piece);
}

void LobbyRewardItemUI::SetIconSize(Vec2 size) {
    if (itemImage) itemImage->GetRect()->SetSize(size);
}

void LobbyRewardItemUI::UpdateUI() {
    if (!rewardData) return;
    const ResourceManager& resources = ResourceManager::Instance();
    // `onTop` moves the label behind its siblings in the order, so that the count is drawn over
    // the card or piece frame instead of under it.
    const auto setAmount = [this](const std::string& text, bool onTop) {
        if (!amountText) return;
        amountText->SetText(text);
        if (onTop) amountText->GetObject()->MoveToLast();
    };
    const auto parseFailed = [this] { Log::Error("{0} {1} Try parse Fail", ClassName(), "UpdateUI"); };
    // An icon that last showed a card or a piece has its plain picture switched off. It is
    // switched on here for every type, and the card and piece cases switch it off again.
    if (itemImage) itemImage->GetObject()->SetActive(true);

    switch (rewardData->type) {
        case ERewardType::GAMEMONEY:
        case ERewardType::CASH: {
            if (itemImage)
                itemImage->SetSprite(
                    resources.GetRewardIconSprite(GlobalGameData::GetLobbyRewardIconName(rewardData->type)));
            SetIconSize(moneyItemSize);
            // The contents are parsed as a plain integer here; the other cases expect a structure
            // or a box id. The icon and its size are set beforehand, so they change even when the
            // amount cannot be read.
            if (const auto amount = rewardData->TryParseRewardContents<int>()) {
                setAmount(Format("{0}", *amount), false);
            } else {
                parseFailed();
            }
            ShowMarks(false, false);
            break;
        }
        case ERewardType::CARD:
            if (const auto card = rewardData->TryParseRewardContents<RewardCardInfo>()) {
                ShowMarks(true, false);
                if (rewardCardInfoFrame)
                    rewardCardInfoFrame->SetSprite(resources.GetCardFrameImageSprite(card->CardClass));
                // The card's own object and frame take the place of the plain picture.
                if (itemImage) itemImage->GetObject()->SetActive(false);
                // `setAmount` tests the label too, but the font size is read from it before that
                // call, so the test is needed here as well.
                if (amountText)
                    setAmount(GlobalGameData::CreateCardCountText(card->CardCount, amountText->FontSize()), true);
            }
            break;
        case ERewardType::PIECE:
            if (const auto piece = rewardData->TryParseRewardContents<RewardPieceInfo>()) {
                ShowMarks(false, true);
                // The name depends on the card's class. When the sprite set lacks it, the frame
                // keeps its present sprite instead of being emptied.
                const Ref<Sprite> frame =
                    resources.lobbySprites.ValueOr(GlobalGameData::GetPieceFrameName(piece->CardClass));
                if (frame && rewardPieceInfoFrame) rewardPieceInfoFrame->SetSprite(frame);
                if (itemImage) itemImage->GetObject()->SetActive(false);
                if (amountText)
                    setAmount(GlobalGameData::CreateCardCountText(piece->PieceCount, amountText->FontSize()), true);
            }
            break;
        case ERewardType::BOX: {
            const std::optional<std::string> contents = rewardData->TryParseRewardContents<std::string>();
            if (!contents) {
                parseFailed();
                break;
            }
            // The contents are the box id itself: "BOX_002" leads to the sprite "BOX_002_Full". An
            // empty id falls back to the default box. The size changes only along with the sprite,
            // so an unknown box keeps both as they were.
            const std::string boxId = contents->empty() ? std::string(kDefaultBox) : *contents;
            if (const Ref<Sprite> sprite = resources.lobbySprites.ValueOr(boxId + "_Full")) {
                if (itemImage) itemImage->SetSprite(sprite);
                SetIconSize(boxItemSize);
            }
            ShowMarks(false, false);
            // A box has no amount; a reused icon would otherwise still show that of its last reward.
            setAmount("", false);
            break;
        }
        case ERewardType::REWARD_BOX:
            // Unlike BOX, the contents carry an id and a count, so the amount label is filled
            // instead of cleared.
            if (const auto box = rewardData->TryParseRewardContents<RewardBoxInfo>()) {
                if (const Ref<Sprite> sprite = resources.lobbySprites.ValueOr(box->boxID + "_Full");
                    sprite && itemImage)
                    itemImage->SetSprite(sprite);
                SetIconSize(boxItemSize);
                setAmount(Format("{0}", box->boxCount), false);
                ShowMarks(false, false);
            }
            break;
        // Other types are only logged; the picture, amount and marks keep what they had.
        default: Log::Error("[Error] {0} : {1} Not setting type", ClassName(), "UpdateUI"); break;
    }
}

// --- The piece picture.

void PieceInfoUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardImage", cardImage);
    fields.Optional("cardFrame", cardFrame);
}

// Makes its own copy of the record, so the piece does not depend on how long the caller's data
// lives or whether it changes later.
void PieceInfoUI::SetData(const UICardData& data) {
    refData = std::make_shared<UICardData>(data);
    UpdateUI();
}

void PieceInfoUI::UpdateUI() {
    if (!refData) return;
    const ResourceManager& resources = ResourceManager::Instance();
    if (const Ref<Sprite> frame = resources.lobbySprites.ValueOr(GlobalGameData::GetPieceFrameName(refData->cardClass));
        frame && cardFrame)
        cardFrame->SetSprite(frame);
    if (cardImage) cardImage->SetSprite(resources.GetCardImageSprite(refData->cardNo));
}

// --- New cards.

void NewCardPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("m_NewCardInfoUI", m_NewCardInfoUI);
    fields.Optional("m_MessageText", m_MessageText);
}

// Adds to the list rather than replacing it: call it once for each new card before the pop-up
// opens. The same card number given twice makes two entries, and both count in the message.
// Closing the pop-up empties the list.
void NewCardPopUpUI::SetData(std::string cardNo) {
    if (cardNo.empty()) return;
    const auto record = StorageMaster::Common::TryGetUICardData(cardNo);
    if (!record) {
        Log::Error("{0} : {1}, UICardData({2}) not found.", ClassName(), "SetData", cardNo);
        return;
    }
    m_UICardDataList.push_back(record);
}

void NewCardPopUpUI::UpdateUI() {
    if (m_UICardDataList.empty()) return;
    // Sorts a copy, so `UICardDataList` still returns the cards in the order in which they came.
    // The copy shares the records, so only pointers are moved.
    std::vector<std::shared_ptr<UICardData>> ordered = m_UICardDataList;
    // Class decides first and cost only breaks ties: within one class a card of cost 7 goes ahead
    // of one of cost 4, while a higher class wins at any cost. Both comparisons are strict, as the
    // sort requires for equal cards.
    std::ranges::stable_sort(ordered, [](const auto& left, const auto& right) {
        if (left->cardClass != right->cardClass) return left->cardClass > right->cardClass;
        return left->cost > right->cost;
    });
    for (const auto& card : ordered)
        Log::Info("Card Name {0} , Card Class {1}, Card Cost {2}", card->cardName, card->cardClass, card->cost);

    const UICardData& headline = *ordered.front();
    if (m_MessageText) {
        // The headline card is named, so it is left out of the number: with 3 cards the text gets
        // 2 in place of "[data1]". A single card uses another text, which takes no number.
        const int others = static_cast<int>(ordered.size()) - 1;
        m_MessageText->SetText(
            others > 0 ? Format("{0} {1}", headline.cardName, Text::Replace(UIText("00255"), "[data1]", ToText(others)))
                       : Format("{0} {1}", headline.cardName, UIText("00504")));
    }
    // The 1 is passed where the result cell passes the held card's level, so the headline card is
    // shown at level 1.
    if (m_NewCardInfoUI) m_NewCardInfoUI->SetData(headline, 0, false, 1, CardInfoUI::EStyle::Deck);
}

void NewCardInfoPopUpUI::Describe(Fields& fields) {
    PopUpUI::Describe(fields);
    fields.Optional("cardui", cardui);
    fields.Optional("cardName", cardName);
    fields.Optional("message", message);
    fields.Required("okBtn", okBtn);
}

// The button is the one field bound as required, which is why it is used here without a null test.
void NewCardInfoPopUpUI::OnWake() {
    okBtn->OnClickEvent.Add(this, &NewCardInfoPopUpUI::Close);
}

// An unknown card blanks the name and is logged, but the picture keeps its last card. The callback
// is stored in either case, so a caller that waits for the pop-up to close still goes on. It
// replaces a callback that has not run yet.
void NewCardInfoPopUpUI::SetData(const std::string& cardNo, std::function<void()> onCloseCallback) {
    if (const auto record = StorageMaster::Common::TryGetUICardData(cardNo)) {
        if (cardName) cardName->SetText(record->cardName);
        if (cardui) cardui->SetData(*record, 0, false, 1, CardInfoUI::EStyle::Deck);
    } else {
        if (cardName) cardName->SetText("");
        Log::Error("{0} : {1}, UICardData({2}) not found.", ClassName(), "SetData", cardNo);
    }
    onClose = std::move(onCloseCallback);
}

void NewCardInfoPopUpUI::Close() {
    PopUpUI::Close();
    // The exchange empties `onClose` before the call, so a second `Close` calls nothing. It also
    // lets the callback give this pop-up a new card and a new callback: the pop-up is already
    // closed, and nothing is erased afterwards.
    if (const auto callback = std::exchange(onClose, {})) callback();
}

}  // namespace duelgate
