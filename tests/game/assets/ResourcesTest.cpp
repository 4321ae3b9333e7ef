/*
 * Checks how game assets are looked up, loaded, kept by key and pooled, on a freshly loaded stage
 * for each test. The lookups go through the one ResourceManager, while the collection and drawer
 * tests add small assets of their own and then read back which entry won. Repeated keys share one
 * rule throughout: the first entry stays. The pool test depends on the order in which copies are
 * returned.
 */
#include <gmock/gmock.h>

#include "game/assets/ResourceHelper.h"
#include "game/assets/TemplateDrawer.h"
#include "game/battle/units/GameHelper.h"
#include "game/battle/units/SpawnMaster.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "support/LoadedStage.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Resources : public testing::Test {
protected:
    LoadedStage stage;
    // Declared after stage, so the stage is fully built before the manager is first asked for.
    ResourceManager& resources = ResourceManager::Instance();
};

TEST_F(Resources, EveryRankAndClassHasItsPictures) {
    for (const ERankRating rating : EnumValues<ERankRating>()) {
        EXPECT_TRUE(resources.GetRankMarkSprite(rating) && resources.GetRankMarkBackPanelSprite(rating))
            << NameOf(rating);
    }
    for (const ECardClass cardClass : EnumValues<ECardClass>()) {
        EXPECT_TRUE(resources.GetCardFrameImageSprite(cardClass) && resources.GetMonsterFrameImageSprite(cardClass));
    }
    EXPECT_EQ(ResourceHelper::GetSpriteGrayScaleMaterial()->grey, 1);
    EXPECT_TRUE(resources.GetFont(static_cast<ETextStyle>(7)));

    EXPECT_FALSE(resources.GetCardImageSprite("C9999"));
    EXPECT_TRUE(stage.log.Contains("ResourceManager : GetCardImageSprite, CardNo(C9999) not found"));
}

TEST_F(Resources, ATargetLoadsOnceAndReportsItsProgress) {
    std::vector<float> reports;
    const auto load = [&] {
        reports.clear();
        stage.Finish(
            resources.LoadIngameResourcesAsync(stage.host, [&](float value, int) { reports.push_back(value); }));
    };
    // The clip must be absent here, otherwise finding it after the load would prove nothing.
    EXPECT_FALSE(resources.GetAudioClip("BGM_BattlePhase"));
    load();
    EXPECT_TRUE(std::ranges::is_sorted(reports));
    EXPECT_GE(std::ranges::count(reports, 1), 2);
    EXPECT_TRUE(resources.GetAudioClip("BGM_BattlePhase"));
    load();
    // A repeated load has nothing left to fetch, so its only report is the final 1. The list is
    // cleared at each load, which keeps the first run's values out.
    EXPECT_THAT(reports, ElementsAre(1));

    stage.Finish(resources.LoadLobbyResourcesAsync(stage.host));
    stage.Finish(resources.LoadLobbyResourcesAsync(stage.host));
    EXPECT_TRUE(resources.isLoadedAllResources());
}

TEST_F(Resources, TheFirstOfAKeyStaysAndABrokenCollectionIsPassedOver) {
    using enum ResourceManager::ETarget;
    constexpr auto kSprites = ResourceManager::ECollectionType::SpriteCollection;
    const Ref<Sprite> coin = resources.GetRewardIconSprite("IconMoney");
    // Extra offers a different picture under a key that is already taken, so an overwrite would
    // show up as a changed sprite.
    stage.AddAsset("SpriteCollection", "Extra", "datas: [{key: IconMoney, sprite: common/icons/IconCash}]");
    resources.AddToDictionary(Lobby, kSprites, Assets::Find<Asset>("Extra"));
    resources.AddToDictionary(Common, kSprites, Assets::Find<Asset>("Extra"));
    resources.AddToDictionary(Common, kSprites, nullptr);
    EXPECT_EQ(resources.GetRewardIconSprite("IconMoney"), coin);
    // Three calls leave exactly two problems, in this order: one for the repeated key, one for the
    // null collection.
    EXPECT_THAT(stage.TakeProblems(),
                ElementsAre(HasSubstr("Already contain Key(IconMoney)"), HasSubstr("is missing")));

    const auto extra = Assets::Find<Asset>("Extra").As<SpriteCollection>();
    ResourceTable<Sprite> table;
    extra->AddToDictionary(table, true);
    EXPECT_TRUE(stage.log.Contains("AddToDictionary Key : IconMoney , Sprite : IconCash"));
    // The key exists but holds a Sprite, so the lookup returns true and still leaves the Material
    // reference empty. Callers must test the reference as well as the result.
    Ref<Material> notASprite;
    EXPECT_TRUE(extra->TryGetValue("IconMoney", notASprite));
    EXPECT_FALSE(notASprite);
}

TEST_F(Resources, ThePoolHandsOutTheOldestCopyThatStillExists) {
    const auto spawn = [] { return SpawnMaster::SpawnEffect("TestFlash", {1, 2, 3}); };
    // All three are spawned before any is returned, so they are three separate objects.
    const Ref<Object> copies[] = {spawn(), spawn(), spawn()};
    for (const Ref<Object> copy : copies) ObjectPool::Destroy(copy, "TestFlash");
    EXPECT_EQ(copies[1]->Position(), GameHelper::OffenceStayPos);
    copies[0]->DestroyNow();

    // Copy 0 was returned first but no longer exists, so the pool skips it and hands out copy 1,
    // the next oldest.
    EXPECT_EQ(spawn(), copies[1]);
    EXPECT_TRUE(copies[1]->IsActive());
    EXPECT_EQ(copies[1]->Position(), Vec3(1, 2, 3));

    // After Initialize the pool no longer knows the key: returning copy 1 destroys it, and copy 2,
    // still waiting from before, is not handed out again.
    ObjectPool::Initialize();
    ObjectPool::Destroy(copies[1], "TestFlash");
    stage.Frame();
    EXPECT_FALSE(copies[1]);
    EXPECT_NE(spawn(), copies[2]);
    for (const char* key : {"", "_D", "NoSuchTemplate"}) EXPECT_FALSE(UIFactory().Spawn(key, Vec3(0))) << key;
}

TEST_F(Resources, ADrawerKeepsTheFirstTemplateOfAKey) {
    stage.AddAsset("TemplateDrawer", "Drawer",
                   "ui: {templates: [{key: A, templateObject: {template: common/fx/TestFlash}}]}");
    TemplateDictionary& ui = Assets::Find<TemplateDrawer>("Drawer")->ui;
    // The asset already binds A to TestFlash, so this Set has no effect. An unknown key such as B
    // gives an empty reference.
    ui.Set("A", resources.GetTemplate("TestCardGlow"));
    EXPECT_EQ(ui["A"], resources.GetTemplate("TestFlash"));
    EXPECT_FALSE(ui["B"]);
}

}  // namespace
}  // namespace duelgate::test
