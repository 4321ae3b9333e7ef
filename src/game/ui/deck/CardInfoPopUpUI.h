#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CardData.h"
#include "game/core/ECardType.h"
#include "game/ui/deck/CardInfoUI.h"
#include "game/ui/deck/CardSkillUIData.h"
#include "game/ui/framework/CustomScrollItem.h"
#include "game/ui/framework/PopUpUI.h"
#include "platform/collections/OrderedMap.h"
#include "platform/routine/Event.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class CustomButton;
class CustomScrollItemCreator;
class Image;
class Label;
class SkillIconUI;
struct SkillData;
struct SpellData;
struct UICharacterSkillData;
struct UISpellCardData;
struct CharacterData;

/// The item record of card lists.
struct CardItemData {
    std::string cardKey;
    int cardCount = 0;
};

/// The detail of a character or building card: its numbers at a level, the next level's gains, and its two skills.
class CardInfoUI_UnitStatus : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Loads the unit's records at the level (and the next), and draws them. A unit without records keeps its look.
    void SetData(std::string newUnitKey, int count, bool grayEffect, int level, CardInfoUI::EStyle style,
                 bool newShowUpgradeInfo);

    /// Stays hidden without the unit's records.
    void Open() override;
    void Close() override;
    virtual void UpdateUI();

    /// The "Upgrade" of the panel and of its card face.
    void ShowUpgradeEffect();

    const std::string& UnitKey() const { return unitKey; }
    int UnitLevel() const { return unitLevel; }
    bool ShowUpgradeInfo() const { return showUpgradeInfo; }
    const std::shared_ptr<UICardData>& UiCardData() const { return uiCardData; }
    const std::shared_ptr<const CharacterData>& CharData() const { return characterData; }
    const std::shared_ptr<UICardData>& NextLvUICardData() const { return nextLvUICardData; }
    const std::shared_ptr<const CharacterData>& NextLvCharacterData() const { return nextLvCharacterData; }
    Ref<CardInfoUI> CardInfo() const { return cardInfoUI; }
    Ref<SkillIconUI> Skill1IConUI() const { return skill1IconUI; }
    Ref<SkillIconUI> Skill2IConUI() const { return skill2IconUI; }
    /// The skill records as the icons were given them; none for a slot without a skill.
    std::optional<CardSkillUIData> SkillRecord(int slot) const;

    Event<> onOpen;
    Event<> onClose;
    Event<> onNotHaveSkills;
    Event<> onHaveSkills;

protected:
    void OnWake() override;

private:
    std::optional<CardSkillUIData> BuildSkill(const std::shared_ptr<UICharacterSkillData>& ui,
                                              const std::shared_ptr<const SkillData>& current,
                                              const std::shared_ptr<const SkillData>& next) const;

    Ref<Animator> animator;
    std::string unitKey;
    int unitLevel = 1;
    bool showUpgradeInfo = false;
    std::shared_ptr<UICardData> uiCardData;
    std::shared_ptr<const CharacterData> characterData;
    std::shared_ptr<const SkillData> charSkill1Data, charSkill2Data;
    std::shared_ptr<UICharacterSkillData> uiUnitSkill1Data, uiUnitSkill2Data;
    std::shared_ptr<UICardData> nextLvUICardData;
    std::shared_ptr<const CharacterData> nextLvCharacterData;
    std::shared_ptr<const SkillData> nextLvCharSkill1Data, nextLvCharSkill2Data;

    Ref<CardInfoUI> cardInfoUI;
    Ref<Label> CardClass, CardName, CardStory, MaxHp, Damage, AttackSpeed, AttackRange, MoveSpeed;
    Ref<SkillIconUI> skill1IconUI, skill2IconUI;
};

/// The unit panel with a front side of its detail, which a template's button turns.
class CardInfoUI_Character final : public CardInfoUI_UnitStatus {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void UpdateUI() override;
    void UpdateSide();
    bool isOpenedFrontSide() const;

private:
    std::vector<Ref<Object>> frontSide;
};

/// The detail of a spell card: its class and its explanation at a level, with the next level's values.
class CardInfoUI_Spell final : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Loads; `Open` draws.
    void SetData(const UISpellCardData& data, int count, bool grayEffect, int level, CardInfoUI::EStyle style,
                 bool newShowUpgradeInfo);
    void Open() override;
    void Close() override { UIBase::Close(); }
    void UpdateUI();

    const std::shared_ptr<UISpellCardData>& SpellCardData() const { return spellCardData; }
    int CardLevel() const { return cardLevel; }
    Ref<CardInfoUI> cardInfo() const { return cardInfoUI; }

private:
    CardData cardData;
    std::shared_ptr<UISpellCardData> spellCardData;
    std::shared_ptr<const SpellData> curLvSpellData, nextLvSpellData;
    int cardCount = 0;
    int cardLevel = 1;
    CardInfoUI::EStyle style = CardInfoUI::EStyle::Deck;
    bool showUpgradeInfo = false;
    Ref<CardInfoUI> cardInfoUI;
    Ref<Label> cardClass, CardName, SpellExplain;
};

/// One card in detail: the unit panel for a character or building, the spell panel for a spell.
class CardInfoPopUpUI : public PopUpUI, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;

    /// Stores the values; nothing is drawn.
    virtual void SetData(std::string newOwnerId, std::string cardkey, int count, int level,
                         CardInfoUI::EStyle newStyle);

    /// Refused without a card.
    void Open() override;
    /// Forgets the card.
    void Close() override;
    virtual void UpdateUI();

    const std::string& CardKey() const { return cardKey; }
    const std::string& CardOwnerId() const { return cardOwnerId; }
    int CardCount() const { return cardCount; }
    int CardLevel() const { return cardLevel; }
    ECardType CardType() const { return cardType; }
    CardInfoUI::EStyle Style() const { return style; }
    bool ShowUpgradeInfo() const { return showUpgradeInfo; }
    void SetShowUpgradeInfo(bool show) { showUpgradeInfo = show; }
    Ref<CardInfoUI_Character> CharacterCardInfoUI() const { return characterCardInfoUI; }
    Ref<CardInfoUI_Spell> SpellCardInfoUI() const { return spellCardInfoUI; }

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}
    void Initialize();

private:
    std::shared_ptr<CardData> cardData;
    std::string cardKey;
    int cardCost = 1;
    std::string cardOwnerId;
    int cardCount = 0;
    int cardLevel = 1;
    ECardType cardType = ECardType::Error;
    CardInfoUI::EStyle style = CardInfoUI::EStyle::Deck;
    bool showUpgradeInfo = false;
    Ref<CardInfoUI_Character> characterCardInfoUI;
    Ref<Image> characterCardNoticeIcon;
    Ref<CardInfoUI_Spell> spellCardInfoUI;
    Ref<Image> spellCardNoticeIcon;
};

/// A shell for an area's cards, which nothing opens: every operation but `Close` does nothing. Its list's cells
/// (`LobbyCardItemUI`) ask it for their cards.
class CardAreaInfoPopUpUI : public PopUpUI, public IItemData<std::optional<CardItemData>>, public IItemOnClick {
public:
    void Describe(Fields& fields) override;
    void SetData(std::string /*newAreaNo*/, std::string /*newAreaName*/) {}
    void ChangeSide() {}
    void Open() override {}
    void Close() override { PopUpUI::Close(); }
    void UpdateUI() {}
    std::optional<CardItemData> GetItemData(int /*index*/) override { return std::nullopt; }
    void OnClickToItem(const ItemEventData& /*data*/) override {}

    std::string areaNo;

protected:
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    OrderedMap<int, CardItemData> carditemDatas;
    Ref<Label> areaName;
    Ref<Image> areaImage;
    Ref<Label> areaStory;
    Ref<Object> frontSide;
    Ref<Object> backSide;
    Ref<CustomButton> backsideBtn;
    Ref<CustomScrollItemCreator> itemCreator;
};

/// Shows its front side while it is pressed.
class CardInfoPopUpUI_Tooltip : public UIBase,
                                public PointerDownHandler,
                                public PointerUpHandler,
                                public PointerExitHandler {
public:
    void Describe(Fields& fields) override;
    void OnPointerDown(const PointerEvent&) override { SetFront(true); }
    void OnPointerUp(const PointerEvent&) override { SetFront(false); }
    void OnPointerExit(const PointerEvent&) override { SetFront(false); }

private:
    void SetFront(bool shown);
    Ref<Object> frontSide;
};

}  // namespace duelgate
