#pragma once

#include <vector>

#include "game/core/ERankRating.h"
#include "game/fx/UIFxBase.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/routine/Event.h"

namespace duelgate {

class Label;
struct UICardData;

/// Stays until its user switches it off, and goes back to the pool only when that user destroys it.
class UIFx_Switch : public UIFxBase {
public:
    void Describe(Fields& fields) override;

    EUIFxBase FxType() const override { return EUIFxBase::SWITCH; }
    void On(std::function<void()> onEnd = {}) override;
    void Off() override;
    void Destroy() override;

    Event<void(Ref<UIFxBase>)> onFxEvent;
    Event<void(Ref<UIFxBase>)> offFxEvent;

protected:
    /// Emitters whose particles show a picture. Each emitter has its own, so other copies of the effect keep theirs.
    using Pictures = std::vector<Ref<ParticleEmitter>>;

private:
    Ref<ParticleEmitter> onPs;
    ParticleStop onPsStopType = ParticleStop::LetFinish;
    std::string onSfxKey;
    Ref<ParticleEmitter> offPs;
    std::string offSfxKey;
};

class UIFx_Card_Switch : public UIFx_Switch {
public:
    void Describe(Fields& fields) override;
    EUIFxBase FxType() const override { return EUIFxBase::CARD_SWITCH; }
    void SetData(const UICardData& carddata);

private:
    Pictures cardPsRenders;
    Pictures framePsRenders;
};

class UIFx_Cash_Switch : public UIFx_Switch {
public:
    void Describe(Fields& fields) override;
    EUIFxBase FxType() const override { return EUIFxBase::CASH_SWITCH; }
    void SetData(int amount);
    int CashAmount() const { return cashAmount; }

private:
    Pictures iconPsRenders;
    Ref<Label> msgMesh;
    int cashAmount = 0;
};

class UIFx_Rank_Switch : public UIFx_Switch {
public:
    void Describe(Fields& fields) override;
    EUIFxBase FxType() const override { return EUIFxBase::RANK_SWITCH; }
    void SetData(ERankRating preRankRating, ERankRating curRankRating);

private:
    Pictures preRankPsRenders;
    Pictures curRankPsRenders;
};

class UIFx_IngameCard_Switch : public UIFx_Switch {
public:
    void Describe(Fields& fields) override;
    EUIFxBase FxType() const override { return EUIFxBase::INGAME_CARD_SWITCH; }

    /// Moves the effect to the depth of a hand slot.
    void SetCardIdx(int idx);
    Ref<Object> BaseObj() const { return baseObj; }

private:
    Ref<Object> baseObj;
    bool isSetOriginPos = false;
    Vec3 originPos{0};
};

}  // namespace duelgate
