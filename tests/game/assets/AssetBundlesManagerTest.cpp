/*
 * Checks where the game's tables and assets come from: the pack folder when bundle loading is off,
 * or downloaded bundles opened target by target. Each test runs the manager's routines on a host
 * component until they end, then sees whether a table loads. CreateAsync comes first, since it
 * makes the shared instance and opens the common bundles that the other loads build on.
 */
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/core/GameOptionManager.h"
#include "game/core/RoutineHostObject.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataManager.h"
#include "platform/scene/Template.h"
#include "support/Folders.h"
#include "support/Stage.h"
#include "support/TempProfile.h"

namespace duelgate::test {
namespace {

constexpr auto kBundled = XmlDataDic::EType::ASSET_BUNDLE_XML;

/// The program as it starts: only what is built in is open.
struct Bundles : testing::Test {
    Bundles() {
        Assets::OpenPack(TestPackFolder());
        GameOptionManager::CreateInstance();
        UITextManager::CreateInstance();
    }

    // Leaves the profile as a finished download would. The tests call it before CreateAsync, which
    // then finds the files in place.
    void Download() const {
        GameOptionManager::Instance()->isBundleLoads = true;
        std::filesystem::copy(TestPackFolder() / Assets::kBundleFolder, AssetBundlesManager::Path());
    }

    // A failed assertion leaves only this helper: after a time-out the test itself goes on.
    void Run(Routine routine) {
        const RoutineHandle handle = host->StartRoutine(std::move(routine));
        ASSERT_TRUE(stage.RunUntil([&] { return !handle.IsRunning(); }));
    }

    // The order matters: the profile and the stage must exist before the host object is created.
    TempProfile profile;
    Stage stage;
    Ref<Component> host = Object::Create("Host")->AddComponent<RoutineHostObject>();
};

TEST_F(Bundles, WithLoadingOffEverythingComesFromThePackFolder) {
    Run(AssetBundlesManager::CreateAsync(host));
    EXPECT_TRUE(AssetBundlesManager::Instance()->IsLoadedAllAssets());
    EXPECT_EQ(AssetBundlesManager::Instance()->GetLoadedAllAssetCount(), 0);
    EXPECT_TRUE(XmlDataManager::LoadXmlData(XmlKeys::CharacterData, kBundled));

    const auto recver = std::make_shared<XmlDataManager::Recver>();
    Run(XmlDataManager::LoadXmlDataAsync(recver, XmlKeys::UnitSkillData, kBundled));
    EXPECT_TRUE(recver->datas);
}

TEST_F(Bundles, DownloadedBundlesOpenByTarget) {
    Download();
    // Having the files on disk is not enough; the table opens only after the start-up.
    EXPECT_FALSE(XmlDataManager::LoadXmlData(XmlKeys::CharacterData, kBundled));
    Run(AssetBundlesManager::CreateAsync(host));
    const auto manager = AssetBundlesManager::Instance();
    EXPECT_TRUE(XmlDataManager::LoadXmlData(XmlKeys::CharacterData, kBundled));
    EXPECT_FALSE(AssetBundlesManager::LoadResource<Template>(TemplateType::Common_Xml, XmlKeys::CharacterData));
    EXPECT_FALSE(manager->IsLoadedInGameAssets());

    std::vector<float> progress;
    const auto note = [&](float value, int) { progress.push_back(value); };
    Run(manager->LoadIngameAssetAsync(host, note));
    EXPECT_TRUE(progress.front() == 0 && progress.back() == 1 && std::ranges::is_sorted(progress));
    progress.clear();
    // Only the in-game target is unloaded. Loading it again reports a single 1, without the steps
    // from 0.
    manager->UnloadAssets(AssetBundlesManager::ETarget::Ingame);
    Run(manager->LoadIngameAssetAsync(host, note));
    EXPECT_THAT(progress, testing::ElementsAre(1));

    Run(manager->LoadLobbyAssetAsync(host));
    EXPECT_EQ(manager->GetLoadedAllAssetCount(), 20);
    manager->UnloadCommonAssets();
    EXPECT_FALSE(XmlDataManager::LoadXmlData(XmlKeys::CharacterData, kBundled));
}

TEST_F(Bundles, AnInterruptedStartUpIsFinishedByTheNext) {
    Download();
    host->StartRoutine(AssetBundlesManager::CreateAsync(host));
    // No frame runs in between, so the start-up is left half done.
    host->StopAllRoutines();

    std::vector<int> steps;
    Run(AssetBundlesManager::CreateAsync(host, [&](float, int step) { steps.push_back(step); }));
    // All three steps are reported, so the second call does not take the interrupted start-up for
    // a finished one.
    EXPECT_THAT(steps, testing::ElementsAre(0, 1, 2));
    EXPECT_TRUE(XmlDataManager::LoadXmlData(XmlKeys::CharacterData, kBundled));
    Run(AssetBundlesManager::CreateAsync(host));
    EXPECT_TRUE(stage.log.Contains("Already Created"));
}

TEST_F(Bundles, EveryRequestEndsEvenWithoutItsFile) {
    Download();
    std::filesystem::remove(AssetBundlesManager::Path() / "lobby_ui");
    Run(AssetBundlesManager::CreateAsync(host));
    Run(AssetBundlesManager::Instance()->LoadLobbyAssetAsync(host));
    // The target counts as loaded despite the missing file, so whoever waits for it can go on.
    EXPECT_TRUE(AssetBundlesManager::Instance()->IsLoadedLobbyAssets());

    // Three requests that find nothing: a type whose file was removed, a name that is missing, and
    // the type value 99. Each must still set isDone, or a caller waiting on it would never end.
    for (const TemplateType type : {TemplateType::Lobby_UI, TemplateType::Common_UI, TemplateType{99}}) {
        const auto recver = std::make_shared<AssetBundlesManager::AsyncRecver>();
        Run(AssetBundlesManager::LoadResourceAsync(type, "Missing", recver));
        EXPECT_TRUE(recver->isDone && !recver->asset);
    }
    EXPECT_THAT(stage.TakeProblems(), testing::SizeIs(2));
}

}  // namespace
}  // namespace duelgate::test
