#pragma once

#include "game/ui/framework/UIBase.h"
#include "platform/math/Color.h"
#include "platform/math/Insets.h"
#include "platform/text/NamedEnum.h"

namespace duelgate {

class Image;

/// A bar whose sliced fill is stretched inside its frame, so that its ends keep their shape.
class SliceSliderUI : public UIBase {
public:
    NAMED_MEMBER_ENUM(Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

    void Describe(Fields& fields) override;

    /// From 0 to 1.
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);

    Color GetColor() const;
    void SetColor(Color color);
    void UpdateUI();

protected:
    void OnEnable() override { UpdateUI(); }
    void OnResized() override { UpdateUI(); }

private:
    Ref<Image> frame;
    Ref<Image> bar;
    Direction dir = Direction::LeftToRight;
    Insets padding;
    float m_FillAmount = 1;
};

}  // namespace duelgate
