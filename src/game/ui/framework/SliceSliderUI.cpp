/*
 * Draws a fill level by resizing the bar image rather than cropping it. The level is kept in
 * m_FillAmount, and UpdateUI turns it into insets whenever the level or the size changes or the
 * object is enabled.
 */
#include "game/ui/framework/SliceSliderUI.h"

#include "platform/math/Scalar.h"
#include "platform/object/Fields.h"
#include "platform/ui/Image.h"

namespace duelgate {

REGISTER_COMPONENT(SliceSliderUI);

void SliceSliderUI::Describe(Fields& fields) {
    UIBase::Describe(fields);
    fields.Required("frame", frame);
    fields.Required("bar", bar);
    fields.Optional("dir", dir);
    fields.Optional("padding", padding);
    fields.Optional("m_FillAmount", m_FillAmount);
}

void SliceSliderUI::SetFillAmount(float amount) {
    m_FillAmount = Saturate(amount);
    UpdateUI();
}

Color SliceSliderUI::GetColor() const {
    return bar->GetColor();
}

void SliceSliderUI::SetColor(Color color) {
    bar->SetColor(color);
}

void SliceSliderUI::UpdateUI() {
    // A level set while hidden is only stored; OnEnable draws it later.
    if (!IsActiveInHierarchy()) return;
    // With a frame 200 wide, 20 of total padding and a level of 0.25, 135 is unfilled. LeftToRight
    // adds that to the right inset, leaving a bar of 45, a quarter of 180.
    const Vec2 unfilled = (frame->GetRect()->Size() - padding.Total()) * (1 - m_FillAmount);
    Insets insets = padding;
    switch (dir) {
        case Direction::LeftToRight: insets.right += unfilled.x; break;
        case Direction::RightToLeft: insets.left += unfilled.x; break;
        case Direction::BottomToTop: insets.top += unfilled.y; break;
        case Direction::TopToBottom: insets.bottom += unfilled.y; break;
    }
    bar->GetRect()->SetAnchors(Vec2(0), Vec2(1));
    // The upper offsets are negated because they point inwards from the right and top edges.
    bar->GetRect()->SetOffsets(insets.Min(), -insets.Max());
}

}  // namespace duelgate
