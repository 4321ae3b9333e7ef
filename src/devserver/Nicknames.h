#pragma once

#include <string>
#include <string_view>

/// How a nickname shows to the players who read it.
namespace duelgate::devserver::Nicknames {

/// Whether it holds a control character, such as NUL, a tab or a line break, or a line or paragraph separator.
bool HasControl(std::string_view nickname);

/// What the nickname shows as, to find another that shows the same: the name in its compatibility form (full-width
/// letters as the plain ones), without fillers (the Hangul fillers and the other characters that show nothing by
/// default), without blanks (spaces of any width, the blank braille pattern) at its ends and with a plain space for
/// each blank inside, as its confusable skeleton, which letters of other scripts that look alike share. Empty for a
/// name that shows as nothing.
std::string Look(std::string_view nickname);

}  // namespace duelgate::devserver::Nicknames
