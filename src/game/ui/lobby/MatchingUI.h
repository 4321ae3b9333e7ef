#pragma once

#include <string>

#include "game/ui/framework/CustomButton.h"
#include "game/ui/framework/PopUpUI.h"
#include "platform/math/Color.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Label;
class ParticleEmitter;

// Two older matchmaking wait screens, which nothing opens: a status text followed by counting dots, particles with a
// looped sound, and a cancel button. The lobby's battle button and its banner took their place.

/// What both wait screens hold: the status text with its counting dots, the particles and looped sounds of searching
/// and of cancelling, and the cancel button.
class MatchingWaitLook {
public:
    const std::string& CurrentText() const { return curTxt; }
    Color CurrentColor() const { return curColor; }
    int DotCount() const { return dotCount; }

protected:
    /// Rewrites the text every half second with the dots of the moment, one dot further every second.
    Routine TextAnimation();

    Ref<Label> matchingText;
    Ref<CustomButton> cancelBtn;
    Ref<ParticleEmitter> matchingPs;
    std::string matchingSfxKey;
    Ref<ParticleEmitter> cancelPs;
    std::string cancelSfxKey;
    Color matchingColor = kWhite;
    Color cancelColor = kWhite;
    std::string originMatchingTxt;
    std::string originCancelTxt;
    std::string curTxt;
    Color curColor = kWhite;
    int dotCount = 0;
    RoutineHandle textAnimation;
};

/// The wait pop-up of the lobby.
class MatchingPopUpUI : public PopUpUI, public MatchingWaitLook {
public:
    void Describe(Fields& fields) override;

    /// Puts the tutorial's hand away and shows the pop-up with its cancel button.
    void Open() override;
    /// Hides it and lets the lobby's tutorial step run again.
    void Close() override;
    void UnlockCancel();
    /// The opponent is found: no more cancel, and the text says so unless a cancel is already under way.
    void LockCancel();
    /// Asks the lobby to cancel, and shows that it is cancelling.
    void RequestCancel();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnOpenPopUp() override {}
    void OnClosePopUP() override {}

private:
    std::string originLockCancelTxt;
};

/// The wait overlay of the overlay canvas, for a ranked search or for setting off on an adventure.
class MatchingUI : public UIBase, public IForwardCanvasKey, public MatchingWaitLook {
public:
    NAMED_MEMBER_ENUM(EType, PersonalMatch, Adventure);

    void Describe(Fields& fields) override;

    /// Chooses the texts; the adventure has no cancel.
    void SetData(EType type);
    void Open() override;
    void Close() override;
    void OpenPersonalMatchUI();
    void OpenAdventureUI();
    void RequestCancel();

    EType CurrentType() const { return curType; }

protected:
    void OnWake() override;

private:
    void StartTextAnimation();

    EType curType = EType::PersonalMatch;
};

}  // namespace duelgate
