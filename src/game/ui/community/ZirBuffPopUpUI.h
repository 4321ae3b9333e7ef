#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/UIBase.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Animator;
class Label;

/// Hands out the Zir buff's one-card rewards, one a tap, while the backend says some remain. Nothing opens it.
class ZirBuffPopUpUI : public UIBase,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerExitHandler,
                       public PointerClickHandler {
public:
    static constexpr std::string_view kRegistryName = "ZirBuffPopUpUI";
    static constexpr int kGamesForBuff = 10;

    void Describe(Fields& fields) override;

    /// The opening with its animation; `Open` only shows it.
    void CreateAnimation();
    void Close() override;
    void ResetAllTriggers();
    void UpdateUI();
    void RequestZirBuffRewardResult(bool result) { isConfirmed = result; }

    /// 00362 with the games left until ten are played.
    static std::string MessageText();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnWake() override;
    void OnDisable() override;

private:
    void SetTrigger(const char* trigger);

    Ref<Animator> zirBuffAnim;
    Ref<Object> zirMessageUI;
    Ref<Object> zirBoxObj;
    Ref<Label> msgText;
    Ref<Label> zirBuffCountText;
    bool isConfirmed = false;
};

/// A speech bubble of Zir, which a tap closes once its lock time is over. Nothing shows it.
class ZirUI : public UIBase, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;

    void SetData(std::string message, float lockSeconds, std::function<void()> onClose);
    void Close() override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnFrame() override;

private:
    Ref<Label> zirMsgTxt;
    Ref<Object> noticeTxt;
    float touchLockTime = 0;
    float timer = 0;
    std::function<void()> onCloseEvent;
};

}  // namespace duelgate
