/*
 * Maps a weight to a font file and opens it as a typeface.
 */
#include "platform/ui/text/Font.h"

#include "platform/object/Fields.h"
#include "platform/ui/text/Typeface.h"

namespace duelgate {

REGISTER_ASSET(Font);

const Font& Font::BuiltIn() {
    static const Font font;
    return font;
}

void Font::Describe(Fields& fields) {
    fields.Optional("regular", regular);
    fields.Optional("bold", bold);
}

// Opening both faces is the whole check; the results are dropped.
void Font::Verify() {
    Face(false);
    Face(true);
}

const Typeface& Font::Face(bool isBold) const {
    return Typeface::Open(isBold ? bold : regular, isBold);
}

}  // namespace duelgate
