#pragma once

#include <string>

#include "game/ui/framework/StateButtons.h"
#include "platform/math/Color.h"

namespace duelgate {

class Label;

/// The battle button of the home screen. The first press asks for a ranked match, a later one cancels; the
/// matchmaking client and the lobby's controller drive its look.
class LobbyMatchBtn : public SpriteButton {
public:
    /// The press guard after a request.
    static constexpr float matchWaitTargetDelay = 2;

    void Describe(Fields& fields) override;

    void ClickEvent();
    void RequestMatching();
    void RequestMatchCancel();
    void OpenMatchingUI();
    void CloseMatchingUI();
    void LockCancel(Color color, std::string message);
    void LockCancel();
    void UnlockCancel();
    void Close();

    bool IsMatching() const { return isMatching; }
    bool IsLock() const { return isLock; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void SetCaption(std::string_view textNo);

    Color matchColor = kWhite;
    Color cancelColor = kWhite;
    Ref<Label> waitText;
    bool isMatching = false;
    bool isLock = false;
    bool isDelay = false;
    float elapsedTime = 0;
};

}  // namespace duelgate
