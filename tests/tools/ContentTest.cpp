/*
 * Tests the content tools from YAML source to loaded pack. Most tests fill a temporary content
 * folder, then check or pack it in process; two run the duelgate-content program and read its exit
 * code and error output. Packing repeatedly into the same folder shows what is rewritten, and
 * opening the pack shows what the templates became.
 */
#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/scene/Template.h"
#include "platform/text/Text.h"
#include "support/Folders.h"
#include "support/Probe.h"
#include "support/Process.h"
#include "support/Stage.h"
#include "support/TempFolder.h"
#include "tools/content/Packer.h"

namespace duelgate::test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Holds one content folder with its cache and its pack, so that a test can edit a source, pack
// again and compare with the earlier result.
struct Workshop {
    Workshop() {
        Log::SetPrinting(false);
        // Lobby needs Common and not the reverse. A template file that names no bundle goes into
        // the pack's builtin file.
        Write("bundles.yaml", "Common: {bundles: [common]}\nLobby: {needs: [Common], bundles: [lobby]}");
    }

    // Writing the same name again replaces the source, which the tests use to correct or change a
    // template.
    void Write(const std::string& file, std::string_view yaml) { folder.Write("content/" + file, yaml); }
    tools::Problems Pack() { return tools::PackContent(input, folder / "pack"); }

    // This member must stay above input, whose initialiser reads the folder's path; members are
    // initialised in the order of their declaration.
    TempFolder folder;
    tools::PackInput input{{folder / "content"}, folder / "cache"};
};

// Each case adds one faulty file to a sound folder and expects exactly one problem, so a mistake
// must not set off further complaints.
TEST(content, CheckerNamesTheFileTheLineAndWhatItExpected) {
    const struct {
        const char* file;
        const char* yaml;
        int line;
        const char* expected;
    } cases[] = {
        {"templates/x.yaml", "A:\n  components:\n    Nothing: {}", 3, "component class"},
        {"templates/x.yaml", "A:\n  components:\n    Probe:\n      numbr: 1", 4, "one of number, object"},
        {"templates/x.yaml", "A:\n  components:\n    Probe:\n      number: many", 4, "expected"},
        {"templates/x.yaml", "A:\n  components:\n    Probe:\n      links: [{}]", 4, "the field \"target\""},
        {"templates/x.yaml", "A:\n  components:\n    Probe: {object: Missing}", 3, "path of an object"},
        {"templates/x.yaml", "A:\n  children: {B: }\n  components:\n    Probe: {other: B}", 4, "object with a Probe"},
        {"templates/x.yaml", "A:\n  components:\n    Probe: {onPoke: Jump}", 3, "an action"},
        {"templates/x.yaml", "A:\n  components:\n    Probe: {object: {template: InLobby}}", 3, "used from here"},
        {"templates/x.yaml", "A:\n  anchor: middle", 2, "top-left"},
        {"templates/x.yaml", "A:\n  colour: red", 2, "found \"colour\""},
        {"templates/x.yaml", "A:\n  use: Missing", 2, "an id under templates/"},
        {"templates/x.yaml", "A:\n  children:\n    B: {use: A}", 2, "not to use itself"},
        {"templates/x.yaml", "A:\n  use: InLobby\n  children:\n    Gone/Deep: {}", 4, "a child that exists"},
        {"templates/x.yaml", "\nInLobby: {}", 2, "a new id"},
        {"templates/x.yaml", "bundle: nowhere", 1, "a bundle of bundles.yaml"},
        {"templates/x.yaml", "A: {}\nB: [1, 2}", 2, ""},
        {"scenes/x.yaml", "S:\n  children:\n    A:\n      components: {Probe: {other: B}}", 4, "path of an object"},
        {"data/x.yaml", "A:\n  class: Nothing", 2, "asset class"},
        {"things/x.yaml", "A: {}", 1, "templates/"},
    };
    for (const auto& [file, yaml, line, expected] : cases) {
        Workshop workshop;
        // InLobby gives the cases an id to clash with and a template in a bundle that the faulty
        // file is not part of. Referring to it from a Probe is refused, while building on it with
        // "use" is not: that case complains only of the missing child.
        workshop.Write("templates/lobby.yaml", "bundle: lobby\nInLobby: {}");
        workshop.Write(file, yaml);
        EXPECT_THAT(tools::CheckContent(workshop.input),
                    ElementsAre(AllOf(HasSubstr(Format("{0}:{1}:", file, line)), HasSubstr(expected))))
            << yaml;
    }
}

// The build packs through the program, which refuses what the checker refuses, in the checker's words, and then leaves
// the pack folder as it was.
TEST(content, PackingRefusesWhatTheCheckerRefuses) {
    for (const char* yaml : {"A:\n  components:\n    Label: {sise: 3}", "A:\n  use: Missing"}) {
        SCOPED_TRACE(yaml);
        Workshop workshop;
        // Each call starts a new process over the same folders, and the program shares its cache
        // folder with the check made in process.
        const auto pack = [&] {
            return std::make_unique<Process>(
                ProgramPath("duelgate-content"),
                std::vector<std::string>{"pack", (workshop.folder / "content").string(), "--out",
                                         (workshop.folder / "pack").string(), "--cache", workshop.input.cacheFolder});
        };
        // The bundle line puts the faulty template into the lobby bundle, so that the absence of
        // bundles/lobby shows that nothing was packed.
        workshop.Write("templates/lobby.yaml", std::string("bundle: lobby\n") + yaml);
        const tools::Problems problems = tools::CheckContent(workshop.input);
        ASSERT_EQ(problems.size(), 1u);
        const auto refused = pack();
        EXPECT_EQ(refused->Wait(), 1);
        // The whole error output must be the checker's one problem and a line break, so any
        // further output of the program fails here.
        EXPECT_EQ(refused->Errors(), problems[0] + "\n");
        EXPECT_FALSE(exists(workshop.folder / "pack/bundles/lobby"));

        // The corrected file replaces the faulty one. That the pack now succeeds shows that the
        // refusal came from the template and not from the way the program is called.
        workshop.Write("templates/lobby.yaml", "bundle: lobby\nA: {components: {Label: {size: 3}}}");
        const auto packed = pack();
        EXPECT_EQ(packed->Wait(), 0) << packed->Errors();
        EXPECT_TRUE(exists(workshop.folder / "pack/bundles/lobby"));
    }
}

// The game's own checks of its templates, run by the program on the real content with broken copies of two of them
// beside it: each copy is refused, by its path, with what its component's code drives and its animator lacks.
TEST(content, CheckerRefusesGameTemplatesThatLackWhatTheirCodeDrives) {
    // Each controller has a state but lacks a parameter that the component's code sets, and each
    // template swaps it into a copy of a real one through "use".
    const struct {
        const char* name;
        const char* controller;
        const char* use;
        const char* expected;
    } cases[] = {
        {"bottom", "bundle: ingame_ui\nStill: {class: AnimationController, states: {turn: {loop: true}}}",
         "bundle: ingame_ui\nBroken: {use: ingame/ui/BottomUI, children: {Band/Timer/Icon: {components: "
         "{Animator: {controller: bottom/Still}}}}}",
         R"(Broken/Band/Timer/Icon lacks the number "speed")"},
        {"daily",
         "bundle: lobby_ui\nIdle: {class: AnimationController, triggers: [idle], states: {idle: {when: idle}}}",
         "bundle: lobby_ui\nBroken: {use: lobby/popups/DailyQuestPopUp, children: {Window/Body/Box: {components: "
         "{Animator: {controller: daily/Idle}}}}}",
         R"(Broken/Window/Body/Box lacks the trigger "create", the trigger "takeIdle")"},
    };
    TempFolder broken;
    // The folder becomes part of the id: data/bottom/a.yaml defines bottom/Still, which the
    // template then names as its controller.
    for (const auto& [name, controller, use, expected] : cases) {
        broken.Write(Format("data/{0}/a.yaml", name), controller);
        broken.Write(Format("templates/{0}/a.yaml", name), use);
    }
    // Both folders are checked as one content, which is how the broken templates can use the real
    // ones.
    const Process check(ProgramPath("duelgate-content"),
                        {"check", (SourceFolder() / "content").string(), broken.Path().string()});
    EXPECT_EQ(check.Wait(), 1);
    std::vector<std::string> problems = Text::Split(check.Errors(), '\n');
    // Splitting at line breaks leaves an empty piece after the last one, which would count as a
    // problem.
    std::erase(problems, "");
    // As many problems as cases also means that the real content adds none of its own.
    EXPECT_EQ(problems.size(), std::size(cases)) << check.Errors();
    for (const auto& [name, controller, use, expected] : cases) {
        EXPECT_THAT(problems, Contains(HasSubstr(std::string("the animator of ") + expected))) << name;
    }
}

// Follows one template through three layers: Screen changes a Dialog, whose body holds two
// Counters. What Screen does not mention must arrive unchanged, such as the tag Kit.
TEST(content, UseKeepsAllButTheDifferences) {
    Workshop workshop;
    // The exposed count of Dialog fans out to two places, once through the count that Left exposes
    // itself and once straight to the Probe of Right.
    workshop.Write("templates/ui/kit.yaml", R"(
        Counter:
          expose: {count: Probe.number}
          components: {Probe: {number: 1, object: .}}
        Dialog:
          tag: Kit
          expose: {count: ["Body/Left:count", "Body/Right:Probe.number"], hinted: "Hint:active"}
          children:
            Body: {children: {Left: {use: ui/Counter}, Right: {use: ui/Counter}}}
            Hint: {}
            Close: {})");
    // Screen removes one child, inserts another before Body and replaces the Probe of Body/Right,
    // stating only the field that differs.
    workshop.Write("templates/screens.yaml", R"(
        bundle: lobby
        Screen:
          use: ui/Dialog
          count: 5
          hinted: false
          children:
            Close: remove
            Title: {use: ui/Counter, count: 9, before: Body}
            Body/Right: {components: {Probe#2: {replaces: Probe, other: Left}}})");
    ASSERT_THAT(tools::CheckContent(workshop.input), IsEmpty());
    ASSERT_THAT(workshop.Pack(), IsEmpty());

    Stage stage;
    Assets::OpenPack(workshop.folder / "pack");
    // Opening the pack is not enough to find Screen, because it lies in the lobby bundle; the next
    // call brings the bundles in.
    EXPECT_FALSE(Assets::Find<Template>("Screen"));
    Assets::OpenPackedBundles();
    const Ref<Object> screen = Assets::Find<Template>("Screen")->Root();
    const auto probes = screen->FindAllInChildren<Probe>();
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(screen->Tag(), "Kit");
    // Title, Body and Hint remain; Close is gone.
    EXPECT_EQ(screen->ChildCount(), 3);
    EXPECT_FALSE(screen->FindChild("Hint")->IsActive());
    // The probes come in the order of the children, so Title with its own 9 is first, then Left
    // and Right with the 5 that Screen hands to both.
    EXPECT_THAT((std::vector{probes[0]->number, probes[1]->number, probes[2]->number}), ElementsAre(9, 5, 5));
    // The path "." means the object that the Counter became, here Body/Right. The replacing Probe
    // states no object, so it has kept this one from the Probe it replaced.
    EXPECT_EQ(probes[2]->object, screen->FindChild("Body/Right"));
    EXPECT_EQ(probes[2]->other, probes[1]);
}

// Packs the same folder again and again and tells from the files' times which of them were
// written.
TEST(content, PackingRewritesOnlyTheBundlesThatChange) {
    Workshop workshop;
    workshop.Write("templates/base.yaml", "Base: {tag: Old}");
    workshop.Write("templates/common.yaml", "bundle: common\nPlain: {}");
    workshop.Write("templates/lobby.yaml", "bundle: lobby\nDerived: {use: Base}");
    // Packs, lists the files whose time is not the marker, then sets the marker on each of them.
    // Without that last step a file written by an earlier call would be listed again.
    const auto packAndListWritten = [&] {
        EXPECT_THAT(workshop.Pack(), IsEmpty());
        // The marker is the start of the system clock's epoch, a time that a file written now
        // cannot have.
        const std::filesystem::file_time_type longAgo = std::chrono::file_clock::from_sys(std::chrono::sys_seconds());
        std::vector<std::string> written;
        for (const char* name : {"builtin", "bundles/common", "bundles/lobby"}) {
            if (last_write_time(workshop.folder / "pack" / name) != longAgo) written.emplace_back(name);
            last_write_time(workshop.folder / "pack" / name, longAgo);
        }
        return written;
    };
    EXPECT_EQ(packAndListWritten().size(), 3u);
    EXPECT_THAT(packAndListWritten(), IsEmpty());
    // Base names no bundle, so it is in builtin, and Derived in the lobby uses it: both files
    // change, while common has no part in it.
    workshop.Write("templates/base.yaml", "Base: {tag: New}");
    EXPECT_THAT(packAndListWritten(), ElementsAre("builtin", "bundles/lobby"));
    // No source has changed here, so the packer must look at the pack itself to notice that the
    // file is gone.
    remove(workshop.folder / "pack/bundles/common");
    EXPECT_THAT(packAndListWritten(), ElementsAre("bundles/common"));
    // A named pipe in a bundle's place, which the backend refuses to serve and tells the operator to pack again for.
    PutNamedPipe(workshop.folder / "pack/bundles/common");
    EXPECT_THAT(packAndListWritten(), ElementsAre("bundles/common"));
    // Being listed is not enough: the pipe must have given way to an ordinary file.
    EXPECT_TRUE(is_regular_file(workshop.folder / "pack/bundles/common"));
}

}  // namespace
}  // namespace duelgate::test
