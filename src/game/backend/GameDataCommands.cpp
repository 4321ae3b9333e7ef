/*
 * Fetches characters, skills, spells, cards and monsters from the backend and adds their rows to
 * the storages of StorageMaster, while a game setting goes to the current GameSetting instead. A
 * public method gives Send a constant BackendCommand, the values for its keys and the counting
 * flag, and the handler named in that command later parses the reply. The plain and callback forms
 * of a request share one command, so a change to a path, key list or handler reaches both. The
 * handlers hold no state of their own, but OnGameSetting needs a GameSetting to exist by the time
 * its reply arrives.
 */
#include "game/backend/MultiplayGameData.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/battle/skills/SpellData.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "platform/log/Here.h"

// The game's data tables, which the storages are only added to. Clients read the same data from their own tables, and
// only a match server asks the backend, with the callback forms.

namespace duelgate {
namespace {

// The handlers that fill tables all write through this one shared instance, so rows from
// successive replies gather in the same storages.
StorageMaster& Storages() {
    return StorageMaster::Instance();
}

void OnCharacters(NodeJSRestfulManager&, const BackendReply& reply) {
    // An unreadable reply becomes an empty vector, so the loop adds nothing. value_or returns the
    // vector by value and the range-for keeps that temporary alive; looping over the contents of a
    // temporary optional directly could leave row dangling.
    for (const CharacterData& row : reply.Read<std::vector<CharacterData>>().value_or(std::vector<CharacterData>{}))
        Storages().characterStorage.AddData(row.unitKey, row);
}

void OnSkills(NodeJSRestfulManager&, const BackendReply& reply) {
    for (const SkillData& row : reply.Read<std::vector<SkillData>>().value_or(std::vector<SkillData>{}))
        Storages().skillStorage.AddData(row.skillKey, row);
}

/// A spell whose definition cannot be read is left out, and the others are kept.
void OnSpells(NodeJSRestfulManager&, const BackendReply& reply) {
    using Rows = std::vector<SpellData2Response>;
    for (const SpellData2Response& row : reply.Read<Rows>().value_or(Rows{})) {
        // Declared outside the try block because the parsed definition is still needed after it,
        // for both storages.
        std::optional<SpellData> definition;
        try {
            // Data holds a JSON document inside the row, so it needs a second parse. The try
            // covers one row only: with three rows and a malformed second one, the first and third
            // are still added.
            definition = FromJson<std::optional<SpellData>>(row.Data);
        } catch (const FormatError& error) {
            Log::Warning("{0} : {1}({2}) {3}", reply.command, row.SpellKey, row.Level, error.what());
            continue;
        }
        // A parse can also succeed and yield no definition. Such a row is skipped without the
        // warning that a FormatError gets.
        if (!definition) continue;
        // This must stay ahead of the spellStorage call, which moves the definition away: the key
        // here still reads definition->level. The row itself is stored as a copy, since the loop
        // only has a const reference.
        Storages().spellJsonStorage.AddData(GlobalGameData::CreateUnitSkillKey(row.SpellKey, definition->level),
                                            std::make_shared<SpellData2Response>(row));
        Storages().spellStorage.AddData(row.SpellKey, row.Level, std::move(*definition));
    }
}

void OnCards(NodeJSRestfulManager&, const BackendReply& reply) {
    using Rows = std::vector<CardData::S2CData>;
    // All cards are built before the first is added, so an exception while building one leaves
    // cardDataStorage as it was.
    std::vector<std::shared_ptr<CardData>> cards;
    for (const CardData::S2CData& row : reply.Read<Rows>().value_or(Rows{}))
        cards.push_back(std::make_shared<CardData>(row));
    for (std::shared_ptr<CardData>& card : cards) {
        // The key is copied out first because the next call moves the card. Reading card->cardNo
        // in the same argument list could meet an already emptied pointer, as C++ does not fix the
        // order in which arguments are evaluated.
        std::string cardNo = card->cardNo;
        Storages().cardDataStorage.AddData(std::move(cardNo), std::move(card));
    }
}

void OnMonsters(NodeJSRestfulManager&, const BackendReply& reply) {
    for (const MonsterData& row : reply.Read<std::vector<MonsterData>>().value_or(std::vector<MonsterData>{}))
        Storages().monsterStorage.AddData(row.unitKey, row);
}

/// Read, and kept nowhere.
void OnMonsterWaves(NodeJSRestfulManager&, const BackendReply& reply) {
    // A generic reply word is not a wave list, so it is turned away before the parse.
    if (reply.IsGeneric()) return;
    reply.Read<std::vector<MonsterWaveDataPacket>>();
}

void OnGameSetting(NodeJSRestfulManager&, const BackendReply& reply) {
    auto record = reply.Read<GameSettingData>();
    // Without a readable record the current settings stay untouched.
    if (!record) return;
    const Ref<GameSetting> settings = GameSetting::GetGameSetting();
    // The reply may arrive when no GameSetting exists. The settings are then dropped with a
    // warning and are not kept for a later match.
    if (!settings) return Log::Warning("{0}, there is no match to take the settings.", Here());
    // The record is moved into shared ownership, so it must not be read after this line.
    settings->Initialize(std::make_shared<GameSettingData>(std::move(*record)));
}

// An empty key list goes with the empty value list that the senders pass. The designated
// initializers must follow the member order of BackendCommand, or the code does not compile.
const BackendCommand kCharacters{.path = "Ingame/GetAllCharacterDataArray",
                                 .keys = {},
                                 .counting = ECounting::AsCallerSays,
                                 .onReply = OnCharacters};
const BackendCommand kSkills{
    .path = "Ingame/GetAllSkillDataArray", .keys = {}, .counting = ECounting::AsCallerSays, .onReply = OnSkills};
const BackendCommand kSpells{
    .path = "Ingame/GetAllSpellDataArray2", .keys = {}, .counting = ECounting::AsCallerSays, .onReply = OnSpells};
const BackendCommand kCards{
    .path = "Ingame/GetAllCardDataArray", .keys = {}, .counting = ECounting::AsCallerSays, .onReply = OnCards};
const BackendCommand kMonsters{
    .path = "Ingame/GetAllMonsterDataArray", .keys = {}, .counting = ECounting::AsCallerSays, .onReply = OnMonsters};
const BackendCommand kMonsterWaves{.path = "Ingame/GetMonsterWaveDataArray",
                                   .keys = {"settingName"},
                                   .counting = ECounting::AsCallerSays,
                                   .endsOn = EEndWords::None,
                                   .onReply = OnMonsterWaves};
const BackendCommand kGameSetting{.path = "Ingame/GetGameSettingData",
                                  .keys = {"settingName"},
                                  .counting = ECounting::AsCallerSays,
                                  .endsOn = EEndWords::GenericAndMismatch,
                                  .notesEveryReply = true,
                                  .onReply = OnGameSetting};
// No onReply is named here, so the data is for the caller's callback; this file puts none of it in
// a storage.
const BackendCommand kMultiplayGameData{
    .path = "Ingame/GetAllMultiplayGameData", .keys = {"settingName"}, .counting = ECounting::AsCallerSays};
const BackendCommand kSetSpellData{.path = "Ingame/SetSpellData",
                                   .keys = {"SpellKey", "Level", "JSONData"},
                                   .counting = ECounting::AsCallerSays,
                                   .endsOn = EEndWords::None,
                                   .onReply = OnlyNote};

}  // namespace

void NodeJSRestfulManager::Ingame_GetAllCharacterDataArray(bool isCount) {
    Send(kCharacters, {}, isCount);
}

void NodeJSRestfulManager::Ingame_GetAllCharacterDataArray(TextCallback callback, bool isCount) {
    Send(kCharacters, {}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetAllSkillDataArray(bool isCount) {
    Send(kSkills, {}, isCount);
}

void NodeJSRestfulManager::Ingame_GetAllSkillDataArray(TextCallback callback, bool isCount) {
    Send(kSkills, {}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetAllSpellDataArray2(bool isCount) {
    Send(kSpells, {}, isCount);
}

void NodeJSRestfulManager::Ingame_GetAllSpellDataArray2(TextCallback callback, bool isCount) {
    Send(kSpells, {}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetAllCardDataArray(bool isCount) {
    Send(kCards, {}, isCount);
}

void NodeJSRestfulManager::Ingame_GetAllCardDataArray(TextCallback callback, bool isCount) {
    Send(kCards, {}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetAllMonsterDataArray(bool isCount) {
    Send(kMonsters, {}, isCount);
}

void NodeJSRestfulManager::Ingame_GetAllMonsterDataArray(TextCallback callback, bool isCount) {
    Send(kMonsters, {}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetMonsterWaveDataArray(const std::string& settingName, bool isCount) {
    Send(kMonsterWaves, {settingName}, isCount);
}

void NodeJSRestfulManager::Ingame_GetMonsterWaveDataArray(const std::string& settingName, TextCallback callback,
                                                          bool isCount) {
    Send(kMonsterWaves, {settingName}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetGameSettingData(const std::string& settingName, bool isCount) {
    Send(kGameSetting, {settingName}, isCount);
}

void NodeJSRestfulManager::Ingame_GetGameSettingData(const std::string& settingName, TextCallback callback,
                                                     bool isCount) {
    Send(kGameSetting, {settingName}, isCount, std::move(callback));
}

void NodeJSRestfulManager::Ingame_GetAllMultiplayGameData(const std::string& settingName, TextCallback callback,
                                                          bool isCount) {
    Send(kMultiplayGameData, {settingName}, isCount, std::move(callback));
}

// Writes one level of one spell to the backend. JSONData is passed on as text and is not checked
// here, and the local spell storages do not change.
void NodeJSRestfulManager::Ingame_SetSpellData(const std::string& SpellKey, int Level, const std::string& JSONData,
                                               bool isCount) {
    Log::Info("Ingame_SetSpellData : SpellKey({0}), Level({1}), JSon({2})", SpellKey, Level, JSONData);
    Send(kSetSpellData, {SpellKey, Level, JSONData}, isCount);
}

// Sends nothing: the unnamed parameters are ignored and the log line says that this API can no
// longer be used. Callers get no error back.
void NodeJSRestfulManager::Ingame_SetAIData(const std::string&, const std::string&, int, const std::string&,
                                            const std::string&, bool) {
    Log::Info("{0} API는 더 이상 사용하지 못합니다.", "Ingame_SetAIData");
}

}  // namespace duelgate
