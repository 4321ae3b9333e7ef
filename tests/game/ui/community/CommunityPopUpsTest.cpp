// The community's pop-ups that no screen opens: the guild question, Zir's speech bubble and gift pop-up, and the line
// of messages.
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/ResourceManager.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/community/MacroMessageManager.h"
#include "game/ui/community/MyGuildInteractionPopUpUI.h"
#include "game/ui/community/ZirBuffPopUpUI.h"
#include "platform/text/Text.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

class CommunityPopUps : public testing::Test {
protected:
    CommunityPopUps() {
        stage.Finish(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(stage.host));
        stage.Finish(ResourceManager::Instance().LoadLobbyResourcesAsync(stage.host));
        NetworkManager::Create(EConnectTargetServer::DevServer);
    }

    InterfaceStage stage;
};

// The question opens only with an action and a target; confirming closes it, and closing forgets both, so it does not
// open again until they are set anew.
TEST_F(CommunityPopUps, TheGuildQuestionNeedsAnActionAndATargetEachTime) {
    using enum MyGuildInteractionPopUpUI::EInteractionType;
    const Ref<MyGuildInteractionPopUpUI> question =
        stage.Add<MyGuildInteractionPopUpUI>("lobby/community/GuildQuestion");
    const auto shown = [&] {
        stage.Frames(2);
        return question->IsActiveInHierarchy();
    };
    question->SetTargetID("guild");
    question->Open();
    EXPECT_FALSE(shown());
    question->SetInteractionType(JOIN);
    question->SetTargetID("");
    question->Open();
    EXPECT_FALSE(shown());
    question->SetTargetID("guild");
    question->Open();
    ASSERT_TRUE(shown());
    EXPECT_EQ(question->GetObject()->FindChild("Window/Body/Message")->FindComponent<Label>()->Text(), UIText("00109"));
    question->CloseAfterInteraction();
    EXPECT_FALSE(shown());
    EXPECT_EQ(question->InteractionType(), NONE);
    EXPECT_TRUE(question->TargetIDs().empty());
    question->SetTargetID("guild");
    question->Open();
    EXPECT_FALSE(shown());
}

// Zir's bubble ignores taps while it is locked, then shows its hint and closes on a tap, running its action once; with
// no lock it closes on the first tap and never shows the hint.
TEST_F(CommunityPopUps, ZirsBubbleClosesOnATapOnceItsLockIsOver) {
    for (const float lock : {0.5f, 0.0f}) {
        SCOPED_TRACE(lock);
        const Ref<ZirUI> bubble = stage.Add<ZirUI>("lobby/community/ZirBubble");
        const Ref<Object> hint = bubble->GetObject()->FindChild("Hint");
        int closed = 0;
        bubble->SetData("Hello", lock, [&] { ++closed; });
        bubble->Open();
        stage.Frame(0.1);
        if (lock > 0) {
            bubble->OnPointerClick({});
            EXPECT_TRUE(bubble->IsActiveInHierarchy());
            for (int frame = 0; frame < 5; ++frame) stage.Frame(0.1);
            EXPECT_TRUE(hint->IsActiveInHierarchy());
        } else {
            EXPECT_FALSE(hint->IsActiveInHierarchy());
        }
        bubble->OnPointerClick({});
        EXPECT_FALSE(bubble->IsActiveInHierarchy());
        EXPECT_EQ(closed, 1);
    }
}

// The gift pop-up's message counts the games left until ten, never below none.
TEST_F(CommunityPopUps, TheGiftMessageCountsTheGamesLeftUntilTen) {
    for (const auto [played, left] : {std::pair{0, 10}, {7, 3}, {12, 0}}) {
        UserInfoData data;
        data.totalGameCount = played;
        UserInfo::Instance().SetUserInfoData(data);
        EXPECT_EQ(ZirBuffPopUpUI::MessageText(), Text::Replace(UIText("00362"), "[data1]", std::to_string(left)));
    }
}

// Messages show one at a time, each for three seconds, in the order sent; a tap runs the shown one's action, and the
// line closes after the last.
TEST_F(CommunityPopUps, MessagesShowInTurnAndATapRunsTheShownOnesAction) {
    const Ref<MacroMessageManager> line = stage.Add<MacroMessageManager>("lobby/community/MacroMessageLine");
    const Ref<Label> text = line->GetObject()->FindChild("Text")->FindComponent<Label>();
    std::vector<std::string> tapped;
    line->SendMacroMessage({.macroEvent = [&] { tapped.push_back("first"); }, .message = "First <b>one</b>"});
    line->SendMacroMessage(
        {.macroEvent = [&] { tapped.push_back("second"); }, .message = "Second", .msgColor = kBlack});
    stage.Frame(0.1);
    ASSERT_TRUE(line->IsActiveInHierarchy());
    EXPECT_EQ(text->Text(), "First <b>one</b>");
    line->OnPointerClick({});
    for (int frame = 0; frame < 30; ++frame) stage.Frame(0.1);
    EXPECT_EQ(text->Text(), "Second");
    EXPECT_EQ(text->GetColor(), kBlack);
    line->OnPointerClick({});
    EXPECT_EQ(tapped, (std::vector<std::string>{"first", "second"}));
    for (int frame = 0; frame < 35; ++frame) stage.Frame(0.1);
    EXPECT_FALSE(line->IsActiveInHierarchy());
    EXPECT_FALSE(line->IsShowing());
}

}  // namespace
}  // namespace duelgate::test
