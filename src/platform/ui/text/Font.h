#pragma once

#include <string>

#include "platform/assets/Asset.h"

namespace duelgate {

class Typeface;

/// A pair of the system's font files.
///
/// Fields: `regular`, `bold`; each is that of the built-in font unless it is set.
class Font : public Asset {
public:
    /// What a label without a font uses.
    static const Font& BuiltIn();

    void Describe(Fields& fields) override;
    void Verify() override;

    const Typeface& Face(bool isBold) const;

private:
    std::string regular = "nanum/NanumSquareRoundR.ttf";
    std::string bold = "nanum/NanumSquareRoundB.ttf";
};

}  // namespace duelgate
