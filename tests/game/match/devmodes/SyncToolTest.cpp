/*
 * Runs the tool that compares the game's loaded card tables with XML source copies, on a temporary
 * folder, and then its two asset listings. A run is a load and compare, which logs the differences
 * and sets isDataChanged, followed by a save that writes the copies. The results are read from the
 * files, the problems and the log. As the log gathers lines across runs, it has to be cleared
 * before a check that a line is absent.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "game/battle/skills/SpellData.h"
#include "game/core/CardData.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/XmlDataManager.h"
#include "game/core/XmlUnitData.h"
#include "game/match/devmodes/AiDataAsset.h"
#include "game/ui/devmodes/UITextUpdateManager.h"
#include "platform/assets/Assets.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "support/LoadedStage.h"
#include "support/TempFolder.h"

namespace duelgate::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Tool = UITextUpdateManager;

/// A source folder of the tool's own, empty at first, in place of the developer's.
struct SourceFolder {
    // The tool and XmlDataManager find their folder through this setting, so it has to be set
    // before the first table is saved or loaded.
    SourceFolder() { Settings::Set("devtools.sourceTables", temp.Path().string()); }
    std::filesystem::path File(std::string_view name) const { return temp / (std::string(name) + ".xml"); }

    TempFolder temp;
};

/// The tool without its screen: only its tables and its load, compare and save steps.
Ref<Tool> MakeTool() {
    // The host is switched off before the component is added, so the tool is not on an active
    // object at any point, and the tests call its steps themselves.
    const Ref<Object> host = Object::Create("SyncTool");
    host->SetActive(false);
    return host->AddComponent<Tool>();
}

// Gives the number of rows that the characters' table must have after a save: cards of the two
// character types that also have level-1 data. It is counted from the loaded tables, so a new card
// does not upset the test.
int CharacterCardCount() {
    int count = 0;
    for (const auto& [key, card] : StorageMaster::Instance().cardDataStorage) {
        const ECardType type = GlobalGameData::GetCardType(key);
        if ((type == ECardType::Character || type == ECardType::BuildingCharacter) &&
            StorageMaster::TryGetCharacterData(key, 1)) {
            ++count;
        }
    }
    return count;
}

TEST(devmodes, sync_tool_brings_a_stale_table_up_to_date_and_leaves_an_unreadable_one_alone) {
    LoadedStage stage;
    const SourceFolder folder;
    // The characters' copy knows one card, with a cost that has changed since; the monsters' copy is damaged.
    XmlUnitData row;
    row.SetCardData(*StorageMaster::TryGetCardData("C0001"));
    row.SetUnitData(*StorageMaster::TryGetCharacterData("C0001", 1));
    // Set after both setters, so that neither can put the current cost back over the outdated 99.
    row.cost = 99;
    const auto stale = XmlDataManager::CreateXmlData(Tool::kCharacterTable, XmlDataDic::EType::ORIGINAL_RESOURCES);
    stale->AppendData(row.CreateXmlDatas());
    ASSERT_TRUE(XmlDataManager::SaveXmlData_NoENC(stale));
    // The text breaks off inside the Cost attribute, so it cannot be parsed as XML.
    const std::string damaged = "<Data><Info UnitNo=\"M0001\" Cost=";
    ASSERT_TRUE(SaveFile(folder.File(Tool::kMonsterTable), damaged));

    const Ref<Tool> tool = MakeTool();
    tool->LoadAndCompareAll();
    EXPECT_TRUE(tool->isDataChanged);
    // The damaged copy yields no dictionary, while the other tables are still compared. The save
    // below must then leave that file alone instead of replacing it.
    EXPECT_FALSE(tool->xmlMonsterDic);
    // C0001 is in the old copy with cost 99, so it is logged as a change with its old values.
    // C0003 is not in that copy and is logged as new.
    EXPECT_TRUE(stage.log.Contains(Format("#   Original Data UnitNo(C0001) AreaNo({0}) Cost(99) Class(",
                                          StorageMaster::TryGetCardData("C0001")->areaNo)));
    EXPECT_TRUE(stage.log.Contains("==> Changed Data UnitNo(C0001)"));
    EXPECT_TRUE(stage.log.Contains("==> Create New Data UnitNo(C0003)"));
    // Exactly one problem is expected: the copies of skills and spells are missing at this point,
    // and that is not reported as one.
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("Origin_MonsterData.xml cannot be read")));
    tool->SaveAllCardDatas();

    const auto characters =
        XmlDataManager::LoadXmlData_NoENC(Tool::kCharacterTable, XmlDataDic::EType::ORIGINAL_RESOURCES);
    ASSERT_TRUE(characters);
    // The copy held one row before the save and now has one per character card, with the cost of
    // C0001 taken from the level-1 data instead of 99.
    EXPECT_EQ(characters->Count(), CharacterCardCount());
    EXPECT_EQ(characters->FindData("UnitNo", "C0001", "Cost"),
              ToText(StorageMaster::TryGetCharacterData("C0001", 1)->cost));
    EXPECT_EQ(ReadFile(folder.File(Tool::kMonsterTable)), damaged) << "the unreadable copy stays as it was";
    EXPECT_TRUE(std::filesystem::exists(folder.File(Tool::kUnitSkillTable))) << "a missing copy starts empty";
    EXPECT_TRUE(std::filesystem::exists(folder.File(Tool::kSpellTable)));

    // Once the monsters' copy is made anew, a further run finds every copy up to date: every row written reads back
    // the same, and there is nothing to report or save.
    std::filesystem::remove(folder.File(Tool::kMonsterTable));
    const Ref<Tool> again = MakeTool();
    again->LoadAndCompareAll();
    again->SaveAllCardDatas();
    // The first run has already logged lines with the arrow, so without this the search below
    // would find those.
    stage.log.Clear();
    const Ref<Tool> third = MakeTool();
    third->LoadAndCompareAll();
    EXPECT_FALSE(third->isDataChanged);
    EXPECT_FALSE(stage.log.Contains("==> "));
    third->SaveAllCardDatas();
    // Saving with nothing changed is itself reported, as the single problem of the third run.
    EXPECT_THAT(stage.TakeProblems(), ElementsAre(HasSubstr("바뀐 데이터 없음")));
}

TEST(devmodes, sync_tool_lists_a_spell_asset_per_spell_and_the_marked_ai_assets) {
    LoadedStage stage;
    Tool::ListSpellAssets();
    const std::vector<std::string> spells = StorageMaster::Instance().spellStorage.GetKeyList();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(spells.empty());
    for (const std::string& key : spells) {
        EXPECT_TRUE(stage.log.Contains(Format("Try Set SpellData({0})", key))) << key;
    }
    const Ref<SpellAsset> fireball = Assets::FindByName<SpellAsset>("S0001");
    ASSERT_TRUE(fireball);
    // Both sides are compared as JSON text, so a difference in any field that is written shows up
    // here.
    EXPECT_EQ(fireball->data.GetJson(), StorageMaster::TryGetSpellData("S0001", 1)->GetJson())
        << "an asset holds the level-1 definition of the tables";

    // The two assets differ in the mark: the second leaves isUpdate out and must not be listed.
    // The logged name is the last part of the asset's path, so tests/Marked appears as Marked.
    stage.AddAsset("AiDataAsset", "tests/Marked", "id: A7\nmapSkinIdx: 2\nisUpdate: true\n");
    stage.AddAsset("AiDataAsset", "tests/Unmarked", "id: A8\n");
    Tool::ListAiDataAssets();
    EXPECT_TRUE(stage.log.Contains("Try Set AiData(Id : A7, Name : Marked, MapSkinIdx : 2)"));
    EXPECT_FALSE(stage.log.Contains("Id : A8"));
    // Listing takes the mark away, so the second call, made on a cleared log, has nothing to list.
    EXPECT_FALSE(Assets::Find<AiDataAsset>("tests/Marked")->isUpdate);
    stage.log.Clear();
    Tool::ListAiDataAssets();
    EXPECT_FALSE(stage.log.Contains("Try Set AiData")) << "a listed asset is unmarked";
}

}  // namespace
}  // namespace duelgate::test
