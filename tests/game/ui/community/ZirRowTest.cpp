// The send time on Zir's row in the conversation list.
#include <cstdlib>

#include <gmock/gmock.h>

#include "game/ui/community/CommunityUI_ZirInbox.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

// The backend's UTC date shows in the device's zone, as the conversation rows beside it do; another month shows as a
// date. Each test has a process of its own, so the zone may be set here.
TEST(ZirRow, TheSendTimeShowsInLocalTime) {
    setenv("TZ", "Asia/Seoul", 1);
    LoadedStage stage;
    const struct {
        const char* sent;
        const char* now;
        const char* shown;
    } cases[] = {
        {"2026-12-29T03:40:00.000Z", "2026-12-29T05:00:00.000Z", "PM 00:40"},
        {"2026-12-28T20:05:00.000Z", "2026-12-29T05:00:00.000Z", "AM 05:05"},
        {"2026-11-30T16:00:00.000Z", "2026-12-29T05:00:00.000Z", "2026-12-1"},
        {"soon", "2026-12-29T05:00:00.000Z", ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(CommunityUI_ZirGroupItem::DateLine(each.sent, each.now), each.shown) << each.sent;
    }
}

}  // namespace
}  // namespace duelgate::test
