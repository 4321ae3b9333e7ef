#pragma once

#include <string>
#include <vector>

#include "game/match/HandCardData.h"
#include "game/ui/framework/UIBase.h"
#include "game/ui/framework/UIHelper.h"
#include "platform/math/Color.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class Graphic;
class InGameUI_CardDeck;
class UIFx_Switch;

/// One card of the hand: it draws its slot, answers the finger (a press selects, a hold opens the card's
/// information, a second tap deselects, a drag pulls it out of the hand) and animates every change of its slot. It
/// keeps no game state; the hand decides about selection and placement.
class InGameUI_HandCard : public UIBase, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    /// Interface units of the drag: the card is fully gone at the top limit, back at rest below the bottom one.
    static constexpr float topLimitDragPosY = 240;
    static constexpr float bottomLimitDragPosY = -180;
    static constexpr float kDragDeadZone = 5;

    /// The share of the way to its target look that the card covers each frame.
    static constexpr float kEasing = 0.4f;
    static constexpr float kLongPressSeconds = 0.8f;
    static constexpr float kConsumedDrop = 180;
    static constexpr float kOtherCardsScale = 0.95f;
    static constexpr float kMinDragScale = 0.4f;
    static constexpr float kCardChangeStepSeconds = 0.1f;

    void Describe(Fields& fields) override;

    void SetCard(const std::string& key, int level, int cost, ECardClass cardClass);
    void SetCard(const HandCardData& record);
    void Select();
    void UnSelect(bool playAnimation);
    void InitCardState(bool refresh);
    void Refresh();

    /// The rest look.
    void InitDrag();

    /// `d`: the finger's height above the press, in interface units.
    void DragCard(float d);

    /// Whether the finger is still within the dead zone.
    bool CheckCanDrag(float d) const;
    void ReadyToConsume();
    void SetCardDeckReference(Ref<InGameUI_CardDeck> deck) { cardDeckUiRef = deck; }

    /// The key holds an "S".
    bool IsSpell() const;
    void SetAlpha(float amount);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    Vec3 CurPos() const { return curPos; }
    Vec3 CurScale() const { return curScale; }
    float CurAlpha() const { return curAlpha; }
    Vec3 OriginPos() const { return originPos; }
    int TouchCount() const { return touchCount; }
    Ref<UIFx_Switch> SelectFx() const { return selectFx; }

    int cardIdx = 0;
    HandCardData handCardData;
    bool isSelected = false;
    bool isPressed = false;
    bool isDragging = false;
    Vec3 touchStartPos{0};

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    Ref<InGameUI_CardDeck> Deck() const { return cardDeckUiRef ? cardDeckUiRef : cardDeckUI; }
    void ShowCardClassEffect(ECardClass cardClass);
    void HideCardClassEffect();
    void ResetAllAnimationTriggers(const std::vector<std::string>& names);
    void FillFace(const std::string& key, int level);
    Routine CardChange(int level, int cost, ECardClass cardClass);
    Routine EmptySlot();

    Ref<InGameUI_CardDeck> cardDeckUI;
    Ref<InGameUI_CardDeck> cardDeckUiRef;
    Ref<Animator> animator;
    Ref<Object> baseRtf;
    CardFace face;
    Ref<UIFx_Switch> selectFx;
    Ref<Object> legendFxRtf;
    int touchCount = 0;
    float pressedTime = 0;
    Vec3 originPos{0};
    Vec3 originScale{1};
    Vec3 curPos{0};
    Vec3 curScale{1};
    float curAlpha = 1;
    bool isCollected = false;
    std::vector<Ref<Graphic>> childGraphics;
    std::vector<Color> originChildColors;
    RoutineHandle showing;
};

}  // namespace duelgate
