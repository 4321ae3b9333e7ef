/*
 * Checks the rules for a nickname and the popup that registers one. The rule tests call the static
 * functions directly. The popup tests type into its field, let a prepared backend answer the
 * availability check, and read the outcome from the coloured line and the state of the Ok button.
 * A passed check counts only for the text it was made with, so the order of edit, check and Ok
 * matters throughout.
 */
#include "game/backend/BackendFixture.h"
#include "game/lobby/data/UserInfo.h"
#include "game/ui/framework/StateButtons.h"
#include "game/ui/popups/EditUserNicknamePopUpUI.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate::test {
namespace {

using Popup = EditUserNicknamePopUpUI;
using testing::HasSubstr;

TEST(NicknameRule, ANameIsTwoToSixteenWideWithBlanksOnlyInside) {
    struct Case {
        std::string text;
        bool isValid;
    };
    // Width counts, not length: eight syllables at 2 each make exactly 16. Blanks at either end
    // and the underscore fail, while single Hangul letters pass.
    for (const Case& c : std::initializer_list<Case>{
             {"ab", true},
             {"a", false},
             {" ab", false},
             {"ab ", false},
             {"a b", true},
             {"가나다라마바사아", true},
             {"abcdefghijklmnop", true},
             {"ab_c", false},
             {"ㄱㄴ", true},
         }) {
        EXPECT_EQ(Popup::IsValidNickname(c.text), c.isValid) << c.text;
    }
    // Hangul counts double: eight syllables fill the width, and one that would pass 16 goes with what follows.
    EXPECT_EQ(Popup::CutToWidth("가나다라마바사아자"), "가나다라마바사아");
    // Fifteen letters and a syllable would make 17, so the whole syllable goes and 15 remain. In
    // the last case 14 + 2 fills the width exactly and only the x is cut.
    EXPECT_EQ(Popup::CutToWidth("abcdefghijklmno가"), "abcdefghijklmno");
    EXPECT_EQ(Popup::CutToWidth("abcdefghijklmnopq"), "abcdefghijklmnop");
    EXPECT_EQ(Popup::CutToWidth("abcdefghijklmn가x"), "abcdefghijklmn가");
}

class Nickname : public BackendTest {
protected:
    Nickname() {
        UserInfo::Instance().Id = "u1";
        popUp->Open();
        stage.Frames(10);
    }

    void Edit(std::string text) {
        // The frame that follows gives the popup a chance to react to the new text before a test
        // reads it.
        field->SetText(text);
        stage.Frame();
    }
    // The text still holds its colour tags, which lets the tests tell a hint, a success and an
    // error apart.
    std::string Line() const { return Window()->FindChild("Body/Line")->FindComponent<Label>()->Text(); }
    Ref<Object> Window() const { return popUp->GetObject()->FindChild("Window"); }
    ActivatableButton::EState Ok() const {
        return Window()->FindChild("Buttons/Ok")->FindComponent<ActivatableButton>()->State();
    }
    // The answer has to be in place before the tap that sends the request. The helper then waits
    // for one more request than before and for the network to fall idle, so the popup can be read
    // right after it.
    void Check(std::string answer) {
        const size_t before = backend.Requests().size();
        backend.RespondAll(std::move(answer));
        stage.hand.Tap(Window()->FindChild("Body/Check"));
        Settle(before + 1);
        ASSERT_TRUE(FramesUntil([] { return !NetworkManager::IsRequesting(); }));
    }

    // Must be declared before the field, whose initialiser finds its way through this popup's
    // window.
    const Ref<Popup> popUp = stage.Add<Popup>("common/ui/EditUserNicknamePopUp");
    const Ref<TextField> field = Window()->FindChild("Body/Field")->FindComponent<TextField>();
};

TEST_F(Nickname, OnlyANameFoundFreeMayBeRegisteredAndAnyEditVoidsTheCheck) {
    using enum ActivatableButton::EState;
    EXPECT_EQ(Ok(), Disabled);
    EXPECT_THAT(Line(), HasSubstr("<color=#FFFFFF>"));

    Edit("Rook");
    Check("SUCCEED_EXIST");
    // The text sent for checking is the one in the field, unchanged.
    EXPECT_EQ(backend.Requests().back().document["Nickname"].ToText(), "Rook");
    EXPECT_THAT(Line(), HasSubstr("already taken"));
    EXPECT_EQ(Ok(), Disabled);

    Edit("Rooky");
    Check("SUCCEED_NOT_EXIST");
    EXPECT_THAT(Line(), HasSubstr("<color=#56FF57FF>"));
    EXPECT_EQ(Ok(), Activation);
    EXPECT_TRUE(popUp->OverlapResult());

    // Neither a name that is too short nor an invalid one keeps the check that another name passed.
    for (const char* edit : {"R", "Rooky!"}) {
        SCOPED_TRACE(edit);
        // Each round passes the check anew, so the bad edit has something to void. "R" is too
        // narrow and "Rooky!" holds a forbidden sign.
        Edit("Rooky");
        Check("SUCCEED_NOT_EXIST");
        Edit(edit);
        EXPECT_EQ(Ok(), Disabled);
        EXPECT_FALSE(popUp->OverlapResult());
        const size_t before = backend.Requests().size();
        stage.hand.Tap(Window()->FindChild("Buttons/Ok"));
        stage.Frames(3);
        // Looking grey is not enough: a tap on the disabled Ok must send nothing.
        EXPECT_EQ(backend.Requests().size(), before);
    }
    EXPECT_THAT(Line(), HasSubstr("<color=#FD8271FF>"));
}

// Each attempt gets three frames to take effect, so a close that came a little late would show as
// well.
TEST_F(Nickname, NeitherTheBackKeyNorCloseEndsTheEntry) {
    stage.hand.Hit(Key::Escape);
    stage.Frames(3);
    popUp->Close();
    stage.Frames(3);
    EXPECT_TRUE(popUp->IsOpen());
}

}  // namespace
}  // namespace duelgate::test
