#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/routine/Event.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class CustomButton;
class HandUI;

/// The lobby's tip overlay: one of the prepared tip panels at a time, named "Tip1", "Tip2" and so on in list order.
class LobbyTutorialPopUp : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Selects a tip; an unknown name keeps the one selected before.
    void SetData(const std::string& tipName);
    /// Selects a tip and writes `text` into its first label.
    void SetData(const std::string& tipName, const std::string& text);

    void Open() override;
    /// Hides the tip; it stays selected.
    void Close() override;
    void CloseAllPopUp();

    /// A full-screen catcher under the tip that closes it on a tap.
    void OpenBackground();
    void CloseBackground();

    /// Forgets the tip names, as the lobby's screens go away.
    void Release() { m_TutorialTips.clear(); }

    Ref<Object> CurTip() const { return curTip; }
    Event<> onCloseEvent;

private:
    void BuildTips();

    Ref<HandUI> lobbyHandUI;
    Ref<CustomButton> background;
    std::vector<Ref<Object>> tips;
    Ref<Object> curTip;
    Ref<Object> subObj;
    std::map<std::string, Ref<Object>> m_TutorialTips;
};

/// The guide character's message box.
class LobbyTutorialUI_Message : public UIBase {
public:
    void Describe(Fields& fields) override;
    void SetTextNo(const std::string& textNo);
    void SetText(const std::string& text);
    /// Lifts the box until its lower edge is `gap` above the top of `target`, so that the guide and the words leave
    /// what they point at in sight, and answers how far it went, in canvas units; no target, or closing, puts the box
    /// back in its own place.
    float StandAbove(Ref<Object> target, float gap = 0);
    void Close() override;

private:
    Ref<class Label> contentText;
    std::optional<Vec2> ownPlace;
};

/// The panel behind the guide's messages: a tap anywhere runs its action, and a notice pulses after a second.
class LobbyTutorialUI_BackPanel : public UIBase, public PointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void SetData(std::function<void()> action) { onClick = std::move(action); }
    void Open() override;
    /// With the deck's background or the common one.
    void Open(bool lobby3Tuto);
    void Close() override;
    void OnPointerClick(const PointerEvent&) override;
    /// Raises the notice with the guide's words, so that it stays right under them until the panel closes.
    void LiftNotice(float lift);

protected:
    void OnFrame() override;

private:
    std::function<void()> onClick;
    std::optional<Vec2> noticePlace;
    Ref<Object> deckTutorialBackground;
    Ref<Object> commonBackground;
    Ref<Object> noticeRtf;
    Ref<class Label> noticeLabel;
    std::optional<Color> pillColor;
    float timer = 0;
};

}  // namespace duelgate
