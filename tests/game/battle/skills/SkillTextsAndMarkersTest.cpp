// What the player sees of a skill beside its effect: the filled-in description, the icon and its pop-up, the charge
// gauge, the area marker, and the text form of a straight attack's effect settings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../SkillField.h"
#include "game/battle/skills/AttackCountSkill.h"
#include "game/battle/skills/CoolTimeSkill.h"
#include "game/battle/skills/SkillArea.h"
#include "game/battle/skills/StraightRangeAttackData.h"
#include "game/battle/skills/UICharacterSkillData.h"
#include "game/ui/InterfaceStage.h"
#include "game/ui/deck/SkillIconUI.h"
#include "game/ui/match/SkillActiveRateUi.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace duelgate::test {
namespace {

// Hides the shared Row() for this file: only the two columns that the description's marks name can
// be set, and a null leaves a column without a value, which differs from an empty text.
SkillData Row(const char* data2, const char* data7) {
    SkillData row;
    row.skillKey = "ST_9999_1";
    row.skillLevel = 1;
    if (data2) row.data2 = data2;
    if (data7) row.data7 = data7;
    return row;
}

// Each case goes through both overloads: one row gives the plain text, two rows also show the next
// value of a column that changes. With equal rows the two results must match.
TEST(skills, texts_fill_their_marks_from_the_row_and_mark_what_an_upgrade_changes) {
    struct Case {
        const char* what;
        const char* data2;
        const char* data7;
        const char* nextData2;
        const char* nextData7;
        const char* single;
        const char* upgrade;
    };
    // The bracket of Data2 lies inside the colour tag and that of Data7 outside it, so the two
    // columns are formatted separately. The expected texts keep [color1], which the loop replaces
    // with the real colour.
    const std::vector<Case> cases = {
        {"a value in its mark", "150", "3", "150", "3", "hit 150 / 3 [color1]", "hit 150 / 3 [color1]"},
        {"an empty value keeps its mark", nullptr, "3", nullptr, "3", "hit [data2] / 3 [color1]",
         "hit [data2] / 3 [color1]"},
        {"a change of Data2", "150", "3", "200", "3", "hit 150 / 3 [color1]",
         "hit 150<color=#FFF800>(▲200)</color> / 3 [color1]"},
        {"a change of Data7, bracketed outside the colour", "150", "3", "150", "4", "hit 150 / 3 [color1]",
         "hit 150 / 3(<color=#FFF800>▲4</color>) [color1]"},
    };
    UICharacterSkillData skill;
    // The "1" in this row turns up in no expected text: the values come from the rows passed to
    // CreateExplaination, and only the description is kept from here. The number drops the level
    // suffix, ST_9999_1 giving ST_9999.
    skill.SetData(Row("1", nullptr), "Name", "hit [data2] / [data7] [color1]", 0, true);
    EXPECT_EQ(skill.no, "ST_9999");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string colour = "#FFF798FF";
        const auto filled = [&](std::string text) {
            // The 8 is the length of "[color1]". Each expected text must contain that mark, since
            // replace() throws when find() comes back without a position.
            text.replace(text.find("[color1]"), 8, colour);
            return text;
        };
        EXPECT_EQ(skill.CreateExplaination(Row(each.data2, each.data7)), filled(each.single));
        EXPECT_EQ(skill.CreateExplaination(Row(each.data2, each.data7), Row(each.nextData2, each.nextData7)),
                  filled(each.upgrade));
    }
    // Without a description there is nothing to fill, so even rows that differ give an empty text
    // and no upgrade marks.
    skill.explaination.clear();
    EXPECT_EQ(skill.CreateExplaination(Row("150", "3")), "");
    EXPECT_EQ(skill.CreateExplaination(Row("150", "3"), Row("200", "4")), "");
}

// The text has exactly eight parts, separated by slashes: width, range, duration, damage cycle,
// damage, and then the direction's x, y and z.
TEST(skills, a_straight_attacks_settings_go_to_text_and_back_and_a_bad_text_gives_the_defaults) {
    StraightRangeAttackData data;
    ASSERT_TRUE(data.SetAllDataFromString("1/2/3/4/5/0/0/1"));
    EXPECT_EQ(data.width, 1);
    EXPECT_EQ(data.range, 2);
    EXPECT_EQ(data.duration, 3);
    EXPECT_EQ(data.damageCycle, 4);
    EXPECT_EQ(data.damage, 5);
    EXPECT_EQ(data.dir, (Vec3{0, 0, 1}));
    // Fractions in width and direction show that these survive the round trip, while whole numbers
    // are written without a decimal point.
    data.width = 1.5f;
    data.dir = {0.5f, 0, -1};
    EXPECT_EQ(data.CombineAllDataToString(), "1.5/2/3/4/5/0.5/0/-1");
    StraightRangeAttackData back;
    ASSERT_TRUE(back.SetAllDataFromString(data.CombineAllDataToString()));
    EXPECT_EQ(back.width, 1.5f);
    EXPECT_EQ(back.dir, (Vec3{0.5f, 0, -1}));

    // The bad texts have too few parts, a fraction for the whole-number damage, a letter in place
    // of the duration, and a ninth part.
    for (const char* bad : {"1/2/3", "1/2/3/4/5.5/0/0/1", "1/2/x/4/5/0/0/1", "1/2/3/4/5/0/0/1/9", ""}) {
        SCOPED_TRACE(bad);
        // The copy starts with width 1.5 and range 2, so the ones checked below prove that a
        // failed parse writes the defaults and does not keep the old values or the parts read
        // before the error.
        StraightRangeAttackData reset = data;
        EXPECT_FALSE(reset.SetAllDataFromString(bad));
        EXPECT_EQ(reset.width, 1);
        EXPECT_EQ(reset.range, 1);
        EXPECT_EQ(reset.duration, 1);
        EXPECT_EQ(reset.damageCycle, 1);
        EXPECT_EQ(reset.damage, 1);
        EXPECT_EQ(reset.dir, (Vec3{0, 0, 1}));
    }
}

// A unit with a cool-time skill and a passive one: the bar's first gauge follows the cool time, the second is not used.
TEST(skills, a_gauge_binds_only_to_charged_skills_and_follows_the_charge_until_cleared) {
    StateField world(
        "  Skill_ST_0001: {skillKey: ST_0001, skillActiveType: Cooltime}\n"
        "  Skill_ST_0004: {skillKey: ST_0004, skillActiveType: Passive}\n");
    const Ref<StateTestUnit> unit = world.Spawn(FieldType::SOUTH, 100);
    // Despite the variable's name this is the template's first skill, ST_0001 with the cool time.
    // The last check of the test relies on that: after the reversal the first component stands at
    // index 1.
    const Ref<SkillComponent> passive = unit->GetObject()->FindComponent<SkillComponent>();
    unit->skillComponents = unit->GetObject()->FindComponents<SkillComponent>();
    // The passive one first, so that the order of the list is not what picks the gauge's skill.
    std::ranges::reverse(unit->skillComponents);
    ASSERT_EQ(unit->skillComponents.size(), 2u);
    const Ref<CoolTimeSkill> timed = unit->skillComponents[1].As<CoolTimeSkill>();
    ASSERT_TRUE(timed);
    // With a cool time of 4, a current value of 1 must fill a quarter of the gauge.
    timed->coolTime = 4;

    std::vector<Ref<SkillActiveRateUi>> gauges;
    std::vector<Ref<Image>> fills;
    // Both gauges start inactive and half full, so an active gauge or another fill below can only
    // come from the binding. The rate image is the gauge's own Image, which is why it is taken
    // from the same object.
    for (const char* name : {"First", "Second"}) {
        const Ref<Object> gauge = world.stage.Build(std::string(name) +
                                                    ": {active: false, components: {Image: {fillAmount: 0.5}, "
                                                    "SkillActiveRateUi: {skillRateImg: .}}}");
        gauges.push_back(gauge->FindComponent<SkillActiveRateUi>());
        fills.push_back(gauge->FindComponent<Image>());
    }
    // The result is the number of gauges bound. The passive skill comes first in the list but
    // takes no gauge, so the first gauge goes to the timed skill and the second stays off.
    EXPECT_EQ(SkillActiveRateUi::BindGauges(*unit, gauges), 1);
    EXPECT_EQ(gauges[0]->Skill(), timed);
    EXPECT_TRUE(gauges[0]->GetObject()->IsActive());
    EXPECT_FALSE(gauges[1]->Skill());
    EXPECT_FALSE(gauges[1]->GetObject()->IsActive());

    // The gauge is redrawn by the event, so the test raises it by hand after changing the value: 1
    // of 4 gives 0.25.
    timed->SetCurrentCoolTime(1);
    timed->onUpdateSkillActiveRateUi.Raise();
    EXPECT_FLOAT_EQ(fills[0]->FillAmount(), 0.25f);
    // Clearing must also detach the gauge from the skill's event. If it were still bound, the next
    // raise, at 3 of 4, would fill it to 0.75.
    gauges[0]->Clear();
    EXPECT_EQ(fills[0]->FillAmount(), 0);
    timed->SetCurrentCoolTime(3);
    timed->onUpdateSkillActiveRateUi.Raise();
    EXPECT_EQ(fills[0]->FillAmount(), 0) << "no longer bound";
    EXPECT_EQ(passive, unit->skillComponents[1]) << "the template's first skill";
    world.stage.TakeProblems();  // The parsers' defaults: the rows are not loaded here.
}

TEST(skills, an_area_marker_shows_at_its_range_for_its_time_then_hides_and_goes_back_to_the_pool) {
    LoadedStage stage;
    const Ref<Object> marker = stage.Build("Marker: {components: {SkillArea: {areaObj: Area}}, children: {Area: {}}}");
    const Ref<SkillArea> area = marker->FindComponent<SkillArea>();
    const Ref<Object> shape = marker->Child(0);
    // The first argument is the time in seconds, as the timer check below shows: 1.9 s into a show
    // of 2 s, about 0.1 s is left.
    area->Show(2, 5);
    EXPECT_FALSE(area->IsHide());
    EXPECT_EQ(marker->LocalScale(), (Vec3{1, 0.2f, 1}));
    EXPECT_TRUE(shape->IsActive());
    // Hiding zeroes the range and the scale and switches off the child, but the marker object
    // itself stays active, so it can be shown again.
    area->Hide();
    EXPECT_TRUE(area->IsHide());
    EXPECT_EQ(area->Range(), 0);
    EXPECT_EQ(marker->LocalScale(), Vec3{0});
    EXPECT_FALSE(shape->IsActive());
    stage.Run(3);
    EXPECT_TRUE(marker->IsActive()) << "a hidden marker does not count down";
    area->Show(2, 5);
    stage.Run(1.9);
    EXPECT_FALSE(area->IsHide());
    EXPECT_TRUE(marker->IsActive());
    // The tolerance allows for time moving in whole frames, which need not end exactly at 1.9 s.
    EXPECT_NEAR(area->Timer(), 0.1f, 0.05f);
    area->Show(2, 5);  // Shown again, its time starts over.
    // Both runs together make 3.8 s, well past the 2 s of the first show, so the marker is still
    // visible only because the second show restarted the timer.
    stage.Run(1.9);
    EXPECT_FALSE(area->IsHide());
    // Hidden at the end of its time, and handed back to the pool, which destroys it here: no marker is pooled.
    stage.Frame();
    stage.Frame();
    stage.Frame();
    stage.Frame();
    // These references turn false once their object is destroyed, although the test still holds
    // them; the child goes with its parent.
    EXPECT_FALSE(marker);
    EXPECT_FALSE(shape);
}

// Puts an inactive pop-up and an inactive icon on one screen and links them. Each test starts
// without a record, so a test that needs one calls SetData() before Open().
class SkillIcons : public testing::Test {
protected:
    void SetUp() override {
        // The labels start with "old", so that both the filling and the emptying can be seen. The
        // content is 400 high in a view of 60, which leaves something to scroll.
        popUp = Put<SkillInfoPopUpUI>(R"(
Info:
  active: false
  components: {SkillInfoPopUpUI: {skillName: Name, skillExplain: Scroll/Content/Explain, skillExplainScroll: Scroll}}
  children:
    Name: {size: [200, 40], components: {Label: {text: old}}}
    Scroll:
      size: [200, 60]
      components: {ScrollView: {content: Content, vertical: true}}
      children:
        Content:
          anchor: top-edge
          size: [0, 400]
          children:
            Explain: {components: {Label: {text: old}}}
)");
        icon = Put<SkillIconUI>(R"(
Icon:
  size: [80, 80]
  active: false
  components: {Image: {}, SkillIconUI: {icon: ., selectedFrame: Frame, skillIndex: 1}}
  children:
    Frame: {active: false, components: {Image: {}}}
)");
        // The two are built from separate texts, so the icon's text cannot refer to the pop-up and
        // the link is set here.
        icon->skillInfoPopUp = popUp;
    }

    // Hangs the built tree under the stage's screen, where the hand can tap it, and returns the
    // component found on the root object.
    template <class T>
    Ref<T> Put(std::string_view yaml) {
        const Ref<Object> object = stage.Build(yaml);
        object->SetParent(stage.screen);
        return object->FindComponent<T>();
    }

    // Each call builds an equal record from the same sprite, so a test may compare the icon's
    // image with a fresh Record().
    CardSkillUIData Record() const { return {"Quick March", Assets::Find<Sprite>("ui/Plus"), "Hastens allies.", true}; }

    // The path must name a Label below the pop-up, since both lookups are dereferenced at once.
    Label& Text(const char* path) const { return *popUp->GetObject()->FindChild(path)->FindComponent<Label>(); }

    InterfaceStage stage;
    Ref<SkillInfoPopUpUI> popUp;
    Ref<SkillIconUI> icon;
};

TEST_F(SkillIcons, without_a_record_neither_the_icon_nor_the_pop_up_opens_and_the_pop_up_says_why) {
    icon->Open();
    EXPECT_FALSE(icon->GetObject()->IsActive());
    popUp->Open();
    EXPECT_FALSE(popUp->GetObject()->IsActive());
    // The icon refuses silently and the pop-up reports, hence exactly one problem for two failed
    // opens.
    const std::vector<std::string> problems = stage.TakeProblems();
    ASSERT_EQ(problems.size(), 1u);
    // The message asks for the skillUIData to be registered before Open() is called.
    EXPECT_NE(problems[0].find("SkillInfoPopUpUI : skillUIData를 등록한 후 Open()을 호출하세요."), std::string::npos);
}

TEST_F(SkillIcons, a_tap_runs_the_icons_event_first_then_opens_the_pop_up_with_the_record_scrolled_to_the_top) {
    icon->SetData(Record());
    icon->Open();
    EXPECT_TRUE(icon->GetObject()->IsActive());
    EXPECT_EQ(icon->GetObject()->FindComponent<Image>()->GetSprite(), Record().icon);
    std::vector<std::string> heard;
    // The handler runs inside the tap, so it can note whether the pop-up was already open. It also
    // turns on the selected frame itself, which the later check of Frame relies on.
    icon->onClickEvent.Add([&] {
        heard.push_back(popUp->GetObject()->IsActive() ? "after the pop-up" : "before the pop-up");
        icon->EnableSelectedFrame();
    });
    // Position 0 is the bottom and 1 the top. Starting from the bottom proves that opening the
    // pop-up scrolls it back up.
    popUp->GetObject()->FindChild("Scroll")->FindComponent<ScrollView>()->SetVerticalPosition(0);
    stage.hand.Tap(icon->GetObject());
    EXPECT_EQ(heard, (std::vector<std::string>{"before the pop-up"}));
    EXPECT_TRUE(icon->GetObject()->FindChild("Frame")->IsActive());
    EXPECT_TRUE(popUp->GetObject()->IsActive());
    EXPECT_EQ(Text("Name").Text(), "Quick March");
    EXPECT_EQ(Text("Scroll/Content/Explain").Text(), "Hastens allies.");
    EXPECT_FLOAT_EQ(popUp->GetObject()->FindChild("Scroll")->FindComponent<ScrollView>()->NormalizedPosition().y, 1);

    // Closing empties the labels as well as hiding the pop-up, so no text of the last skill is
    // left for the next opening.
    popUp->Close();
    EXPECT_FALSE(popUp->GetObject()->IsActive());
    EXPECT_EQ(Text("Name").Text(), "");
    EXPECT_EQ(Text("Scroll/Content/Explain").Text(), "");
    icon->DisableSelectedFrame();
    EXPECT_FALSE(icon->GetObject()->FindChild("Frame")->IsActive());
    // Closing the icon drops its record, so the Open() that follows meets the same condition as an
    // icon that never had one.
    icon->Close();
    EXPECT_FALSE(icon->GetObject()->IsActive());
    EXPECT_FALSE(icon->RefData());
    icon->Open();
    EXPECT_FALSE(icon->GetObject()->IsActive()) << "the record was forgotten";
}

}  // namespace
}  // namespace duelgate::test
