#pragma once

#include <string>
#include <string_view>

#include "game/ui/framework/PopUpUI.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"

namespace duelgate {

class CustomButton;
class Label;
class ParticleEmitter;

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

/// The status text, dots, particles and looped sound that the matchmaking wait screens share.
class MatchingWaitLook {
public:
    void Describe(Fields& fields);
    /// Reads the texts; the lock text only when there is one.
    void ReadTexts(std::string_view matching, std::string_view cancel, std::string_view lockCancel = {});
    /// The text rewritten with its dots every half second; the dots advance every second through 1, 2, 3 and none.
    Routine TextAnimation();
    void Draw();
    /// The matching look, with its dots as a routine of the host.
    void StartMatching(Component& host);
    /// Swaps the matching particles and sound for the cancel ones.
    void StartCancel();
    void StopParticles();
    void ShowCancelButton(bool shown);

    Ref<Label> matchingText;
    Ref<CustomButton> cancelBtn;
    Ref<ParticleEmitter> matchingPs;
    std::string matchingSfxKey;
    Ref<ParticleEmitter> cancelPs;
    std::string cancelSfxKey;
    Color matchingColor = kWhite;
    Color cancelColor = kWhite;
    std::string originMatchingTxt;
    std::string originLockCancelTxt;
    std::string originCancelTxt;
    std::string curTxt;
    Color curColor = kWhite;
    int dotCount = 1;
};

/// An older matchmaking wait pop-up, which nothing opens.
class MatchingPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;
    void UnlockCancel();
    void LockCancel();
    void RequestCancel();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    MatchingWaitLook look;
};

/// An older matchmaking wait overlay of the persistent canvas, which nothing opens.
class MatchingUI : public UIBase, public IForwardCanvasKey {
public:
    enum class EType { PersonalMatch = 0, Adventure = 1 };

    void Describe(Fields& fields) override;

    void SetData(EType type);
    void Open() override;
    void Close() override;
    void RequestCancel();

protected:
    void OnWake() override;

private:
    void OpenPersonalMatchUI();
    void OpenAdventureUI();

    MatchingWaitLook look;
    EType curType = EType::PersonalMatch;
};

}  // namespace duelgate
