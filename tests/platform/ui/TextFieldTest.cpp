/*
 * Drives two text fields and a button through a simulated hand, then reads the result back from
 * the fields, their labels, the clipboard and the caret's rectangle. The fixture logs submit and
 * end events in one shared list, to which some tests add changes or clicks, so that the order of
 * events is checked along with their text.
 */
#include "WidgetTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace duelgate::test {
namespace {

class TextFields : public WidgetTest {
protected:
    TextFields() {
        Build(R"(
    Name:
      size: [400, 100]
      components: {Image: {}, RectMask: {}, TextField: {label: Text, placeholder: Hint, next: Secret}}
      children: {Hint: {}, Text: {components: {Label: {align: Left}}}}
    Secret:
      size: [400, 100]
      anchor: top
      components:
        Image: {}
        TextField: {label: Text, masked: true, content: LettersAndDigits, limit: 5, keepsFocusOnEnter: true}
      children: {Text: {components: {Label: {align: Left}}}}
    Send: {size: 100, anchor: bottom, components: {Image: {}, Button: {}}}
)");
        name = Get<TextField>("Name");
        secret = Get<TextField>("Secret");
        name->onSubmit.Add([this](const std::string& text) { heard.push_back("submit " + text); });
        name->onEndEdit.Add([this](const std::string& text) { heard.push_back("end " + text); });
        // Gives Name the focus, so every test starts while that field is being edited.
        hand.Tap(At("Name"));
    }

    void Shortcut(Key key) { hand.Hit({.key = key, .withControl = true}); }

    Ref<TextField> name, secret;
};

TEST_F(TextFields, KeysEditByCharacters) {
    EXPECT_TRUE(At("Name/Hint")->IsActive());
    hand.Type("a한글b");
    // The caret starts after b. Left and Backspace remove 글 whole, though it takes three bytes in
    // UTF-8. Backspace at the start does nothing, Delete then removes a, and V without Control
    // inserts nothing.
    for (const Key key : {Key::Left, Key::Backspace, Key::Home, Key::Backspace, Key::Delete, Key::V}) hand.Hit(key);
    EXPECT_EQ(name->Text(), "한b");
    EXPECT_FALSE(At("Name/Hint")->IsActive());

    // Selects 한, so the cut leaves b and the paste at the end gives b한.
    hand.Hit({.key = Key::Right, .withShift = true});
    Shortcut(Key::X);
    hand.Hit(Key::End);
    Shortcut(Key::V);
    EXPECT_EQ(name->Text(), "b한");

    // Pasting drops the line break and the byte that is not valid UTF-8. The tags stay as plain
    // characters instead of styling the label.
    Input::SetClipboard("<size=9>x\n\xFF</size>");
    Shortcut(Key::A);
    Shortcut(Key::V);
    EXPECT_EQ(name->GetLabel()->PlainText(), "<size=9>x</size>");
}

TEST_F(TextFields, EnterSubmitsAndOtherWaysOutOnlyEndTheEditing) {
    name->onChanged.Add([this](const std::string& text) { heard.push_back("changed " + text); });
    EXPECT_TRUE(Input::TextArea());
    hand.Type("hi");
    hand.Hit(Key::Enter);
    hand.Type("lost");
    EXPECT_EQ(TakeHeard(), (Lines{"changed hi", "submit hi", "end hi"}));

    // Hiding the field has to come last, because the loop makes it interactable again but not
    // active.
    const std::function<void()> waysOut[] = {[&] { hand.Hit(Key::Escape); }, [&] { hand.Tap(Vec2(5, 5)); },
                                             [&] { name->SetInteractable(false); }, [&] { name->SetActive(false); }};
    for (const auto& leave : waysOut) {
        name->SetInteractable(true);
        hand.Tap(At("Name"));
        leave();
        EXPECT_EQ(TakeHeard(), Lines{"end hi"});
        EXPECT_FALSE(Input::TextArea());
    }
}

TEST_F(TextFields, AListenerMayDestroyTheField) {
    // Destroys the field from inside its own callback. Neither the focus nor the text area may
    // outlive it.
    name->onChanged.Add([this] { canvas->DestroyNow(); });
    hand.Compose("가");
    hand.Hit(Key::Enter);
    EXPECT_FALSE(Focus::Holder());
    EXPECT_FALSE(Input::TextArea());
}

TEST_F(TextFields, TabReachesAMaskedFieldThatFiltersAndKeepsItsSecret) {
    hand.Hit(Key::Tab);
    // The filter runs before the limit: the space and 한 go first, which leaves pw12345, and five
    // characters of that are kept. Limiting first would leave only pw1.
    hand.Type("p w한12345");
    EXPECT_EQ(secret->Text(), "pw123");
    EXPECT_EQ(secret->GetLabel()->Text(), "*****");
    Shortcut(Key::A);
    Shortcut(Key::C);
    EXPECT_EQ(Input::Clipboard(), "");
    hand.Type("z");
    EXPECT_EQ(secret->Text(), "z");
    hand.Hit(Key::Enter);
    EXPECT_TRUE(secret->HasFocus());
}

TEST_F(TextFields, TheSyllableBeingComposedShowsAndIsNotLostToATap) {
    name->SetLimit(2);
    // Each step replaces the one before. The label shows the syllable, but Text() leaves it out
    // until it is committed.
    for (const char* step : {"ㅎ", "하", "한"}) hand.Compose(step);
    EXPECT_EQ(name->Text(), "");
    EXPECT_EQ(name->GetLabel()->Text(), "한");
    hand.Type("한");
    hand.Compose("글");
    // Must not delete the committed 한 while 글 is still being composed.
    hand.Hit(Key::Backspace);

    Get<Button>("Send")->onClick.Add([this] { heard.push_back("send " + name->Text()); });
    hand.Tap(At("Send"));
    // The tap takes the unfinished syllable into the text and ends the editing before the click is
    // heard, so the button's listener already sees both characters.
    EXPECT_EQ(TakeHeard(), (Lines{"end 한글", "send 한글"}));
    EXPECT_EQ(Input::CompositionResets(), 1);

    hand.Tap(At("Name"));
    hand.Compose("ㄱ");
    EXPECT_EQ(name->GetLabel()->Text(), "한글") << "there is no room for a third character";
}

TEST_F(TextFields, LongTextSlidesToKeepTheCaretInView) {
    const Rect box = Canvas::ScreenBounds(At("Name"));
    // Measured anew on each call, since the caret moves while the box stays put.
    const auto caret = [&] { return Canvas::ScreenBounds(At("Name/Text/Caret")); };
    hand.Type(std::string(60, 'm'));
    EXPECT_NEAR(caret().max.x, box.max.x, 0.1f);
    hand.Hit(Key::Backspace);
    EXPECT_NEAR(caret().max.x, box.max.x, 0.1f);
    hand.Tap(box.Center());
    // The caret can only stand between characters, so it lands near the tapped point rather than
    // on it.
    EXPECT_NEAR(caret().min.x, box.Center().x, 12);
    hand.Hit(Key::Home);
    EXPECT_NEAR(caret().min.x, box.min.x, 0.1f);
}

}  // namespace
}  // namespace duelgate::test
