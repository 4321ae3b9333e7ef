/*
 * Ties a label, an icon and a group for gold, and the same for gems, to the bar that carries them.
 * Messages and UpdateUI change the amounts, the ChangePos methods move the bar between reference
 * places, and the PlayUpdate methods send money flying to the icons. The gold side shows the
 * balance that UserInfo calls magic ink.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/lobby/data/Listener.h"
#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace duelgate {

class Animator;
class Canvas;
class CustomButton;
class GameMoneyUIEffect;
class Image;
class Label;

class UiRect;

/// The lobby's bar of gold and gems. It shows what the signed-in user holds whenever the message bus reports a change,
/// and is where flying money lands.
class MyGameMoneyUI : public UIBase, public IListener<std::string>, public IForwardCanvasKey {
public:
    void Describe(Fields& fields) override;

    void Listen(const std::string& message) override;
    void UpdateUI();
    void ChangePosToHomeUI();
    void ChangePosToPageUI();
    void ChangePosToShopPageUI();
    void ChangeRtf(Ref<UiRect> reference);
    void ChangeLayerOrder();
    void OpenShopPage();
    void Show();
    void Hide();
    bool IsEndShow() const;
    bool IsEndHide() const;
    // The amount that flies is UserInfo's pending change, so that must be set before the call.
    void PlayUpdateEffect(Ref<Object> startPos, Ref<Canvas> canvas, float delayTime, int particleCount);
    void PlayUpdateCashEffect(Ref<Object> startPos, Ref<Canvas> canvas, float delayTime, int particleCount);
    // The bar owns the effect, and the reference stays valid while the bar lives, even when the
    // list grows.
    GameMoneyUIEffect& GetUIEffect();
    // Also true when no effect was ever started.
    bool isEndAllEffect() const;

    Ref<Image> GoldIcon() const { return goldIcon; }
    Ref<Image> CashIcon() const { return cashIcon; }

    /// Below 1000 plain digits, from 1000 on grouped by commas.
    static std::string FormatAmount(long long value);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Write(Ref<Label> amount, long long value, bool pulseIfChanged, Color pulse, bool& pulseFlag);
    void PlayEffect(bool isGold, Ref<Object> startPos, Ref<Canvas> canvas, float delayTime, int particleCount);

    Ref<Animator> animator;
    Ref<UiRect> rtf;
    Ref<Label> goldAmount;
    Ref<Image> goldIcon;
    Ref<Label> cashAmount;
    Ref<Image> cashIcon;
    Ref<CustomButton> goldPlusBtn;
    Ref<CustomButton> cashPlusBtn;
    Ref<UiRect> goldRtf;
    Ref<UiRect> cashRtf;
    Ref<UiRect> pageOpenRtf;
    Ref<UiRect> homeRtf;
    Vec3 originScalse{1, 1, 1};
    // Grows on demand and keeps idle effects for reuse.
    std::vector<std::unique_ptr<GameMoneyUIEffect>> uiEffects;
    Ref<Object> safeAreaTrf;
    // Set while a label shows its pulse; the next OnFrame restores the label and clears the flag.
    bool updateGold = false;
    bool updateCash = false;
    Color cashColor{0.83f, 0.184f, 0.957f, 1};
    Color goldColor{0.91f, 0.72f, 0.19f, 1};
};

}  // namespace duelgate
