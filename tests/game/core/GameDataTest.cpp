/*
 * Loads the packed game tables through the bundle manager and checks what the storages then
 * answer: rows by key and level, explanation texts in two languages, the computer's deck and the
 * rules in the backend's tables. GameData sets the platform up anew for each test, and Run drives
 * a routine to its end by advancing frames. Made-up rows go through a GameTableReader into the
 * same storage that the static StorageMaster lookups read.
 */
#include <gmock/gmock.h>

#include "game/assets/AssetBundlesManager.h"
#include "game/core/CardUpgradeData_New.h"
#include "game/core/GameOptionManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GameTableReader.h"
#include "game/core/GlobalGameData.h"
#include "game/core/RoutineHostObject.h"
#include "game/core/StorageMaster.h"
#include "game/core/UITextManager.h"
#include "game/core/XmlDataManager.h"
#include "game/match/ai/AIDeck.h"
#include "platform/storage/SourceTables.h"
#include "support/Folders.h"
#include "support/Stage.h"
#include "support/TempProfile.h"

namespace duelgate::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

/// The game after its start-up has opened the downloaded bundles.
struct GameData : testing::Test {
    GameData() {
        Assets::OpenPack(TestPackFolder());
        GameOptionManager::CreateInstance()->isBundleLoads = true;
        UITextManager::CreateInstance();
        GameOptionManager::Instance()->SetLanguageName(ELanguageType::ENGLISH);
        // CreateAsync opens the bundles from the manager's own path, so they must lie there before
        // the routine starts.
        std::filesystem::copy(TestPackFolder() / Assets::kBundleFolder, AssetBundlesManager::Path());
        Run(AssetBundlesManager::CreateAsync(host));
    }

    void Run(Routine routine) {
        const RoutineHandle handle = host->StartRoutine(std::move(routine));
        // A failed ASSERT_TRUE leaves Run, not the test that called it, so the test goes on with
        // whatever was loaded by then.
        ASSERT_TRUE(stage.RunUntil([&] { return !handle.IsRunning(); }));
    }

    // Members are built in this order and destroyed in reverse. The host object is created inside
    // the Stage, so it must stay declared below it.
    TempProfile profile;
    Stage stage;
    Ref<Component> host = Object::Create("Host")->AddComponent<RoutineHostObject>();
    StorageMaster& storage = StorageMaster::Instance();
};

TEST_F(GameData, ThePackedTablesLoadThroughTheBundleRegistry) {
    for (int number = 1; number <= 12; ++number) {
        EXPECT_TRUE(XmlDataManager::LoadXmlData(Format("b{0:D4}", number), XmlDataDic::EType::ASSET_BUNDLE_XML))
            << number;
    }
    Run(storage.LoadLobbyDataAsync());
    Run(storage.LoadIngameDataAsync());
    EXPECT_TRUE(storage.isLoadedAllDatas());

    const auto card = StorageMaster::TryGetCardData("C0003");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->cardName == "Fencer" && card->isObtainable && card->cardClass == ECardClass::ECardClass_Normal);
    EXPECT_FALSE(StorageMaster::TryGetCardData("C2008")->isObtainable);
    // Level 11 has half again the hp of level 1. Multiplying by 3 before dividing by 2 keeps the
    // integer division from losing more than the last half.
    EXPECT_EQ(StorageMaster::TryGetMonsterData("M0007", 11)->hp,
              StorageMaster::TryGetMonsterData("M0007", 1)->hp * 3 / 2);
    // The number asked for need not be the row's own: 10 is answered by the row of skill level 9.
    EXPECT_EQ(StorageMaster::TryGetSkillData("ST_0002", 10)->skillLevel, 9);
    EXPECT_EQ(StorageMaster::Common::TryGetUICharacterSkillData("ST_0002")->skillRange, 5);
    EXPECT_EQ(StorageMaster::GetCardCost("S0002"), StorageMaster::TryGetSpellData("S0002", 11)->cost);
    EXPECT_EQ(StorageMaster::GetCardCost("None"), 1);

    Run(storage.LoadCommonDataAsync());
    // The comparison is by pointer: loading again keeps the row object, so a handle taken earlier
    // still matches.
    EXPECT_EQ(StorageMaster::TryGetCardData("C0003"), card);
    GameOptionManager::Instance()->SetLanguageName(ELanguageType::KOREAN);
    EXPECT_EQ(StorageMaster::TryGetCardData("C0003")->cardName, "견습 검사");
    storage.Release(StorageMaster::ETarget::Common);
    EXPECT_FALSE(StorageMaster::TryGetCardData("C0003") || StorageMaster::TryGetSpellData("S0001", 1));
}

TEST_F(GameData, EveryExplanationIsFilledIn) {
    for (const auto language : {ELanguageType::ENGLISH, ELanguageType::KOREAN}) {
        GameOptionManager::Instance()->SetLanguageName(language);
        for (const auto& [key, card] : storage.uiSpellCardStorage) {
            const auto first = StorageMaster::TryGetSpellData(key, 1);
            const auto last = StorageMaster::TryGetSpellData(key, 11);
            // A bracket left in the text would be a placeholder that was not filled in.
            EXPECT_THAT(card->CreateExplaination(*first), Not(HasSubstr("["))) << key;
            if (!card->isObtainable) continue;
            EXPECT_NE(GlobalGameData::GetSpellUpgradeTargetTitleText(key), "");
            // With two rows the text shows the old and the new value. Both must match what the
            // upgrade helper gives for levels 1 and 11, so the two ways of formatting cannot drift
            // apart.
            EXPECT_THAT(card->CreateExplaination(*first, *last),
                        HasSubstr(Format(kUpgradedValueFormat, GlobalGameData::GetSpellUpgradeValueText(key, 1),
                                         GlobalGameData::GetSpellUpgradeValueText(key, 11))));
        }
        for (const auto& [key, skill] : storage.uiCharacterSkillStorage) {
            const auto first = StorageMaster::TryGetSkillData(key, 1);
            EXPECT_THAT(skill->CreateExplaination(*first), Not(HasSubstr("["))) << key;
            if (!skill->isUpgradable) continue;
            EXPECT_THAT(skill->CreateExplaination(*first, *StorageMaster::TryGetSkillData(key, 3)), HasSubstr("▲"));
        }
    }
}

// The shed's card says what its repair mends, damaged buildings, and how far it reaches, in both languages.
TEST_F(GameData, TheShedsRepairSpeaksOfDamagedBuildingsAcrossItsGrid) {
    const std::vector<std::pair<ELanguageType, std::string>> cases = {
        {ELanguageType::ENGLISH, "repairs damaged buildings within 15 tiles"},
        {ELanguageType::KOREAN, "15칸 안의 손상된 아군 건물"}};
    for (const auto& [language, words] : cases) {
        GameOptionManager::Instance()->SetLanguageName(language);
        const auto repair = StorageMaster::Common::TryGetUICharacterSkillData("ST_Repair");
        ASSERT_TRUE(repair);
        EXPECT_THAT(repair->CreateExplaination(*StorageMaster::TryGetSkillData("ST_Repair", 1)), HasSubstr(words));
    }
}

TEST_F(GameData, FaultyRowsAreLeftOutAndFaultyCellsTakeTheirDefaults) {
    const auto table = [](const std::vector<std::vector<XmlData>>& rows) {
        const auto made = XmlDataManager::CreateXmlData("made", XmlDataDic::EType::ASSET_BUNDLE_XML);
        for (const auto& row : rows) made->AppendData(row);
        return made;
    };
    GameTableReader reader(storage);
    // Two rows share C0900. The first one stays, its unreadable hp becoming 1, and the 7 of the
    // second is not taken.
    reader.ReadCharacters(*table({{{"UnitNo", "C0900"}, {"Hp", "many"}}, {{"UnitNo", "C0900"}, {"Hp", "7"}}}),
                          *table({}));
    reader.ReadSpells(*table({{{"Json", "{"}}, {{"Json", R"({"spellKey": "S0900", "level": 1})"}}}), *table({}));
    // Quests go the other way: of the two DQ9 rows the later one supplies the title. The first row
    // has no QuestNo, so there is no key to store it under.
    reader.ReadQuests(
        *table({{{"Eng_Title", "Lost"}}, {{"QuestNo", "DQ9"}}, {{"QuestNo", "DQ9"}, {"Eng_Title", "Last"}}}));
    EXPECT_THAT(stage.TakeProblems(), SizeIs(3));
    EXPECT_EQ(StorageMaster::TryGetCharacterData("C0900", 1)->hp, 1);
    EXPECT_FALSE(StorageMaster::TryGetCardData("S0900")->isObtainable);
    EXPECT_EQ(StorageMaster::Lobby::TryGetUIQuestData("DQ9")->title, "Last");
}

TEST_F(GameData, TheComputersDeckRisesToThePlayersLevel) {
    GameSetting rules;
    // Slashes part three lists. A losing streak of 2 or more lowers the target level by 2, the
    // winning list is empty, and the last list limits the average to 3 for a low rank.
    rules.Initialize(std::make_shared<GameSettingData>(GameSettingData{.etcData = "2_2//1_3"}));
    const auto fitted = [&](GlobalGameData::Ingame::Challenger player) {
        const auto deck = std::make_shared<AIDeck>();
        deck->datas = {{"C0003", 8, 11}, {"C0005", 8, 11}, {"C0016", 8, 11}, {"C0001", 4, 11}, {"C0013", 2, 11}};
        Run(GlobalGameData::Ingame::UpdateAIDataCardLevel(deck, player, &rules));
        return deck->GetDeckAvgLv();
    };
    // The average weighs each entry by its count, 30 cards in all. For a player at 1 the entries
    // sit at their lowest levels: 24 cards at 1, four at 2 and two at 6, so 44 / 30.
    EXPECT_FLOAT_EQ(fitted({.avgDeckLv = 1}), (24 + 4 * 2 + 2 * 6) / 30.0f);
    // The tolerance puts the result at or slightly above the target, here about 8 to 8.3. On the
    // next line the streak of 3 makes the target 9 - 2 = 7, and on the last the missing rank score
    // brings in the limit of 3.
    EXPECT_NEAR(fitted({.avgDeckLv = 8, .currentSeasonRankScore = 800}), 8.15, 0.16);
    EXPECT_NEAR(fitted({.avgDeckLv = 9, .losingStreak = 3, .currentSeasonRankScore = 800}), 7.15, 0.16);
    EXPECT_NEAR(fitted({.avgDeckLv = 8}), 3.4, 0.41);
}

TEST_F(GameData, TheBackendsTablesSuitTheClient) {
    const auto tables = SourceTables::ReadFolder(SourceFolder() / "content/tables");
    const CardUpgradeData_New upgrades;
    for (const ECardClass cardClass : EnumValues<ECardClass>()) {
        const std::string name = NameOf(cardClass).substr(std::string_view("ECardClass_").size());
        // The last level has no next one to pay for, so the loop stops before MaxCardLevel. Rows
        // are named by the class without its prefix and the level, such as Normal_1.
        for (int level = 1; level < GlobalGameData::MaxCardLevel; ++level) {
            const SourceRow& row = tables.All().At("upgrades").rows.At(Format("{0}_{1}", name, level));
            // The table and the client hold these numbers separately, so a change to one needs the
            // same change in the other.
            EXPECT_EQ(Parse<int>(row.At("Pieces")), upgrades.GetNeedUpgradePiece(cardClass, level));
            EXPECT_EQ(Parse<int>(row.At("Gold")), upgrades.GetNeedUpgradePrice(cardClass, level));
        }
    }

    GameSetting rules;
    rules.Initialize(Json(tables.All().At("matchRules").rows.At("default")).As<std::shared_ptr<GameSettingData>>());
    EXPECT_EQ(rules.MaxAllocateUnitCount, 8);

    // The tutorial's second turn has the player buy all of these, after winning the monster's reward.
    int price = 0;
    for (const char* key : {"C0013", "C0025", "C0025", "S1001", "S0001"}) price += StorageMaster::GetCardCost(key);
    const int reward = Parse<int>(*StorageMaster::TryGetSkillData("ST_M0007", 1)->data1);
    // By the second turn one income has been added to the start cost, so IncreaseCost counts once.
    EXPECT_LE(price, rules.StartCost + rules.IncreaseCost + reward);
}

TEST_F(GameData, TimeThatIsLeftShowsItsTwoLargestUnits) {
    const auto shown = [](double seconds) {
        return GlobalGameData::GetRemainTimeText(TimeSpan::FromSeconds(seconds), "A", "B");
    };
    EXPECT_EQ(shown(29 * 3600), "<color=#A>1</color>d <color=#B>5</color>h");
    EXPECT_EQ(shown(3660), "<color=#A>1</color>h <color=#B>1</color>m");
    // Minutes and seconds are the smallest pair: 3570 is 59 * 60 + 30. Time that has run out shows
    // zeros in that pair, not negative numbers.
    EXPECT_EQ(shown(3570), "<color=#A>59</color>m <color=#B>30</color>s");
    EXPECT_EQ(shown(-5), "<color=#A>0</color>m <color=#B>0</color>s");
}

}  // namespace
}  // namespace duelgate::test
