#pragma once

#include "game/ui/shop/TakeRewardUI.h"

namespace duelgate {

class ResultItemUIBase;

/// A cell of the reward screen's result grid. It builds the item view of its entry's kind inside itself, waits for its
/// turn and opens; a skip opens it at once.
class TakeRewardUI_ItemResult : public UIBase {
public:
    static constexpr float kStaggerSeconds = 0.2f;

    void Describe(Fields& fields) override;

    /// The entry of a place in the grid, and the delay of that place.
    void SetData(int index, TakeRewardUI::Entry entry);

    /// Builds the item view of the entry's kind.
    void UpdateUI();

    /// Waits for its turn.
    void Open() override;

    /// Shows its entry open at once.
    void SkipOpen();

    /// Whether it has opened.
    bool ChkEndOpen() const;

    /// Destroys the item view.
    void Close() override;

    bool IsDelayed() const { return isDelayed; }
    float Delay() const { return delay; }
    Ref<ResultItemUIBase> ItemView() const { return itemView; }

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    Ref<Animator> animator;
    Ref<Object> baseObject;
    bool isDelayed = false;
    float delay = 0;
    TakeRewardUI::Entry data;
    Ref<ResultItemUIBase> itemView;
};

}  // namespace duelgate
