#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/XmlDataDic.h"
#include "platform/object/Component.h"

namespace duelgate {

class CustomButton;
class DropDown;

/// The developer screen that brings the plain source copies of the character, monster, unit-skill and spell tables up
/// to date with the game data in the storages: it appends rows for new records, rewrites changed columns, logs every
/// difference and saves the tables on request. It also lists the spell assets and the marked scripted AI assets.
///
/// A source table starts empty only when its file is missing. One that is there but cannot be read is logged, and
/// is neither compared nor saved, so that the file stays as it was.
class UITextUpdateManager : public Component {
public:
    static constexpr const char* kCharacterTable = "Origin_CharacterData";
    static constexpr const char* kMonsterTable = "Origin_MonsterData";
    static constexpr const char* kUnitSkillTable = "Origin_UnitSkillData";
    static constexpr const char* kSpellTable = "Origin_SpellData";

    void Describe(Fields& fields) override;

    void StartServerConnect();
    void RequestAllCardDatas();
    void SaveAllCardDatas();
    void SetAllSpellDatas();
    void SetAllAIDatas();

    /// The load step: the four source copies, each compared with the storages.
    void LoadAndCompareAll();

    /// The list steps: every spell asset among the resources, and every scripted AI asset marked for update, which
    /// is unmarked.
    static void ListSpellAssets();
    static void ListAiDataAssets();

    /// Loads one source copy: a new empty table when its file is missing, none when it cannot be read.
    static std::shared_ptr<XmlDataDic> LoadSourceTable(const std::string& name);

    std::shared_ptr<XmlDataDic> xmlCharacterDic;
    std::shared_ptr<XmlDataDic> xmlMonsterDic;
    std::shared_ptr<XmlDataDic> xmlSpellDic;
    std::shared_ptr<XmlDataDic> xmlUnitSkillDic;
    bool isDataChanged = false;

protected:
    void OnWake() override;

private:
    Routine WaitForToken();
    void CompareUnits(bool isMonster);
    void CompareUnitSkills();
    void CompareSpells();

    /// Sets each compared column that differs from the stored row; whether any did.
    bool ChangeColumns(XmlDataDic& table, std::string_view keyColumn, const std::string& key,
                       const std::vector<XmlData>& stored, const std::vector<std::string_view>& columns,
                       std::string_view method);

    Ref<Object> serverConnectPannel;
    Ref<CustomButton> serverConnectBtn;
    Ref<DropDown> targetServerDropdown;
    Ref<Object> requestPannel;
    Ref<Object> s2cFunctionsPannel;
    Ref<Object> c2sFunctionsPannel;
    Ref<CustomButton> requestAllCharacterDatasBtn;
    Ref<CustomButton> saveAllCharacterDatasBtn;
    Ref<CustomButton> setAllSpellDatasBtn;
    Ref<CustomButton> setAllAIDatasBtn;
};

}  // namespace duelgate
