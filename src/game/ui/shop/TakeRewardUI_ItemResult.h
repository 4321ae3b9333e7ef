#pragma once

#include "game/ui/shop/TakeRewardUI.h"

namespace duelgate {

class Image;
class Label;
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

/// An older cell of the result grid, which draws its entry itself: the same turns and waiting as
/// `TakeRewardUI_ItemResult`, money as a picture with its amount, a card's face or piece picture with the copies or
/// pieces, an emoticon's picture.
class TakeRewardUI_ResultItem : public UIBase {
public:
    void Describe(Fields& fields) override;

    void SetData(int index, TakeRewardUI::Entry entry);
    void UpdateUI();
    void Open() override;
    void SkipOpen();
    bool ChkEndOpen() const;
    void Close() override;

protected:
    void OnWake() override;
    void OnFrame() override;

private:
    /// A copy of a template under the base object, for a card's face or piece.
    Ref<Object> Build(std::string_view key);

    Ref<Animator> animator;
    Ref<Object> baseObject;
    Ref<Image> itemImage;
    Ref<Label> countText;
    bool isDelayed = false;
    float delay = 0;
    TakeRewardUI::Entry data;
    Ref<Object> built;
};

/// A coin or gem that rises from where it is shown and fades.
class TakeRewardUI_MoneyParticle : public UIBase {
public:
    static constexpr float kRise = 100;

    void Describe(Fields& fields) override;

    void SetData(Ref<Object> newParent, bool newIsCash);

    /// Shows at the parent's place, aimed above itself.
    void Open() override;

protected:
    void OnFrame() override;

private:
    Ref<Image> icon;
    Ref<Object> parent;
    bool isCash = false;
    Vec2 target{0};
};

}  // namespace duelgate
