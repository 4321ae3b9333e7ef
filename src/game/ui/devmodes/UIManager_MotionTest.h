#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CardData.h"
#include "game/match/HandCardData.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIItemCreator.h"
#include "game/ui/framework/UIManagerBase.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CustomButton;
class Image;
class InGameUI_MotionTest_AllocateCard;
class Label;
class UiRect;

/// One cell of the motion test's card picker: the card's picture and its stock. A tap picks the card.
class InGameUI_MotionTest_AllocateCard_Card : public UIBase, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<InGameUI_MotionTest_AllocateCard> parent, int index, std::string key, int count);
    void OnPointerClick(const PointerEvent& event) override;

    Ref<InGameUI_MotionTest_AllocateCard> parentUI;
    std::string cardKey;
    int idx = 0;
    int cardCount = 0;

private:
    Ref<Image> cardImg;
    Ref<Label> cardCountTxt;
};

/// The motion test's card picker: every character, building and spell card, each with a stock that placing never
/// lowers. A tap puts the card into one of the tester's hand slots and starts its placement as from the hand.
class InGameUI_MotionTest_AllocateCard : public UIBase {
public:
    struct CardInfo {
        std::shared_ptr<CardData> data;
        int cardCount = 0;
    };

    void Describe(Fields& fields) override;
    void SetData(std::map<std::string, CardInfo> cardDatas);
    void Open() override;
    void Close() override;
    void UpdateUI();
    void UpdateItem(int index, Ref<InGameUI_MotionTest_AllocateCard_Card> item);
    void SelectCard(Ref<InGameUI_MotionTest_AllocateCard_Card> selectedCard);

    /// The cards offered, in display order.
    const std::vector<CardInfo>& Cards() const { return cards; }

protected:
    void OnWake() override;

private:
    /// The hand slot that the card goes to, with the card set in it; -1 without a deck.
    int ChooseHandSlot(const std::string& key, const HandCardData& card, bool isSpell);

    std::map<std::string, CardInfo> cardInfos;
    std::vector<CardInfo> cards;
    bool hasData = false;
    Ref<UiRect> contentRtf;
    Ref<InGameUI_MotionTest_AllocateCard_Card> itemTemplate;
    std::optional<UIItemCreator<InGameUI_MotionTest_AllocateCard_Card>> itemCreator;
    Ref<CustomButton> cancelBtn;
    Ref<Label> remainedCardCountTxt;
};

/// The tester's controls in the motion-test scene: place a card, switch the battle on and off, reset the own field,
/// make every fighting unit use all its skills, and switch the invincibility of fighting characters.
class UIManager_MotionTest : public UIManagerBase {
public:
    static constexpr int kCardStock = 9999;

    void Describe(Fields& fields) override;

    void UpdateUI();
    void OpenAllocateCardUI();
    void StartBattleAndStop();
    void InitField();
    void UseAllSkill();
    void ChangeImmotalMode();

    /// The battle switch, which the motion test's turns follow.
    bool IsReadyBattle = false;

    /// Whether fighting characters are healed in every frame.
    bool IsOnImmotal = true;

protected:
    void OnWake() override;

private:
    Routine ReadyBattleReady();

    Ref<InGameUI_MotionTest_AllocateCard> allocateCardUI;
    Ref<CustomButton> allocateCardBtn;
    Ref<CustomButton> startBattleBtn;
    Ref<Label> startBattleBtnLabel;
    Ref<CustomButton> initFieldBtn;
    Ref<CustomButton> useAllSkillBtn;
    Ref<CustomButton> immotalBtn;
    Ref<Label> immotalBtnLabel;
    Ref<UiRect> noticeRtf;
};

}  // namespace duelgate
