/*
 * Taps the pop-up's request button against the loopback backend, then compares the label and the
 * stored code with the answer. The helper sets one answer for every request, taps, and runs frames
 * until the hub has no request open. The fixture fills in the user's ID before it opens the
 * pop-up, and the request carries that ID.
 */
#include "game/app/PinCodePopUps.h"
#include "game/backend/BackendFixture.h"
#include "game/core/Crypto.h"
#include "game/lobby/data/UserInfo.h"
#include "platform/ui/Label.h"

namespace duelgate::test {
namespace {

/// The transfer code's pop-up, asking a backend on the loopback.
class PinCode : public BackendTest {
protected:
    PinCode() {
        UserInfo::Instance().Id = "u1";
        popUp->Open();
    }

    std::string Shown() const {
        return popUp->GetObject()->FindChild("Window/Body/Code")->FindComponent<Label>()->Text();
    }
    void Ask(std::string answer) {
        backend.RespondAll(std::move(answer));
        stage.hand.Tap(popUp->GetObject()->FindChild("Window/Buttons/Request"));
        Settle(backend.Requests().size() + 1);
        ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    }

    const Ref<RequestPinCodePopupUI> popUp = stage.Add<RequestPinCodePopupUI>("lobby/popups/RequestPinCodePopUp");
};

TEST_F(PinCode, ACodeShowsUntilItExpiresAndOnlyThenCanAnotherBeAskedFor) {
    Ask(Crypto::Encrypt("482913"));
    EXPECT_EQ(Shown(), "482913");
    EXPECT_EQ(backend.Requests().back().document["ID"].ToText(), "u1");

    // The first code is still running, so this tap sends nothing and the backend keeps its single
    // request.
    stage.hand.Tap(popUp->GetObject()->FindChild("Window/Buttons/Request"));
    stage.Frames(3);
    EXPECT_EQ(backend.Requests().size(), 1u);

    // One second past the 120 that a code lasts.
    stage.Run(121);
    EXPECT_EQ(Shown(), "-");
    Ask(Crypto::Encrypt("551200"));
    EXPECT_EQ(Shown(), "551200");
}

TEST_F(PinCode, AWordOrAnEmptyCodeShowsNone) {
    for (const char* answer : {"SUCCEED", "ERR_DB", ""}) {
        SCOPED_TRACE(answer);
        Ask(answer == std::string_view("") ? Crypto::Encrypt("") : answer);
        EXPECT_EQ(Shown(), "-");
        EXPECT_EQ(popUp->PinNum(), "");
        // An answer without a code starts no countdown: the next round asks again without running
        // the clock.
        ForwardCanvasHelper::GetAppRestartPopUpUI()->Close();
    }
}

}  // namespace
}  // namespace duelgate::test
