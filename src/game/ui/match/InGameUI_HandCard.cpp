/*
 * Shows one slot of the hand and lets it chase a target look. The drag and reset methods write
 * targets for position, scale and alpha, and OnFrame carries the real rectangle, scale and colours
 * towards them. SetCard stores the new slot record and replaces the running routine with one that
 * either brings the card in or empties the slot. Presses pass through the deck, which can refuse
 * them, while Select and UnSelect change layer, trigger and effects. The rest pose taken in OnWake
 * and the colours gathered in OnEnable are the base for all of this.
 */
#include "game/ui/match/InGameUI_HandCard.h"

#include <algorithm>

#include "game/assets/ObjectPool.h"
#include "game/assets/ResourceManager.h"
#include "game/battle/units/SpawnMaster.h"
#include "game/core/StorageMaster.h"
#include "game/core/UICardData.h"
#include "game/fx/SoundManager.h"
#include "game/fx/UIFx_Switch.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameManagerBase.h"
#include "game/match/GameTurnBase.h"
#include "game/match/InputManager.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/match/InGameUI_BottomUI.h"
#include "game/ui/match/InGameUI_CardDeck.h"
#include "game/ui/match/UIManager_InGame.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace duelgate {

namespace {

constexpr std::string_view kSelectFx = "UEF_Card_Select";
constexpr std::string_view kLegendFx = "UFX_CardFrame_Legend_Ingame";
constexpr std::string_view kIdleState = "HandCard_Idle";
constexpr float kShowSelectFxAlpha = 0.1f;
constexpr float kShowLegendAlpha = 0.5f;
constexpr float kShowLegendScale = 0.8f;

// Covers a fixed share of the remaining way on each call, so the step shrinks as the target nears:
// from 0 to 100 at a share of 0.4 the values run 40, 64, 78.4.
Vec3 Toward(Vec3 from, Vec3 to) {
    return from + (to - from) * InGameUI_HandCard::kEasing;
}

Ref<UiRect> RectOf(const Component& component) {
    return component.GetObject()->GetRect();
}

// The local pose is reset after the change of parent because its values are relative to the new
// parent. If either object is absent, nothing moves.
void PlaceUnder(const Ref<Object>& child, const Ref<Object>& parent) {
    if (!child || !parent) return;
    child->SetParent(parent);
    child->SetLocalPosition(Vec3(0));
    child->SetLocalRotation(kNoRotation);
    child->SetLocalScale(1);
    if (const Ref<UiRect> rect = child->GetRect()) rect->SetAnchoredPosition(Vec2(0));
}

bool IsStandby() {
    return GameTurnBase::EqualsTurnState(EStateType::Allocateable);
}

void ShowAllUnitButtons() {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) {
        if (root->allcateHelper) root->allcateHelper->ShowAllUnitBtns();
    }
}

}  // namespace

REGISTER_COMPONENT(InGameUI_HandCard);

void InGameUI_HandCard::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Optional("cardIdx", cardIdx);
    fields.Required("animator", animator);
    fields.Required("baseRtf", baseRtf);
    fields.Optional("face", face);
}

void InGameUI_HandCard::OnWake() {
    // The manager's deck comes first and a search through the parents is the fallback. A deck
    // given through SetCardDeckReference takes precedence over both, see Deck().
    if (const auto ui = UIManagerBase::GetManager<UIManager_InGame>()) {
        if (ui->BottomUI()) cardDeckUI = ui->BottomUI()->CardDeckUi();
    }
    if (!cardDeckUI) cardDeckUI = FindInParents<InGameUI_CardDeck>();
    // The pose found here becomes the rest pose from which drag offsets are measured. The targets
    // start equal to it, so the first frames cause no movement.
    if (const Ref<UiRect> rect = RectOf(*this)) originPos = Vec3(rect->AnchoredPosition(), 0);
    originScale = GetObject()->LocalScale();
    curPos = originPos;
    curScale = originScale;
    curAlpha = 1;
}

void InGameUI_HandCard::OnEnable() {
    // Enabling can happen many times, but colours are gathered once. A second pass would list each
    // graphic twice and could record half-faded colours as the originals.
    if (isCollected) return;
    isCollected = true;
    for (const Ref<Graphic>& graphic : GetObject()->FindAllInChildren<Graphic>(Inactive::Include)) {
        childGraphics.push_back(graphic);
        originChildColors.push_back(graphic->GetColor());
    }
}

void InGameUI_HandCard::OnDisable() {
    // The legend effect goes back to its pool while the card is disabled; FillFace or UnSelect
    // spawns it again if the card's class calls for it.
    HideCardClassEffect();
}

void InGameUI_HandCard::SetAlpha(float amount) {
    for (size_t i = 0; i < childGraphics.size(); ++i) {
        if (!childGraphics[i]) continue;
        Color color = originChildColors[i];
        color.a *= amount;
        childGraphics[i]->SetColor(color);
    }
}

void InGameUI_HandCard::OnFrame() {
    const Ref<UiRect> rect = RectOf(*this);
    if (rect) {
        const Vec3 at = Toward(Vec3(rect->AnchoredPosition(), 0), curPos);
        rect->SetAnchoredPosition(Vec2(at));
    }
    const Vec3 scale = GetObject()->LocalScale();
    // Only x and y are eased; z keeps the value it has.
    const Vec3 eased = Toward(scale, curScale);
    GetObject()->SetLocalScale(Vec3(eased.x, eased.y, scale.z));

    // The first graphic stands for the whole list: when its alpha already equals the target, the
    // recolouring is skipped. Alpha is not eased, it takes its target value at once.
    if (!childGraphics.empty() && childGraphics.front() && childGraphics.front()->Alpha() != curAlpha) {
        SetAlpha(curAlpha);
        if (selectFx) selectFx->GetObject()->SetActive(curAlpha > kShowSelectFxAlpha);
    }

    // A hold counts only during standby. Clearing isPressed before opening the information makes
    // one press open it once, even if the finger stays down.
    if (isPressed && IsStandby()) {
        pressedTime += Clock::Delta();
        if (pressedTime > kLongPressSeconds) {
            isPressed = false;
            pressedTime = 0;
            if (const Ref<InGameUI_CardDeck> deck = Deck()) deck->InitSelect(true);
            ForwardCanvasHelper::ShowCardInfo(handCardData.cardKey, handCardData.level);
            ShowAllUnitButtons();
        }
    }

    // The legend effect shows only near the full look. A drag of 120 units gives alpha 0.5, which
    // is not above the limit, so the effect is already hidden there.
    if (legendFxRtf) {
        legendFxRtf->SetActive(curAlpha > kShowLegendAlpha && GetObject()->LocalScale().x > kShowLegendScale);
    }

    // This comes last so that it replaces the scale eased above: 1 for the selected card and 0.95
    // for the others. Once the deck has no selection, the easing governs the scale again.
    const Ref<InGameUI_CardDeck> deck = Deck();
    if (deck && deck->CurrentSelectedCard) {
        const float outright = deck->CurrentSelectedCard.Get() == this ? 1.0f : kOtherCardsScale;
        GetObject()->SetLocalScale(Vec3(outright, outright, 0));
    }
}

// Sets targets only; the card glides back over the next frames while its alpha returns at once.
void InGameUI_HandCard::InitDrag() {
    curPos = originPos;
    curScale = originScale;
    curAlpha = 1;
    isDragging = false;
}

bool InGameUI_HandCard::CheckCanDrag(float d) const {
    return std::abs(d) < kDragDeadZone;
}

void InGameUI_HandCard::DragCard(float d) {
    // Inside the dead zone only the flag is cleared; the target look stays as the last call left
    // it.
    if (CheckCanDrag(d)) {
        isDragging = false;
        return;
    }
    // Upward drag, capped at the top limit. At 120 units the card rises by 120 with alpha and
    // scale 0.5; at 200 alpha is about 0.17 while the scale stops at 0.4; from 240 on alpha is 0.
    if (d >= kDragDeadZone) {
        const float m = std::min(d, topLimitDragPosY);
        curPos = originPos + Vec3(0, m, 0);
        const float a = 1 - m / topLimitDragPosY;
        curAlpha = a;
        const float s = std::max(a, kMinDragScale);
        curScale = Vec3(s, s, originScale.z);
        isDragging = true;
        return;
    }
    // What remains is a downward pull of at least the dead zone, which puts the card back to rest.
    InitDrag();
}

// Sends the card below its slot, shrunk to nothing and invisible. It stays so until InitDrag
// restores the rest look, which CardChange does at its end, so a new card grows back in from here.
void InGameUI_HandCard::ReadyToConsume() {
    curPos = originPos + Vec3(0, -kConsumedDrop, 0);
    curScale = Vec3(0);
    curAlpha = 0;
    isDragging = false;
}

// The search is case-sensitive, so the empty slot's key "None" does not count as a spell.
bool InGameUI_HandCard::IsSpell() const {
    return handCardData.cardKey.find('S') != std::string::npos;
}

void InGameUI_HandCard::ResetAllAnimationTriggers(const std::vector<std::string>& names) {
    if (animator) animator->ClearTriggers(names);
}

void InGameUI_HandCard::Select() {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->OnSelectHandCard(handCardData.cardKey);
    if (const Ref<InGameUI_CardDeck> deck = Deck()) {
        // Keeping the local pose means the anchored position and the easing targets still fit
        // after the change of layer.
        if (const Ref<Object> layer = deck->SelectCardLayer()) GetObject()->SetParent(layer, KeepPose::Local);
    }
    ResetAllAnimationTriggers({"Select"});
    if (animator) animator->Trigger("Select");
    isSelected = true;
    SoundManager::PlayUISfx("SFX_4008");
    // The legend effect gives way to the selection effect; UnSelect brings it back.
    HideCardClassEffect();
    // The guard keeps a repeated Select from spawning a second effect over the first.
    if (!selectFx) {
        selectFx = SpawnMaster::SpawnEffect<UIFx_Switch>(kSelectFx, Vec3(0));
        if (selectFx) {
            PlaceUnder(selectFx->GetObject(), baseRtf);
            selectFx->On();
        }
    }
}

void InGameUI_HandCard::UnSelect(bool playAnimation) {
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->OnUnselectHandCard(handCardData.cardKey);
    if (selectFx) {
        selectFx->DestroySelf();
        // The reference is dropped so that the next Select spawns a fresh effect.
        selectFx = nullptr;
    }
    // The class is looked up by key in storage. An unknown key, which yields no card data, leaves
    // the legend effect as it is.
    if (const std::shared_ptr<UICardData> card = StorageMaster::Common::TryGetUICardData(handCardData.cardKey)) {
        ShowCardClassEffect(card->cardClass);
    }
    ResetAllAnimationTriggers({"Unselect"});
    if (animator && handCardData.cardKey != "None" && playAnimation) animator->Trigger("Unselect");
    if (const Ref<InGameUI_CardDeck> deck = Deck()) {
        if (const Ref<Object> layer = deck->UnselectCardLayer()) GetObject()->SetParent(layer, KeepPose::Local);
    }
    isSelected = false;
    touchCount = 0;
    // Without the animation the target look is left alone, so a caller that has set another one,
    // such as that of ReadyToConsume, keeps it.
    if (playAnimation) InitDrag();
}

void InGameUI_HandCard::ShowCardClassEffect(ECardClass cardClass) {
    if (cardClass != ECardClass::ECardClass_Legend) {
        HideCardClassEffect();
        return;
    }
    // An effect that is still held is reused and merely switched on again.
    if (!legendFxRtf) {
        legendFxRtf = SpawnMaster::SpawnEffect(kLegendFx, Vec3(0));
        PlaceUnder(legendFxRtf, baseRtf);
    }
    if (legendFxRtf) legendFxRtf->SetActive(true);
}

void InGameUI_HandCard::HideCardClassEffect() {
    if (!legendFxRtf) return;
    // The effect is returned under the same key it was spawned with, and the reference is cleared
    // because the pool may hand the object out again.
    ObjectPool::Destroy(legendFxRtf, kLegendFx);
    legendFxRtf = nullptr;
}

// An unknown key is logged and leaves both the face and the legend effect unchanged.
void InGameUI_HandCard::FillFace(const std::string& key, int level) {
    const std::shared_ptr<UICardData> card = StorageMaster::Common::TryGetUICardData(key);
    if (!card) {
        Log::Error("{0} : {1}, UICardData(key : {2}) not found", "InGameUI_HandCard", "FillFace", key);
        return;
    }
    UIHelper::SetCardUI(face, *card, 0, level, UIHelper::EStyle::Deck);
    ShowCardClassEffect(card->cardClass);
}

void InGameUI_HandCard::SetCard(const std::string& key, int level, int cost, ECardClass cardClass) {
    // The whole slot is kept at once: the hand may be reset while the card still comes in, and it refills the face
    // from what the view keeps.
    handCardData = HandCardData(key, cost, level, cardClass);
    // The earlier routine must stop first: a CardChange still waiting would otherwise write its
    // own older level, cost and class over the new record.
    showing.Stop();
    showing = StartRoutine(key == "None" ? EmptySlot() : CardChange(level, cost, cardClass));
}

void InGameUI_HandCard::SetCard(const HandCardData& record) {
    handCardData = record;
    showing.Stop();
    showing =
        StartRoutine(record.cardKey == "None" ? EmptySlot() : CardChange(record.level, record.cost, record.cardClass));
}

// Runs in two steps of 0.1 s: after the first the trigger fires and the face is filled, after the
// second the card goes to rest with its sound. The key is read from the stored record, which
// SetCard has set before starting this.
Routine InGameUI_HandCard::CardChange(int level, int cost, ECardClass cardClass) {
    HideCardClassEffect();
    if (face.frame) face.frame->SetEnabled(true);
    if (face.cost) face.cost->SetEnabled(true);
    co_await Seconds(kCardChangeStepSeconds);
    curAlpha = 1;
    if (animator) {
        animator->SetFlag("isNone", false);
        ResetAllAnimationTriggers({"DrawNewCard"});
        animator->Trigger("DrawNewCard");
    }
    FillFace(handCardData.cardKey, level);
    co_await Seconds(kCardChangeStepSeconds);
    InitDrag();
    SoundManager::PlayUISfx("SFX_C1001");
    handCardData.cardClass = cardClass;
    handCardData.level = level;
    handCardData.cost = cost;
}

// Frame and cost vanish at once and the picture changes 0.1 s later. CardChange undoes the flag
// and both switches when a card comes in again.
Routine InGameUI_HandCard::EmptySlot() {
    HideCardClassEffect();
    if (face.frame) face.frame->SetEnabled(false);
    if (face.cost) face.cost->SetEnabled(false);
    ResetAllAnimationTriggers({});
    if (animator) animator->SetFlag("isNone", true);
    co_await Seconds(kCardChangeStepSeconds);
    if (face.image) face.image->SetSprite(ResourceManager::Instance().GetCardImageSprite("None"));
}

void InGameUI_HandCard::InitCardState(bool refresh) {
    ResetAllAnimationTriggers({"Refresh", "UnSelect"});
    isSelected = false;
    touchCount = 0;
    isDragging = false;
    InitDrag();
    if (refresh) Refresh();
    // An empty slot switches its whole object off and skips the face; nothing in this class
    // switches it on again.
    if (handCardData.cardKey == "None") {
        GetObject()->SetActive(false);
        return;
    }
    FillFace(handCardData.cardKey, handCardData.level);
}

void InGameUI_HandCard::Refresh() {
    if (handCardData.cardKey != "None" && animator) {
        ResetAllAnimationTriggers({"Refresh"});
        animator->Trigger("Refresh");
    }
    InitDrag();
}

// A press must pass every test before the hold timer starts: a free or card-selecting input state,
// standby, an idle animation, and the deck's consent. An absent input manager counts as the free
// state.
void InGameUI_HandCard::OnPointerDown(const PointerEvent& event) {
    const Ref<InputManager> input = InputManager::Instance();
    const InputManager::EState state = input ? input->State() : InputManager::EState::NONE;
    if (state != InputManager::EState::NONE && state != InputManager::EState::SELECTED_CARD) return;
    if (!IsStandby()) return;
    if (animator && !animator->IsIn(kIdleState)) return;
    const Ref<InGameUI_CardDeck> deck = Deck();
    if (!deck || !deck->SelectCard(this)) return;
    // Dividing by the canvas scale turns pixels into interface units: 300 pixels at scale 1.5
    // become 200.
    touchStartPos = Vec3(event.position / Canvas::Scale(), 0);
    isPressed = true;
    pressedTime = 0;
}

void InGameUI_HandCard::OnDrag(const PointerEvent& event) {
    // Any drag ends the hold, so moving the finger never opens the card information.
    isPressed = false;
    pressedTime = 0;
    if (const Ref<InGameUI_CardDeck> deck = Deck()) deck->OnDrag(event);
}

void InGameUI_HandCard::OnPointerUp(const PointerEvent& /*event*/) {
    // Releases are counted while the card is selected. The one that ends the selecting tap makes
    // 1, the next makes 2 and has the deck reset the selection.
    if (isSelected) {
        ++touchCount;
        if (touchCount >= 2) {
            if (const Ref<InGameUI_CardDeck> deck = Deck()) deck->InitSelect(true);
            ShowAllUnitButtons();
            touchCount = 0;
        }
    }
    isPressed = false;
    pressedTime = 0;
    InitDrag();
}

}  // namespace duelgate
