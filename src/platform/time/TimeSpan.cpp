/*
 * Builds the text from the span's parts, turning a negative span into a minus sign and the text of
 * its absolute value.
 */
#include "platform/time/TimeSpan.h"

#include "platform/text/Format.h"

namespace duelgate {

std::string TimeSpan::ToText() const {
    if (ticks < 0) return "-" + Abs().ToText();
    std::string text = Days() > 0 ? Format("{0}.", Days()) : "";
    text += Format("{0:D2}:{1:D2}:{2:D2}", Hours(), Minutes(), Seconds());
    if (const int64_t fraction = ticks % kTicksPerSecond) text += Format(".{0:D7}", fraction);
    return text;
}

}  // namespace duelgate
