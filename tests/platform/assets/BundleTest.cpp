#include <filesystem>

#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/assets/BundleFile.h"
#include "platform/scene/Template.h"
#include "support/Folders.h"
#include "support/PausedChild.h"
#include "support/Stage.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

std::string SampleBundle() {
    return WriteBundleFile({PackedAsset::Of("TextAsset", "tables/a1", DataNode::Map(), "the table's own text"),
                            PackedAsset::Of("Template", "ui/a1", DataNode::ParseYaml("tag: Row", "rows.yaml"))});
}

TEST(Bundles, FindAnAssetByNameAndClassAlsoAfterTheFileIsReplaced) {
    Stage stage;
    const TempFolder folder;
    const std::filesystem::path file = folder.Write("sample", SampleBundle());
    const Ref<Bundle> bundle = Assets::Open(file);
    // As the updater and the packer replace a file: a new one is renamed over it.
    std::filesystem::rename(folder.Write("sample.new", "something else"), file);
    EXPECT_EQ(bundle->FindByName<TextAsset>("a1")->Text(), "the table's own text");
    EXPECT_EQ(bundle->FindByName<Template>("a1")->Root()->Tag(), "Row");
    EXPECT_FALSE(Assets::Find<Template>("tables/a1"));
    EXPECT_TRUE(Assets::Open(folder.Write("empty", WriteBundleFile({}))));
}

TEST(Bundles, DamageIsReportedAndNeverGivesWrongBytes) {
    Stage stage;
    const TempFolder folder;
    const std::string whole = SampleBundle();
    for (const std::string& bytes :
         {std::string(), std::string("<html>404</html>"), whole.substr(0, whole.size() / 2)}) {
        EXPECT_FALSE(Assets::Open(folder.Write("broken", bytes)));
        EXPECT_THAT(stage.TakeProblems(), testing::ElementsAre(testing::HasSubstr("broken")));
    }

    for (size_t i = 0; i < whole.size(); ++i) {
        std::string bytes = whole;
        bytes[i] ^= 0x10;
        Assets::Open(folder.Write("flipped", bytes));
        std::ignore = Assets::Find<Template>("ui/a1");
        const auto table = Assets::Find<TextAsset>("tables/a1");
        const std::string text = table ? table->Text() : "";
        EXPECT_THAT(text, testing::AnyOf("", "the table's own text")) << "byte " << i;
        Assets::CloseAll();
    }
    EXPECT_FALSE(stage.TakeProblems().empty());
}

// A named pipe in a bundle's place would wait for a writer: it is refused as a bundle that cannot be read, and says
// what it is. In a child, so that an open that waits fails rather than hangs.
TEST(Bundles, ANamedPipeIsRefusedAndNeverWaitedOn) {
    const TempFolder folder;
    PutNamedPipe(folder / "bundle");
    const PausedChild opener(
        [&] {
            Stage stage;
            const bool isRefused = !Assets::Open(folder / "bundle");
            const std::vector<std::string> problems = stage.TakeProblems();
            return isRefused && problems.size() == 1 && problems[0].find("a named pipe") != std::string::npos;
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(opener.Succeeded());
}

}  // namespace
}  // namespace duelgate::test
