/*
 * Fills the stores of game records from XML tables and answers lookups by key, and by level where
 * a record has levels. Data comes in three groups, common, lobby and match, each with a flag that
 * tells whether it is loaded. A group loads either at once through `Initialize` or across frames
 * through its routine; both ways clear the old records, let a `GameTableReader` fill the stores
 * and set the flag last. `Release` empties a group and resets its flag, so that it can be loaded
 * again.
 */
#include "game/core/StorageMaster.h"

#include "game/core/GameTableReader.h"
#include "game/core/GlobalGameData.h"
#include "game/core/XmlDataManager.h"
#include "platform/log/Here.h"
#include "platform/log/Log.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

using Table = XmlDataManager::Table;

constexpr auto kDownloaded = XmlDataDic::EType::ASSET_BUNDLE_XML;

/// The records that share a table of texts.
struct Subject {
    // A table of records and the reader's method that turns its rows, together with the shared
    // texts, into records.
    struct Source {
        const char* table;
        void (GameTableReader::*read)(const XmlDataDic& rows, const XmlDataDic& texts);
    };

    const char* name;
    // Loaded once for each subject, before its sources, as every source reads from it.
    const char* texts;
    std::vector<Source> sources;
};

// Both ways of loading the common data walk this list, so a table added here is loaded by both. A
// store that it fills must also be emptied in `ClearCommonData`.
const Subject kCommonSubjects[] = {
    {"Unit",
     XmlKeys::CardTextData,
     {{XmlKeys::CharacterData, &GameTableReader::ReadCharacters},
      {XmlKeys::MonsterData, &GameTableReader::ReadMonsters}}},
    {"Spell", XmlKeys::SpellTextData, {{XmlKeys::SpellData, &GameTableReader::ReadSpells}}},
    {"Unit Skill", XmlKeys::SkillTextData, {{XmlKeys::UnitSkillData, &GameTableReader::ReadSkills}}},
};

/// A missing table counts as an empty one, so that whoever waits for the load goes on.
Table OrEmpty(Table table, const char* name) {
    if (table) return table;
    // The error names the table, as the empty one that replaces it would otherwise look like a
    // table without rows.
    Log::Error("StorageMaster : Table({0}) is not found.", name);
    return XmlDataManager::CreateXmlData(name, kDownloaded);
}

Table LoadTable(const char* name) {
    return OrEmpty(XmlDataManager::LoadXmlData(name, kDownloaded), name);
}

}  // namespace

std::shared_ptr<UICardData> StorageMaster::Common::TryGetUICardData(std::string_view cardNo) {
    return Instance().uiCardStorage.TryGetData(std::string(cardNo));
}

std::shared_ptr<UISpellCardData> StorageMaster::Common::TryGetUISpellCardData(std::string_view spellKey) {
    return Instance().uiSpellCardStorage.TryGetData(std::string(spellKey));
}

std::shared_ptr<UICharacterSkillData> StorageMaster::Common::TryGetUICharacterSkillData(std::string_view skillKey) {
    return Instance().uiCharacterSkillStorage.TryGetData(std::string(skillKey));
}

std::shared_ptr<const CharacterData> StorageMaster::Common::TryGetCharacterData(std::string_view unitKey, int level) {
    return StorageMaster::TryGetCharacterData(unitKey, level);
}

std::shared_ptr<const MonsterData> StorageMaster::Common::TryGetMonsterData(std::string_view unitKey, int level) {
    return StorageMaster::TryGetMonsterData(unitKey, level);
}

// The quest is handed out by value, so it stays usable after the lobby data is released.
std::optional<UIQuestData> StorageMaster::Lobby::TryGetUIQuestData(std::string_view questNo) {
    return Instance().uiQuestStorage.TryGetData(questNo);
}

std::shared_ptr<CardData> StorageMaster::TryGetCardData(std::string_view cardNo) {
    return Instance().cardDataStorage.TryGetData(cardNo);
}

// Records are shared, so one that a caller still holds survives `Release`; it is then no longer
// the one that a new load finds.
std::shared_ptr<const CharacterData> StorageMaster::TryGetCharacterData(std::string_view unitKey, int level) {
    return Instance().characterStorage.TryGetData(unitKey, level);
}

std::shared_ptr<const MonsterData> StorageMaster::TryGetMonsterData(std::string_view unitKey, int level) {
    return Instance().monsterStorage.TryGetData(unitKey, level);
}

std::shared_ptr<const SpellData> StorageMaster::TryGetSpellData(std::string_view spellKey, int level) {
    return Instance().spellStorage.TryGetData(spellKey, level);
}

std::shared_ptr<const SkillData> StorageMaster::TryGetSkillData(std::string_view skillKey, int unitLevel) {
    return Instance().skillStorage.TryGetData(skillKey, unitLevel);
}

// Reads the cost from the record for level 1, whatever level the player's card has. A card without
// a record costs 1.
int StorageMaster::GetCardCost(std::string_view cardNo) {
    const auto costOf = [](const auto& record) { return record ? record->cost : 1; };
    switch (const EUnitType type = GlobalGameData::GetUnitType(cardNo)) {
        // Buildings and sub-characters have their records among the characters.
        case EUnitType::Character:
        case EUnitType::Building:
        case EUnitType::SubCharacter: return costOf(TryGetCharacterData(cardNo, 1));
        case EUnitType::Spell: return costOf(TryGetSpellData(cardNo, 1));
        // A card without a unit type costs 1 as well, but isn't logged as an error.
        case EUnitType::None: return 1;
        default: Log::Error("{0}, EUnitType({1}) is not implemented!", Here(), type); return 1;
    }
}

// The counterpart of `LoadCommonData` that waits for each table instead of blocking. Does nothing
// if the data is already loaded.
Routine StorageMaster::LoadCommonDataAsync() {
    if (isLoadedCommonData) co_return;
    GameTableReader reader(*this);
    ClearCommonData();
    // One receiver serves all the loads in turn, and is shared with the loader while a load is
    // under way.
    const auto loaded = std::make_shared<XmlDataManager::Recver>();
    for (const Subject& subject : kCommonSubjects) {
        Log::Info("Init {0} Datas Start", subject.name);
        co_await XmlDataManager::LoadXmlDataAsync(loaded, subject.texts, kDownloaded);
        // The table is moved out because the receiver is used again for the sources. The texts
        // have to stay until the last source of the subject is read.
        const Table texts = OrEmpty(std::move(loaded->datas), subject.texts);
        for (const Subject::Source& source : subject.sources) {
            co_await XmlDataManager::LoadXmlDataAsync(loaded, source.table, kDownloaded);
            (reader.*source.read)(*OrEmpty(std::move(loaded->datas), source.table), *texts);
        }
        Log::Info("Init {0} Datas Comp", subject.name);
    }
    // Set after the last table, so that the flag doesn't vouch for a half-filled set.
    isLoadedCommonData = true;
}

Routine StorageMaster::LoadLobbyDataAsync() {
    if (isLoadedLobbyData) co_return;
    GameTableReader reader(*this);
    // Emptied before reading, so that quests from an earlier load don't remain among the new ones.
    uiQuestStorage.Clear();
    const auto loaded = std::make_shared<XmlDataManager::Recver>();
    co_await XmlDataManager::LoadXmlDataAsync(loaded, XmlKeys::QuestTextData, kDownloaded);
    reader.ReadQuests(*OrEmpty(loaded->datas, XmlKeys::QuestTextData));
    isLoadedLobbyData = true;
}

Routine StorageMaster::LoadIngameDataAsync() {
    if (isLoadedIngameData) co_return;
    // A match has no tables of its own.
    co_await NextFrame();
    isLoadedIngameData = true;
}

void StorageMaster::Initialize(ETarget target) {
    Log::Info("{0} Target({1}) Start", Here(), target);
    const DateTime start = Clock::UtcNow();
    bool* isLoaded = FlagOf(target, Here());
    // Data that is already loaded stays as it is; call `Release` first to read the tables again.
    if (isLoaded && *isLoaded) return;

    if (target == ETarget::Common) LoadCommonData();
    if (target == ETarget::Lobby) {
        uiQuestStorage.Clear();
        GameTableReader(*this).ReadQuests(*LoadTable(XmlKeys::QuestTextData));
    }
    // For the match this flag is all that changes. A target without a flag has been logged by
    // `FlagOf` and loads nothing.
    if (isLoaded) *isLoaded = true;
    Log::Info("{0} Target({1}) Completed, Time({2})", Here(), target, (Clock::UtcNow() - start).TotalSeconds());
}

// Empties the stores even if the flag was not set, which also removes what an unfinished load left
// behind.
void StorageMaster::Release(ETarget target) {
    Log::Info("{0} Target({1}) Start", Here(), target);
    if (target == ETarget::Common) ClearCommonData();
    if (target == ETarget::Lobby) uiQuestStorage.Clear();
    if (bool* isLoaded = FlagOf(target, Here())) *isLoaded = false;
    Log::Info("{0} Target({1}) Completed", Here(), target);
}

void StorageMaster::LoadCommonData() {
    GameTableReader reader(*this);
    // Only this way of loading turns the option on; the routine leaves the reader's default.
    reader.logsSkillRanges = true;
    ClearCommonData();
    for (const Subject& subject : kCommonSubjects) {
        Log::Info("Init {0} Datas Start", subject.name);
        const Table texts = LoadTable(subject.texts);
        // Each table is needed only while its own reader method runs, whereas the texts last for
        // the whole subject.
        for (const Subject::Source& source : subject.sources) (reader.*source.read)(*LoadTable(source.table), *texts);
        Log::Info("Init {0} Datas Comp", subject.name);
    }
}

// Has to cover every store that the common readers fill, or old records would mix with those of
// the next load.
void StorageMaster::ClearCommonData() {
    uiCardStorage.Clear();
    uiCharacterSkillStorage.Clear();
    uiSpellCardStorage.Clear();
    cardDataStorage.Clear();
    characterStorage.Clear();
    monsterStorage.Clear();
    spellStorage.Clear();
    skillStorage.Clear();
    spellJsonStorage.Clear();
}

// Gives a pointer so that callers can both test and set the flag. Null for an unknown target,
// which callers must check; `caller` only serves the log.
bool* StorageMaster::FlagOf(ETarget target, std::string_view caller) {
    switch (target) {
        case ETarget::Common: return &isLoadedCommonData;
        case ETarget::Ingame: return &isLoadedIngameData;
        case ETarget::Lobby: return &isLoadedLobbyData;
    }
    Log::Error("{0}, ETarget({1}) is not implemented.", caller, target);
    return nullptr;
}

}  // namespace duelgate
