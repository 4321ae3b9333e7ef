#pragma once

#include <memory>
#include <string>

#include "game/ui/framework/PopUpUI.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class NewTrophyData;
class SlotTrophyData;
class TrophyData;

// PENDING: the trophy icon, the slot trophy pop-up, the chance trophy pop-ups and their requests.

NAMED_ENUM(ETrophyAnimStatus, CREATE, IDLE, NOTCHOOSE, OPENABLE, CLOSE);

/// A trophy's picture with its animation and notice badge.
class TrophyInfoUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SlotUpdateUI(std::shared_ptr<SlotTrophyData> data, bool animated);
    void NewTrophyUpdateUI(std::shared_ptr<NewTrophyData> data, bool animated);
    void StartAnimation(const TrophyData& data);
    void StartAnimation(ETrophyAnimStatus status);
    void StopAnimation();
    void ResetTrigger();
    void ActiveNoticeIcon();
    void DeactiveNoticeIcon();
    Ref<Object> UpdatedUI() const { return updatedUI; }

protected:
    Ref<Object> updatedUI;
};

/// The slot trophy's pop-up: choose it, start its cool time, or open it for gems.
class SlotTrophyInfoPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    /// Points the lobby's tutorial hand at the open button.
    void SetTutorialUI();
    void SetNormalTrophyTutorial();
    void UpdateUI();
    int CurrTutoStep() const { return m_CurrTutoStep; }

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;

    int m_CurrTutoStep = 0;
};

/// The pop-up of a trophy that was just won: open it now, or give it up.
class ChanceTrophyPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    /// Also tells the slot trophy tile, and clears `LobbyDataManager::isOpeningChancePopUp`.
    void Close() override;
    void UpdateUI();
    /// Arms the free opening and shows the text in place of the price.
    void ChangeText(std::string text);

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
};

/// The small pop-up beside the chance trophy pop-up that opens the slot's trophy now.
class SlotTrophyChanceInfoPopUpUI : public PopUpUI {
public:
    void Describe(Fields& fields) override;

    void Open() override;
    void Close() override;

protected:
    void OnOpenPopUp() override;
    void OnClosePopUP() override;
};

}  // namespace duelgate
