#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/lobby/data/CS_Reward.h"
#include "game/ui/framework/PopUpUI.h"
#include "game/ui/shop/TakeRewardUI.h"
#include "platform/math/Vector.h"

namespace duelgate {

class CardInfoUI;
class CustomButton;
class EmoticonUI;
class Image;
class Label;
class PieceInfoUI;
struct UICardData;

/// A cell of the reward screen's result grid: one entry that the reward gave. Each kind takes entries of its own
/// reward types; another type is logged and leaves the template's defaults.
class ResultItemUIBase : public UIBase {
public:
    static constexpr std::string_view ITEM_BACKPANEL_COMMON = "resultItem_backPanel_Common";
    static constexpr std::string_view ITEM_BACKPANEL_EPIC = "resultItem_backPanel_Epic";
    static constexpr std::string_view ITEM_BACKPANEL_LEGEND = "resultItem_backPanel_Legend";

    void Describe(Fields& fields) override;

    virtual void SetData(TakeRewardUI::Entry data) = 0;
    virtual void UpdateUI() = 0;

    const TakeRewardUI::Entry& RefData() const { return refData; }

protected:
    /// Keeps the entry; false, with a log line for another type, unless it is of `type` or `otherType`.
    bool Accepts(const TakeRewardUI::Entry& data, ERewardType type, std::optional<ERewardType> otherType = {});

    Ref<Label> itemCountText;
    TakeRewardUI::Entry refData;
};

/// A cell of something that the backend may have turned partly into gold, which it shows beside it.
class ResultItemUI_Converted : public ResultItemUIBase {
public:
    void Describe(Fields& fields) override;

protected:
    void DrawConvertedGold(int gold);
    /// Shows the converted gold's mark only when there is converted gold.
    void ShowConvertedGold(int gold);

private:
    Ref<Object> convertedGold;
    Ref<Label> convertedGoldText;
};

/// Gold or gems, with the amount.
class ResultItemUI_GameMoney : public ResultItemUIBase {
public:
    void Describe(Fields& fields) override;
    void SetData(TakeRewardUI::Entry data) override;
    void UpdateUI() override;

private:
    Ref<Image> backPanelImage;
    Ref<Image> gameMoneyImage;
    std::shared_ptr<TakeRewardUI::GoldInfo> goldItemData;
    std::shared_ptr<TakeRewardUI::CashInfo> cashItemData;
};

/// A card's face, with the copies got and the gold of those that were converted.
class ResultItemUI_Card : public ResultItemUI_Converted {
public:
    void Describe(Fields& fields) override;
    void SetData(TakeRewardUI::Entry data) override;
    void UpdateUI() override;
    void Open() override;

private:
    Ref<CardInfoUI> cardInfoUI;
    std::shared_ptr<TakeRewardUI::CardInfo> cardInfoData;
    Ref<Object> cardEffect;
};

/// A card's piece on a back panel of its class, with the pieces got and the gold of those that were converted.
class ResultItemUI_Piece : public ResultItemUI_Converted {
public:
    void Describe(Fields& fields) override;
    void SetData(TakeRewardUI::Entry data) override;
    void UpdateUI() override;
    void Open() override;

private:
    Ref<Image> backPanelImage;
    Ref<PieceInfoUI> pieceInfoUI;
    std::shared_ptr<TakeRewardUI::PieceInfo> pieceInfoData;
};

/// An emoticon, playing, with the gold given in its place.
class ResultItemUI_Emoticon : public ResultItemUI_Converted {
public:
    void Describe(Fields& fields) override;
    void SetData(TakeRewardUI::Entry data) override;
    void UpdateUI() override;
    void Open() override;

private:
    Ref<EmoticonUI> emoticonUI;
    std::shared_ptr<TakeRewardUI::EmoticonInfo> emoticonInfoData;
};

/// A plain reward icon with its amount, for one reward record of the backend. It is reused: `Close` forgets the
/// record.
class LobbyRewardItemUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(const CS_Reward::RewardData& rewardData);

    /// Draws the record it holds, if any, and shows.
    void Open() override;
    void Close() override;
    void UpdateUI();

    const std::optional<CS_Reward::RewardData>& Record() const { return rewardData; }

private:
    void Initailized();
    void ShowMarks(bool card, bool piece);
    void SetIconSize(Vec2 size);

    std::optional<CS_Reward::RewardData> rewardData;
    Ref<Label> amountText;
    Ref<Image> itemImage;
    Ref<Object> rewardCardInfoObject;
    Ref<Image> rewardCardInfoFrame;
    Ref<Object> rewardPieceInfoObject;
    Ref<Image> rewardPieceInfoFrame;
    Vec2 boxItemSize{0};
    Vec2 moneyItemSize{0};
};

/// A card's piece: its picture in the frame of its class.
class PieceInfoUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Keeps the card and draws at once.
    void SetData(const UICardData& data);
    void UpdateUI();

private:
    std::shared_ptr<UICardData> refData;
    Ref<Image> cardImage;
    Ref<Image> cardFrame;
};

/// Gathers the cards that the player got for the first time, and greets them when the deck page opens: the most
/// valuable one, and how many others came with it.
class NewCardPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    /// A card without an interface record is logged and left out.
    void SetData(std::string cardNo);
    int newCardCount() const { return static_cast<int>(m_UICardDataList.size()); }

    /// Highest class first, then highest cost; equal cards keep the order in which they came.
    void UpdateUI();

    const std::vector<std::shared_ptr<UICardData>>& UICardDataList() const { return m_UICardDataList; }

protected:
    void OnOpenPopUp() override { UpdateUI(); }
    void OnClosePopUP() override { m_UICardDataList.clear(); }

private:
    Ref<CardInfoUI> m_NewCardInfoUI;
    Ref<Label> m_MessageText;
    std::vector<std::shared_ptr<UICardData>> m_UICardDataList;
};

/// One card, with its name and an OK button that closes it and then calls back once.
class NewCardInfoPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void SetData(const std::string& cardNo, std::function<void()> onCloseCallback);
    void Close() override;

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    Ref<CardInfoUI> cardui;
    Ref<Label> cardName;
    Ref<Label> message;
    Ref<CustomButton> okBtn;
    std::function<void()> onClose;
};

}  // namespace duelgate
