/*
 * Sets its rectangle to the preferred size on the chosen axes.
 */
#include "platform/ui/SizeFitter.h"

#include "platform/object/Fields.h"

namespace duelgate {

REGISTER_COMPONENT(SizeFitter);

void SizeFitter::Describe(Fields& fields) {
    fields.Optional("width", fitsWidth);
    fields.Optional("height", fitsHeight);
}

void SizeFitter::Fit() {
    const Object& object = *GetObject();
    UiRect& rect = *GetRect();
    if (fitsWidth) rect.SetWidth(Layouts::PreferredWidth(object));
    // Comes after the width, since the preferred height is asked for at the width just set.
    if (fitsHeight) rect.SetHeight(Layouts::PreferredHeight(object, rect.Width()));
}

}  // namespace duelgate
