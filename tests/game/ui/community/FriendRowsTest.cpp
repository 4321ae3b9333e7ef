// The friend rows' line of when the friend was last here.
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/TimeManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/UIManager_Community.h"
#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

// Past 30 days the line counts months, rounded half to even; below, whole days, hours or minutes, rounded; under a
// minute, and a date still to come, read one minute.
TEST(FriendRows, TheLastVisitReadsInTheLargestUnitThatFits) {
    InterfaceStage stage;
    stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
    stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
    const auto months = [](int count) { return Text::Replace(UIText("00445"), "[data1]", std::to_string(count)); };
    const struct {
        double secondsAgo;
        std::string value;
    } cases[] = {
        {45 * 86400.0, months(2)},           {75 * 86400.0, months(2)},
        {105 * 86400.0, months(4)},          {29.6 * 86400, "30" + UIText("00316")},
        {90 * 60.0, "2" + UIText("00296")},  {100 * 60.0, "2" + UIText("00296")},
        {44 * 60.0, "44" + UIText("00297")}, {20, "1" + UIText("00297")},
        {-3600, "1" + UIText("00297")},
    };
    for (const auto& each : cases) {
        const std::string date = TimeManager::nowUTC().AddSeconds(-each.secondsAgo).ToText(TimeManager::DateFormat);
        EXPECT_EQ(FriendRowBase::CovertLastConnectDate(date), Text::Replace(UIText("00317"), "[data1]", each.value))
            << each.secondsAgo;
    }

    // Minutes read as they do on the slot trophy, in either language.
    const std::string fortyFourMinutesAgo =
        TimeManager::nowUTC().AddSeconds(-44 * 60.0).ToText(TimeManager::DateFormat);
    for (const auto& [language, line] :
         {std::pair{ELanguageType::ENGLISH, "Last seen 44m ago"}, std::pair{ELanguageType::KOREAN, "44분 전 접속"}}) {
        GameOptionManager::Instance()->SetLanguageName(language);
        EXPECT_EQ(FriendRowBase::CovertLastConnectDate(fortyFourMinutesAgo), line);
    }
}

}  // namespace
}  // namespace duelgate::test
