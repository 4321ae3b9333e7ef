/*
 * Checks the language option, the texts behind labels, the options kept in a profile, the locale
 * codes and the reports made from log messages. The text test changes the language through the
 * option manager and reads the result off the labels of a built canvas. The option test runs two
 * stages in turn over one temporary profile, so what the second one reads must have come from
 * storage. Settings overrides and the log listener live inside their own tests.
 */
#include <gmock/gmock.h>

#include "game/core/LocaleManager.h"
#include "game/core/LogRouter.h"
#include "game/core/TextSelector.h"
#include "platform/storage/Preferences.h"
#include "support/GameStage.h"

namespace duelgate::test {
namespace {

TEST(Texts, ALanguageSwitchChangesTheLabelsOnScreen) {
    GameStage stage;
    const auto canvas = stage.Build(R"(
Screen:
  components: {Canvas: {}}
  children:
    Beside: {components: {Label: {}, TextSelector: {textNo: "99000"}}}
    Itself: {components: {TextSelectorEx: {textNo: "00000"}}}
    Rewritten: {components: {TextSelectorEx: {textNo: "00000"}}}
    Plain: {components: {Label: {text: "1:0"}, TextSelector: {}}})");
    // Runs a frame first, so that a change made since the last call can reach the labels, then
    // joins their texts with a bar after each one.
    const auto shown = [&] {
        stage.Frame();
        std::string texts;
        for (const Ref<Label> label : canvas->FindAllInChildren<Label>()) texts += label->Text() + "|";
        return texts;
    };
    // Rewritten has the same textNo as Itself, yet a text set from outside must stand: "42" stays
    // through both switches while Itself changes.
    canvas->FindChild("Rewritten")->FindComponent<Label>()->SetText("42");
    EXPECT_EQ(shown(), "Good morning|English|42|1:0|");

    GameOptionManager::Instance()->SetLanguageName(ELanguageType::KOREAN);
    EXPECT_EQ(shown(), "좋은 아침|한국어|42|1:0|");
    // A language switch does not create the Tutorial texts by itself. Once created in Korean, they
    // follow the switch to English, as the lookup further down shows.
    EXPECT_FALSE(UITextManager::Instance()->isCreated(EUITextType::Tutorial));

    UITextManager::Instance()->Create("Korean", EUITextType::Tutorial);
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
    EXPECT_EQ(shown(), "Good morning|English|42|1:0|");
    EXPECT_EQ(UIText("99000", EUITextType::Tutorial), "Tap here,\n[data1] & <b>go</b>!");

    // An unknown number comes back as its own text and leaves one problem, which is also the only
    // one of the whole test.
    EXPECT_EQ(UIText("99999"), "99999");
    EXPECT_THAT(stage.TakeProblems(), testing::SizeIs(1));
}

TEST(Options, LastFromOneRunToTheNext) {
    const TempProfile profile;
    {
        // The inner scope ends the first run, so its stage is gone before the profile is reopened.
        Stage stage;
        stage.OpenContent();
        const auto options = GameOptionManager::CreateInstance();
        EXPECT_EQ(options->GetLanguageName(), "Korean");
        EXPECT_TRUE(options->IsOnBGM());
        options->SetLanguageName(ELanguageType::ENGLISH);
        options->SetOnBGM(false);
        options->SetSfxVolume(0.25f);
    }
    profile.Reopen();
    Stage stage;
    stage.OpenContent();
    const auto options = GameOptionManager::CreateInstance();
    // Pins the stored form too: the flag is kept as the word "False", which a profile from an
    // earlier run must still be read from.
    EXPECT_EQ(Preferences::GetText("OnBGM"), "False");
    EXPECT_EQ(options->GetLanguageName(), "English");
    EXPECT_FALSE(options->IsOnBGM());
    EXPECT_TRUE(options->IsOnSoundEffect());
    EXPECT_EQ(options->SfxVolume(), 0.25f);

    // A second manager beside the living one is gone after a frame, and its isBundleLoads value
    // must not reach the shared answer.
    const auto second = stage.Build("Again: {components: {GameOptionManager: {isBundleLoads: true}}}");
    stage.Frame();
    EXPECT_FALSE(second);
    EXPECT_FALSE(GameOptionManager::IsBundleLoad());
}

TEST(Locale, KnowsFourLanguagesBesidesEnglish) {
    // "kok" starts with the letters of "ko" but is another language, so comparing two letters is
    // not enough. Chinese needs its script: plain "zh" falls back to "en".
    const std::pair<const char*, const char*> cases[] = {{"ko", "ko"}, {"kok", "en"},     {"ja-JP", "ja"},
                                                         {"zh", "en"}, {"zh-Hans", "zh"}, {"zh-Hant-HK", "tw"}};
    for (const auto& [language, code] : cases) {
        const ScopedSettings settings(Format("device.language: {0}", language));
        EXPECT_EQ(LocaleManager().GetLocaleCode(), code) << language;
    }
}

TEST(LogRouter, ReportsEachExceptionOnceAndNoError) {
    Stage stage;
    // Two routers are present, yet each message may be reported once only.
    stage.Build("{A: {components: {LogRouter: {}}}, B: {components: {LogRouter: {}}}}");
    Log::Write(LogType::Assert, "before anyone listens");
    Tracked hub;
    std::vector<std::string> reports;
    LogRouter::onReport.Add(&hub, [&](const std::string& message, const std::string&) { reports.push_back(message); });
    // Each type is written with its own name as the message, so the reports read as the list of
    // types that get through.
    for (const LogType type : EnumValues<LogType>()) Log::Write(type, NameOf(type));
    EXPECT_THAT(reports, testing::ElementsAre("Assert", "Exception"));
    stage.TakeProblems();
}

}  // namespace
}  // namespace duelgate::test
