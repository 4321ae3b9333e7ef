#pragma once

#include <string>

#include "game/lobby/data/Listener.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/math/Color.h"

namespace duelgate {

class Label;
class TabOwner;
class UIBase;

/// A button that shows whether its tab is the chosen one.
class TabButtonBase : public CustomButton {
public:
    void Describe(Fields& fields) override;

    /// Shows itself as chosen if its index is that one.
    void UpdateUI(int currentIndex);

    int tabIndex = -1;

private:
    Ref<Sprite> disableSprite;
    Ref<Sprite> enableSprite;
    Ref<Image> tabImage;
    Ref<Label> tabName;
    Color enableNameColor = kWhite;
    Color disableNameColor{0.5f, 0.5f, 0.5f, 1};
};

/// A tab of a `PopUpUI_Tab`, which opens its page. Without an owner it serves as a selector.
class PopUpUI_TabButton : public TabButtonBase {
public:
    /// For the owner. It drops the listeners that code has added.
    void Initialize(int idx, Ref<TabOwner> owner, Ref<UIBase> page);

    using TabButtonBase::UpdateUI;
    void UpdateUI();

    Ref<TabOwner> parentUI;
    Ref<UIBase> openUI;

protected:
    virtual void Choose();
};

/// A tab of a lobby page. It refuses until the tutorials are done.
class PageUI_TabButton : public PopUpUI_TabButton {
protected:
    void Choose() override;
};

class ITabButton {
public:
    virtual ~ITabButton() = default;
    virtual int GetCurrentTabIndex() const = 0;
};

/// A tab that switches nothing by itself. It asks its owner which tab is chosen whenever the message bus tells it to.
class TabButton : public TabButtonBase, public IListener<std::string> {
public:
    void Describe(Fields& fields) override;
    void Listen(const std::string& message) override;
    void UpdateUI();
    Ref<ITabButton> TabInterface() const { return tabInterface; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Object> TargetGobj;
    Ref<ITabButton> tabInterface;
};

}  // namespace duelgate
