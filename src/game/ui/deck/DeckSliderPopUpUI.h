#pragma once

#include <string>

#include "game/ui/framework/PopUpUI.h"

namespace duelgate {

class CustomButton;
class Label;
class Slider;
class UIManager_CardDeck;

/// How many copies of one card the current deck holds: a slider from 0 to the most the deck may take, applied as one
/// insertion or one removal, and a button that takes every copy out.
class DeckSliderPopUpUI : public PopUpUI {
public:
    static constexpr std::string_view kName = "DeckSliderPopUp";

    void Describe(Fields& fields) override;

    /// Refused without a card or while a request runs.
    void Open() override;
    void Close() override;

    void InfoUpdate();
    void ValueIncrease();
    void ValueDecrease();
    void Apply();
    void ExcludeCard();
    void UpdateText();

    std::string selectCardKey;
    int PreCardCount() const { return preCardCount; }
    int NowCardCount() const { return nowCardCount; }
    Ref<Slider> SliderScript();
    Ref<CustomButton> increaseBtn() const { return m_IncreaseBtn; }
    Ref<CustomButton> decreaseBtn() const { return m_DecreaseBtn; }
    Ref<CustomButton> applyBtn() const { return m_ApplyBtn; }
    Ref<CustomButton> excludeBtn() const { return m_ExcludeBtn; }
    /// The deck page, found by its type.
    static Ref<UIManager_CardDeck> DeckManager();

protected:
    void OnWake() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    static void RefreshDeckPage(bool directScroll);

    Ref<Slider> sliderScript;
    Ref<Label> curCountTxt;
    Ref<Label> maxCountTxt;
    int preCardCount = 0;
    int nowCardCount = 0;
    Ref<CustomButton> m_IncreaseBtn;
    Ref<CustomButton> m_DecreaseBtn;
    Ref<CustomButton> m_ApplyBtn;
    Ref<CustomButton> m_ExcludeBtn;
};

}  // namespace duelgate
