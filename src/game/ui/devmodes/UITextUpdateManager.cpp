/*
 * Drives a developer screen that updates four XML source tables from the game data held in
 * StorageMaster. Picking a server and getting a valid login token reveals the request panel. The
 * load step is queued on the NetworkManager, fills the four table members and compares them with
 * the storages, changing them in memory only. The save step then writes them out, and relies on
 * the tables and the isDataChanged flag that the load step left behind. Comparing adds and changes
 * rows but removes none, so a row whose record has left the storages stays. Two separate queued
 * steps just log spell and AI assets.
 */
#include "game/ui/devmodes/UITextUpdateManager.h"

#include <filesystem>

#include "game/battle/skills/SpellData.h"
#include "game/battle/skills/XmlSkillRows.h"
#include "game/core/CardData.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/core/XmlDataManager.h"
#include "game/core/XmlUnitData.h"
#include "game/match/devmodes/AiDataAsset.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/CustomButton.h"
#include "platform/assets/Assets.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/ui/DropDown.h"

namespace duelgate {

REGISTER_COMPONENT(UITextUpdateManager);

namespace {

constexpr const char* kClass = "UITextUpdateManager";
constexpr float kReadyDelaySeconds = 0.5f;

// The order matters here: CompareUnits copies these values by position into its log line. The
// views point at string literals, so they stay valid for the whole run.
const std::vector<std::string_view> kUnitColumns = {"AreaNo",      "Cost",      "Class",    "Hp",
                                                    "Damage",      "AttSpeed",  "AttRange", "SightArea",
                                                    "SplashRange", "MoveSpeed", "Skill1",   "Skill2"};
// SkillLevel is followed by Data1 to Data8, the same eight names that CompareUnitSkills builds in
// a loop for its log line.
const std::vector<std::string_view> kSkillColumns = {"SkillLevel", "Data1", "Data2", "Data3", "Data4",
                                                     "Data5",      "Data6", "Data7", "Data8"};
// Only these two columns decide whether an existing spell row has changed. Level appears in the
// log line but is not compared.
const std::vector<std::string_view> kSpellColumns = {"Class", "Json"};

// Returns an empty string when the row has no such column, so a missing column and an empty one
// look the same to the caller.
std::string ColumnOf(const std::vector<XmlData>& row, std::string_view name) {
    for (const XmlData& column : row) {
        if (column.name == name) return column.value;
    }
    return {};
}

// Accepts a null button and does nothing. The overload for panels does the same, which the two
// optional panels rely on when a scene leaves them out.
void Show(const Ref<CustomButton>& button, bool shown) {
    if (button) button->GetObject()->SetActive(shown);
}

void Show(const Ref<Object>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

// Callers test this before they queue anything or touch a button. While a request is running they
// return early, so the button stays visible and can be pressed again.
bool HubIsFree() {
    if (!NetworkManager::IsRequesting()) return true;
    Log::Info("NetworkManager is already requesting..");
    return false;
}

}  // namespace

void UITextUpdateManager::Describe(Fields& fields) {
    fields.Required("serverConnectPannel", serverConnectPannel);
    fields.Required("serverConnectBtn", serverConnectBtn);
    fields.Required("targetServerDropdown", targetServerDropdown);
    fields.Required("requestPannel", requestPannel);
    // These two panels may be missing, because they are only ever passed to Show, which checks for
    // null. The buttons and the dropdown are dereferenced directly and therefore have to be set.
    fields.Optional("s2cFunctionsPannel", s2cFunctionsPannel);
    fields.Optional("c2sFunctionsPannel", c2sFunctionsPannel);
    fields.Required("requestAllCharacterDatasBtn", requestAllCharacterDatasBtn);
    fields.Required("saveAllCharacterDatasBtn", saveAllCharacterDatasBtn);
    fields.Required("setAllSpellDatasBtn", setAllSpellDatasBtn);
    fields.Required("setAllAIDatasBtn", setAllAIDatasBtn);
}

void UITextUpdateManager::OnWake() {
    serverConnectBtn->OnClickEvent.Add(this, &UITextUpdateManager::StartServerConnect);
    requestAllCharacterDatasBtn->OnClickEvent.Add(this, &UITextUpdateManager::RequestAllCardDatas);
    saveAllCharacterDatasBtn->OnClickEvent.Add(this, &UITextUpdateManager::SaveAllCardDatas);
    setAllSpellDatasBtn->OnClickEvent.Add(this, &UITextUpdateManager::SetAllSpellDatas);
    setAllAIDatasBtn->OnClickEvent.Add(this, &UITextUpdateManager::SetAllAIDatas);
    Show(serverConnectPannel, true);
    // The request panel stays hidden until WaitForToken has seen a valid token.
    Show(requestPannel, false);
    Show(s2cFunctionsPannel, true);
    Show(c2sFunctionsPannel, true);
    Show(requestAllCharacterDatasBtn, true);
    // Saving is offered only after a load has been queued, since the tables do not exist before
    // that.
    Show(saveAllCharacterDatasBtn, false);
    Show(setAllSpellDatasBtn, true);
    Show(setAllAIDatasBtn, true);
}

// Connecting

void UITextUpdateManager::StartServerConnect() {
    EConnectTargetServer target = EConnectTargetServer::DevServer;
    switch (targetServerDropdown->Index()) {
        case 0:
            Log::Info("Connecting to DEVServer..");
            target = EConnectTargetServer::DevServer;
            break;
        case 1:
            Log::Info("Connecting to QAServer..");
            target = EConnectTargetServer::QAServer;
            break;
        // Returns before the connect panel is hidden, so an entry without a case creates no hub
        // and leaves the user free to choose again.
        default: Log::Error("서버 새로 추가됐니?"); return;
    }
    Show(serverConnectPannel, false);
    // Create comes before Instance, because the lines below use the returned hub without a null
    // check.
    NetworkManager::Create(target);
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    hub->StartRoutine(hub->Ready(kReadyDelaySeconds));
    hub->LoginRequester()->RequestGameliftServerConnect("");
    StartRoutine(WaitForToken());
}

Routine UITextUpdateManager::WaitForToken() {
    Log::Info("Waiting for token..");
    // The condition captures nothing and fetches the hub anew at each check, so it holds no stale
    // reference and copes with a hub or login requester that is not there yet. There is no time
    // limit: the routine waits until a token is valid.
    co_await Until([] {
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        return hub && hub->LoginRequester() && hub->LoginRequester()->isValidToken();
    });
    Log::Info("Connection to server succeeded !!");
    Show(requestPannel, true);
}

// Loading and comparing

void UITextUpdateManager::RequestAllCardDatas() {
    if (!HubIsFree()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) {
        Log::Error("{0} : {1}, there is no network hub.", kClass, "RequestAllCardDatas");
        return;
    }
    hub->EnqueueNA([] {});
    // This step writes to the component's own tables, so it is wrapped in WhileAlive. The two list
    // steps are static and use no members, so they are queued directly.
    hub->EnqueueNA(WhileAlive(this, [this] { LoadAndCompareAll(); }));
    hub->InvokeNA();
    // The load button gives way to the save button. Only OnWake shows the load button again, so a
    // component offers one load.
    Show(requestAllCharacterDatasBtn, false);
    Show(saveAllCharacterDatasBtn, true);
}

std::shared_ptr<XmlDataDic> UITextUpdateManager::LoadSourceTable(const std::string& name) {
    using EType = XmlDataDic::EType;
    std::error_code error;
    const std::filesystem::path file = XmlDataManager::OriginalAssetPath() / (name + ".xml");
    if (!std::filesystem::exists(file, error)) {
        // A missing file is a normal first run: every matching record in the storages is then
        // appended as a new row.
        Log::Info("{0} : {1} is not there yet, and starts empty.", kClass, name);
        return XmlDataManager::CreateXmlData(name, EType::ORIGINAL_RESOURCES);
    }
    std::shared_ptr<XmlDataDic> table = XmlDataManager::LoadXmlData_NoENC(name, EType::ORIGINAL_RESOURCES, false);
    // A file that cannot be read must not be replaced by the rows of the storages alone.
    if (!table) Log::Error("{0} : {1} cannot be read; it is left as it is.", kClass, file.string());
    return table;
}

void UITextUpdateManager::LoadAndCompareAll() {
    // Cleared first, because the compare methods only ever set the flag. A second load would
    // otherwise inherit the result of the first.
    isDataChanged = false;
    xmlCharacterDic = LoadSourceTable(kCharacterTable);
    xmlMonsterDic = LoadSourceTable(kMonsterTable);
    xmlUnitSkillDic = LoadSourceTable(kUnitSkillTable);
    xmlSpellDic = LoadSourceTable(kSpellTable);
    // A null table means that its file could not be read. Each table is checked separately, so one
    // unreadable file does not stop the other three from being compared.
    if (xmlCharacterDic) CompareUnits(false);
    if (xmlMonsterDic) CompareUnits(true);
    if (xmlUnitSkillDic) CompareUnitSkills();
    if (xmlSpellDic) CompareSpells();
}

// The row for the key must already exist; callers handle a negative index first. Values are
// compared as text. For example, if the table has Hp "100" and the stored row has "120", Hp is
// rewritten and the result is true, while columns with equal text are left alone. A column absent
// from the stored row counts as empty, so it would clear the table's value.
bool UITextUpdateManager::ChangeColumns(XmlDataDic& table, std::string_view keyColumn, const std::string& key,
                                        const std::vector<XmlData>& stored,
                                        const std::vector<std::string_view>& columns, std::string_view method) {
    const int index = table.FindDataIndex(keyColumn, key);
    bool changed = false;
    for (const std::string_view column : columns) {
        std::string value = ColumnOf(stored, column);
        if (table.GetData(index, column) == value) continue;
        changed = true;
        if (!table.ChangeData(keyColumn, key, column, std::move(value))) {
            Log::Error("{0} : {1}, XmlData(key : {2}, name : {3}) changeData failed.", kClass, method, key, column);
        }
    }
    return changed;
}

// Serves both unit tables, with the flag choosing the table, the storage lookup and the log
// wording. It works in two passes: the first gathers the keys that have a unit record, the second
// compares each of them with its table row. Both lookups pass 1 as the second argument and have to
// agree, or keys accepted by the first pass would fail in the second.
void UITextUpdateManager::CompareUnits(bool isMonster) {
    XmlDataDic& table = isMonster ? *xmlMonsterDic : *xmlCharacterDic;
    const std::string_view kind = isMonster ? "monster" : "character";
    const std::string_view record = isMonster ? "MonsterData" : "CharacterData";
    const std::string_view method = isMonster ? "CheckMonsterDatas" : "CheckCharacterDatas";
    Log::Info("[    Checking {0} updated datas.   ]", kind);

    // Builds the row from two records, the card and the unit, and gives nothing unless both exist.
    const auto storedRow = [isMonster](const std::string& key) -> std::optional<XmlUnitData> {
        const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(key);
        std::shared_ptr<const UnitData> unit;
        if (isMonster) {
            unit = StorageMaster::TryGetMonsterData(key, 1);
        } else {
            unit = StorageMaster::TryGetCharacterData(key, 1);
        }
        if (!card || !unit) return std::nullopt;
        XmlUnitData row;
        row.SetCardData(*card);
        row.SetUnitData(*unit);
        return row;
    };

    std::vector<std::string> keys;
    for (const auto& [key, card] : StorageMaster::Instance().cardDataStorage) {
        if (key.empty()) continue;
        const ECardType type = GlobalGameData::GetCardType(key);
        // Buildings and characters share the character table; monsters have their own. Cards of
        // other types, such as spells, are skipped without a log entry.
        const bool wanted = isMonster ? type == ECardType::Monster
                                      : type == ECardType::BuildingCharacter || type == ECardType::Character;
        if (!wanted) continue;
        const bool present = isMonster ? static_cast<bool>(StorageMaster::TryGetMonsterData(key, 1))
                                       : static_cast<bool>(StorageMaster::TryGetCharacterData(key, 1));
        if (!present) {
            Log::Error("{0} : {1}, {2}(key : {3}) not found!", kClass, method, record, key);
            continue;
        }
        keys.push_back(key);
    }

    // Differences are collected and printed after the loop, so they appear as one block below any
    // errors logged on the way.
    std::vector<std::string> report;
    for (const std::string& key : keys) {
        const int index = table.FindDataIndex("UnitNo", key);
        const std::optional<XmlUnitData> stored = storedRow(key);
        if (!stored) {
            Log::Error("{0} : {1}, {2}(key : {3}) or CardData not found!", kClass, method, record, key);
            continue;
        }
        if (index < 0) {
            isDataChanged = true;
            // A new record is appended with all the columns of its row, whereas an existing row is
            // only changed in the columns of kUnitColumns.
            table.AppendData(stored->CreateXmlDatas());
            report.push_back(Format("==> Create New Data {0}", stored->Log()));
            continue;
        }
        // The key takes position 0 and the twelve columns take 1 to 12, matching {0} to {12} in
        // the format. Hp, the fourth column, is therefore {4}. A column added to or moved within
        // kUnitColumns needs the same change in the format text.
        std::vector<std::string> original{key};
        for (const std::string_view column : kUnitColumns) original.push_back(table.GetData(index, column));
        // The text is built before ChangeColumns runs, since that call overwrites the old values
        // in the table.
        const std::string originalLine = Format(
            "#   Original Data UnitNo({0}) AreaNo({1}) Cost({2}) Class({3}) Hp({4}) Dmg({5}) AttSpeed({6}) "
            "AttRange({7}) SightArea({8}) SplashArea({9}) MoveSpeed({10}) Skill1({11}) Skill2({12})",
            original[0], original[1], original[2], original[3], original[4], original[5], original[6], original[7],
            original[8], original[9], original[10], original[11], original[12]);
        if (ChangeColumns(table, "UnitNo", key, stored->CreateXmlDatas(), kUnitColumns, method)) {
            isDataChanged = true;
            report.push_back(originalLine);
            report.push_back(Format("==> Changed Data {0}", stored->Log()));
        }
    }
    for (const std::string& line : report) Log::Info("{0}", line);
    Log::Info("[    Checking End {0} updated datas.   ]", kind);
}

void UITextUpdateManager::CompareUnitSkills() {
    XmlDataDic& table = *xmlUnitSkillDic;
    Log::Info("[    Checking unit skill updated datas.   ]");
    std::vector<std::string> report;
    for (const auto& [entryKey, skill] : StorageMaster::Instance().skillStorage) {
        // Rows are matched by the skill's own skillKey, not by the key of the storage entry. Empty
        // records and those without a skillKey are skipped.
        if (!skill || skill->skillKey.empty()) continue;
        XmlUnitSkillData stored;
        stored.SetData(*skill);
        const int index = table.FindDataIndex("SkillNo", stored.skillKey);
        if (index < 0) {
            isDataChanged = true;
            table.AppendData(stored.CreateXmlDatas());
            report.push_back(Format("==> Create New Data {0}", stored.Log()));
            continue;
        }
        // As with units, the old values have to be read before ChangeColumns replaces them. The
        // line is used only if a column differs.
        std::string originalLine =
            Format("#   Original Data SkillNo({0}) Level({1})", stored.skillKey, table.GetData(index, "SkillLevel"));
        for (int data = 1; data <= 8; ++data) {
            originalLine += Format(" Data{0}({1})", data, table.GetData(index, Format("Data{0}", data)));
        }
        if (ChangeColumns(table, "SkillNo", stored.skillKey, stored.CreateXmlDatas(), kSkillColumns,
                          "CheckUnitSkillDatas")) {
            isDataChanged = true;
            report.push_back(originalLine);
            report.push_back(Format("==> Changed Data {0}", stored.Log()));
        }
    }
    for (const std::string& line : report) Log::Info("{0}", line);
    Log::Info("[    Checking end unit skill updated datas.   ]");
}

void UITextUpdateManager::CompareSpells() {
    XmlDataDic& table = *xmlSpellDic;
    Log::Info("[    Checking spell updated datas.   ]");
    std::vector<std::string> report;
    for (const auto& [entryKey, spell] : StorageMaster::Instance().spellStorage) {
        if (!spell || spell->spellKey.empty()) continue;
        // The card is looked up under the key that GetOriginalSpellKey derives, while the table
        // row is found by the spellNo of the combined data. A spell whose card is missing is
        // logged and skipped, and its row stays unchanged.
        const std::string baseKey = GlobalGameData::GetOriginalSpellKey(spell->spellKey);
        const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(baseKey);
        if (!card) {
            Log::Error("Spell({0}) Card Data not found.", baseKey);
            continue;
        }
        XmlSpellData stored;
        stored.SetData(*spell, *card);
        const int index = table.FindDataIndex("SpellNo", stored.spellNo);
        if (index < 0) {
            isDataChanged = true;
            table.AppendData(stored.CreateXmlDatas());
            report.push_back(Format("==> Create New Data {0}", stored.Log()));
            continue;
        }
        const std::string originalLine =
            Format("#   Original Data SpellNo({0}) Class({1}) Level({2}) Json({3})", stored.spellNo,
                   table.GetData(index, "Class"), table.GetData(index, "Level"), table.GetData(index, "Json"));
        if (ChangeColumns(table, "SpellNo", stored.spellNo, stored.CreateXmlDatas(), kSpellColumns,
                          "CheckSpellDatas")) {
            isDataChanged = true;
            report.push_back(originalLine);
            report.push_back(Format("==> Changed Data {0}", stored.Log()));
        }
    }
    for (const std::string& line : report) Log::Info("{0}", line);
    Log::Info("[    Checking end spell updated datas.   ]");
}

// Saving and listing

void UITextUpdateManager::SaveAllCardDatas() {
    // One flag covers all four tables, so a single difference in any of them writes every table
    // that was loaded, including those without changes.
    if (isDataChanged) {
        const auto save = [](const std::shared_ptr<XmlDataDic>& table, std::string_view failure) {
            // A table that could not be read stays out of the save, and its file as it was.
            if (table && !XmlDataManager::SaveXmlData_NoENC(table)) Log::Error("{0}", failure);
        };
        save(xmlCharacterDic, "캐릭터 데이터 저장 실패");
        save(xmlMonsterDic, "몬스터 데이터 저장 실패");
        save(xmlUnitSkillDic, "데이터 저장 실패");
        save(xmlSpellDic, "데이터 저장 실패");
    } else {
        Log::Error("바뀐 데이터 없음");
    }
    // Hidden whether or not anything was written, so each load can be followed by one press of
    // save.
    Show(saveAllCharacterDatasBtn, false);
}

void UITextUpdateManager::SetAllSpellDatas() {
    if (!HubIsFree()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    hub->EnqueueNA(&UITextUpdateManager::ListSpellAssets);
    hub->InvokeNA();
    Show(setAllSpellDatasBtn, false);
}

void UITextUpdateManager::SetAllAIDatas() {
    if (!HubIsFree()) return;
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    hub->EnqueueNA(&UITextUpdateManager::ListAiDataAssets);
    hub->InvokeNA();
    Show(setAllAIDatasBtn, false);
}

// Logs the name of each spell asset in the open bundles and changes nothing.
void UITextUpdateManager::ListSpellAssets() {
    for (const Ref<Bundle>& bundle : Assets::OpenBundles()) {
        for (const Ref<SpellAsset>& asset : bundle->LoadAll<SpellAsset>()) {
            Log::Info("Try Set SpellData({0})", asset->Name());
        }
    }
}

void UITextUpdateManager::ListAiDataAssets() {
    for (const Ref<Bundle>& bundle : Assets::OpenBundles()) {
        for (const Ref<AiDataAsset>& asset : bundle->LoadAll<AiDataAsset>()) {
            if (!asset->isUpdate) continue;
            Log::Info("Try Set AiData(Id : {0}, Name : {1}, MapSkinIdx : {2})", asset->id, asset->Name(),
                      asset->mapSkinIdx);
            // Clears the mark on the loaded asset, so a later pass over the same object skips it.
            // Nothing here saves the asset.
            asset->isUpdate = false;
        }
    }
}

}  // namespace duelgate
