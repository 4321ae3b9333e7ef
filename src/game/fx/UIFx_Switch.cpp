/*
 * Plays one emitter when an effect is switched on and another when it is switched off, and raises
 * an event at each change. The callback given to `On` is run by `Off`, whether or not particles
 * are still showing. The derived effects add the data to show: pictures for their emitters, an
 * amount for a label, or a depth for an object.
 */
#include "game/fx/UIFx_Switch.h"

#include "game/assets/ResourceManager.h"
#include "game/core/UICardData.h"
#include "platform/object/Fields.h"
#include "platform/ui/Label.h"

namespace duelgate {
namespace {

constexpr float kDepthPerHandSlot = 10;

void Show(const std::vector<Ref<ParticleEmitter>>& emitters, Ref<Sprite> sprite) {
    for (const Ref<ParticleEmitter> emitter : emitters) emitter->Settings().sprite = sprite;
}

}  // namespace

REGISTER_COMPONENT(UIFx_Switch);
REGISTER_COMPONENT(UIFx_Card_Switch);
REGISTER_COMPONENT(UIFx_Cash_Switch);
REGISTER_COMPONENT(UIFx_Rank_Switch);
REGISTER_COMPONENT(UIFx_IngameCard_Switch);

void UIFx_Switch::Describe(Fields& fields) {
    UIFxBase::Describe(fields);
    fields.Optional("onPs", onPs);
    fields.Optional("onPsStopType", onPsStopType);
    fields.Optional("onSfxKey", onSfxKey);
    fields.Optional("offPs", offPs);
    fields.Optional("offSfxKey", offSfxKey);
    fields.Optional("onFxEvent", onFxEvent);
    fields.Optional("offFxEvent", offFxEvent);
}

void UIFx_Switch::On(std::function<void()> onEnd) {
    Begin(std::move(onEnd), onPs, onSfxKey);
    // The off particles of an earlier switch may still be playing when the effect is switched on
    // again.
    if (offPs) offPs->Stop();
    onFxEvent.Raise(this);
}

void UIFx_Switch::Off() {
    if (onPs) onPs->Stop(onPsStopType);
    Play(offPs, offSfxKey);
    offFxEvent.Raise(this);
    // Last, so that nothing here touches the effect after a callback that destroys it.
    RunEndCallback();
}

// Does not call `Off`, so the off particles and the end callback need that call first.
void UIFx_Switch::Destroy() {
    // A hidden effect could not wait, and has nothing to wait for.
    if (destroyDelay > 0 && IsActiveInHierarchy()) {
        CallAfter(destroyDelay, [this] { DestroySelf(); });
    } else {
        DestroySelf();
    }
}

void UIFx_Card_Switch::Describe(Fields& fields) {
    UIFx_Switch::Describe(fields);
    fields.Optional("cardPsRenders", cardPsRenders);
    fields.Optional("framePsRenders", framePsRenders);
}

void UIFx_Card_Switch::SetData(const UICardData& carddata) {
    Show(cardPsRenders, ResourceManager::Instance().GetCardImageSprite(carddata.cardNo));
    Show(framePsRenders, ResourceManager::Instance().GetFxCardFrameImageSprite(carddata.cardClass));
}

void UIFx_Cash_Switch::Describe(Fields& fields) {
    UIFx_Switch::Describe(fields);
    fields.Optional("iconPsRenders", iconPsRenders);
    // Required, because `SetData` uses it without a test.
    fields.Required("msgMesh", msgMesh);
}

void UIFx_Cash_Switch::SetData(int amount) {
    cashAmount = amount;
    msgMesh->SetText(ToText(amount));
}

void UIFx_Rank_Switch::Describe(Fields& fields) {
    UIFx_Switch::Describe(fields);
    fields.Optional("preRankPsRenders", preRankPsRenders);
    fields.Optional("curRankPsRenders", curRankPsRenders);
}

void UIFx_Rank_Switch::SetData(ERankRating preRankRating, ERankRating curRankRating) {
    Show(preRankPsRenders, ResourceManager::Instance().GetRankMarkSprite(preRankRating));
    Show(curRankPsRenders, ResourceManager::Instance().GetRankMarkSprite(curRankRating));
}

void UIFx_IngameCard_Switch::Describe(Fields& fields) {
    UIFx_Switch::Describe(fields);
    fields.Required("baseObj", baseObj);
}

void UIFx_IngameCard_Switch::SetCardIdx(int idx) {
    // `exchange` gives the old flag, so only the first call reads the position. Later calls start
    // from that same origin, and their shifts do not add up.
    if (!std::exchange(isSetOriginPos, true)) originPos = baseObj->LocalPosition();
    // Index 0 lies 10 times `kForward` from the origin and index 2 lies 30 times; -1 gives the
    // origin itself.
    baseObj->SetLocalPosition(originPos + kForward * kDepthPerHandSlot * (idx + 1.0f));
}

}  // namespace duelgate
