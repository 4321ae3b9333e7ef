/*
 * Turns a nickname into a key for comparing looks: names that look alike give the same text, while
 * the key itself is not meant for display. Look treats a tab or a line break as a blank like any
 * other, so HasControl has to test the name as it was typed. A failing ICU step ends in an
 * exception, never in a partial key.
 */
#include "devserver/Nicknames.h"

#include <algorithm>
#include <stdexcept>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include "platform/text/Format.h"
#include "platform/text/Utf8.h"

namespace duelgate::devserver::Nicknames {
namespace {

/// A symbol by its kind, yet it shows as a space.
constexpr UChar32 kBrailleBlank = 0x2800;

bool IsBlank(UChar32 character) {
    return u_isUWhiteSpace(character) || character == kBrailleBlank;
}

bool IsFiller(UChar32 character) {
    return u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

void Check(UErrorCode status, std::string_view step) {
    if (U_FAILURE(status))
        throw std::runtime_error(Format("The nickname's {0} failed: {1}", step, u_errorName(status)));
}

// Opened on the first call and shared by all later ones. If opening throws, the static stays unset
// and the next call tries again.
const USpoofChecker* Checker() {
    static const icu::LocalUSpoofCheckerPointer checker([] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        Check(status, "look-alike checker");
        return opened;
    }());
    return checker.getAlias();
}

}  // namespace

bool HasControl(std::string_view nickname) {
    return std::ranges::any_of(Utf8::Decode(nickname), [](char32_t character) {
        const auto kind = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(character)));
        return kind == U_CONTROL_CHAR || kind == U_LINE_SEPARATOR || kind == U_PARAGRAPH_SEPARATOR;
    });
}

std::string Look(std::string_view nickname) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* compatibility = icu::Normalizer2::getNFKCInstance(status);
    // On failure the instance is null, so this check must come before its use.
    Check(status, "compatibility form");
    const icu::UnicodeString folded = compatibility->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(nickname.data(), static_cast<int32_t>(nickname.size()))), status);
    Check(status, "compatibility form");

    icu::UnicodeString shown;
    int blanks = 0;
    // Blanks are only counted until a visible character follows, so trailing ones are never
    // written: "  A  B " gives "A  B". Fillers are skipped first and do not break a run of blanks.
    for (int32_t index = 0; index < folded.length(); index = folded.moveIndex32(index, 1)) {
        const UChar32 character = folded.char32At(index);
        if (IsFiller(character)) continue;
        if (IsBlank(character)) {
            if (!shown.isEmpty()) ++blanks;
            continue;
        }
        for (; blanks > 0; --blanks) shown.append(static_cast<UChar>(u' '));
        shown.append(character);
    }

    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(Checker(), 0, shown, skeleton, &status);
    Check(status, "skeleton");
    std::string look;
    skeleton.toUTF8String(look);
    return look;
}

}  // namespace duelgate::devserver::Nicknames
