#pragma once

#include <string>
#include <vector>

#include "game/ui/framework/UIBase.h"
#include "platform/object/UiRect.h"
#include "platform/ui/Pointer.h"

namespace duelgate {

class Character;
class Image;
class ScrollView;
class ScrollViewInImgCard;
class Sprite;

/// Hands the drags that begin on its object to an outer scroll view, if it has one.
class ChildCustomScroll : public Component, public DragHandler {
public:
    void Describe(Fields& fields) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    Ref<ScrollView> parentScrollRect;
};

/// The same, and the wheel too.
class ScrollRectChild : public ChildCustomScroll, public ScrollHandler {
public:
    void Describe(Fields& fields) override;
    void SetData(Ref<ScrollView> scl) { parentScrollRect = scl; }
    void OnScroll(const PointerEvent& event) override;
};

/// The dots that show which of several pages is in view.
class PageScrollIconUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    /// Dots are added as needed and never taken away.
    void Initialize(int pageCount);
    void UpdateUI(int selectIndex);

private:
    Ref<Image> iconTemplate;  // Itself the first dot.
    Ref<Sprite> disableImage;
    Ref<Sprite> enableImage;
    std::vector<Ref<Image>> icons;
};

/// A surface whose drags reach nothing around it.
class PageScrollUI : public UIBase, public PointerUpHandler, public DragHandler {
public:
    void OnPointerUp(const PointerEvent&) override {}
    void OnDrag(const PointerEvent&) override {}
};

/// Holds the place of a fast scroller, and hides itself.
class FastScrollUI : public UIBase {
protected:
    void OnWake() override { Close(); }
};

struct NameKeyPair {
    std::string name;
    std::string key;
};

/// Base of the scroll views that hold cards. It does nothing by itself, and is not even hidden by `Close`.
class IncludeCardScrollViewUI : public UIBase {
public:
    void Describe(Fields& fields) override;

    using UIBase::Open;
    void Close() override {}
    virtual void Open(const std::vector<Ref<Character>>&) {}
    void Open(const std::vector<NameKeyPair>&) {}
    virtual void RemoveCard(Ref<ScrollViewInImgCard>) {}

    template <class T>
    Ref<T> GetDerivedScrollViewUI() {
        return Ref(this).As<T>();
    }

protected:
    Ref<Object> cardTemplate;
    Ref<ScrollView> scrollRect;
    std::vector<Ref<ScrollViewInImgCard>> cardList;
    Ref<UiRect> contentsRect;
};

}  // namespace duelgate
