/*
 * Collects each side's profile, deck, hand cards and placements by turn, and turns them into
 * readable logs or JSON documents and back. The constructor creates the NORTH and SOUTH entries;
 * the recording methods look a side up first and do nothing when it has no entry. Hand cards and
 * placements go through the filter IsRecordableCard, while the deck is taken as given. One side is
 * stored as its own document under AIData, and a whole recorder under ~NotBuild. The file
 * functions catch exceptions and log them, and the loading ones then return an empty optional.
 */
#include "game/match/ai/NormalGameAIDataRecorder.h"

#include <cmath>
#include <exception>
#include <string_view>

#include "game/core/GlobalGameData.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"

namespace duelgate {
namespace {

constexpr std::string_view kClass = "NormalGameAIDataRecorder";

std::filesystem::path AIDataFolder() {
    return Profile::DataFolder() / "AIData";
}

std::filesystem::path NotBuildFolder() {
    return Profile::DataFolder() / "~NotBuild";
}

// Returns nothing, so a caller cannot tell a failed write from a successful one; the log line is
// the only sign.
void SaveText(const std::filesystem::path& path, const std::string& text) {
    if (!SaveFile(path, text)) Log::Info("{0} : Can't save {1}", kClass, path.string());
}

std::optional<std::string> LoadText(const std::filesystem::path& path) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) Log::Info("{0} : Can't read {1}", kClass, path.string());
    return text;
}

}  // namespace

// Records

void NormalGameAIDataRecorder::GridVector::Map(JsonFields& fields) {
    fields("x", x);
    fields("y", y);
    const float squared = x * x + y * y;
    // Both derived values are written but not read back, because x and y already determine them:
    // (3, 4) gives magnitude 5 and sqrMagnitude 25.
    fields.WriteOnly("magnitude", std::sqrt(squared));
    fields.WriteOnly("sqrMagnitude", squared);
}

std::string NormalGameAIDataRecorder::GridVector::ToText() const {
    // One decimal is kept even for whole cells, so a left spell stone prints as (-1.0, 0.0).
    return Format("({0:F1}, {1:F1})", x, y);
}

std::string NormalGameAIDataRecorder::PlayerData::GetLog() const {
    std::string log =
        Format("############### Normal Game AI Log(ID:{0}, Nickname:{1}, RankScore({2})) ###############\n",
               id.value_or(""), nickname.value_or(""), rankScore);
    log += "## Deck Card Datas\n";
    for (const DeckData& entry : datas)
        log += Format("# {0} x{1} (Lv.{2})\n", entry.cardKey, entry.cardCount, entry.level);
    log += "####################\n## Hand Card Datas\n";
    for (const AIHandCardData& entry : handCardDatas)
        log += Format("# {0} (Idx : {1})\n", entry.cardKey, entry.handIdx);
    log += "####################\n## Allocated Card Datas\n";
    for (const auto& [turn, actions] : allocatedCardDatas) {
        log += Format("### Standby Phase {0}\n", turn);
        for (const AllocatedCardData& action : actions) {
            log += Format("# {0}({1}) , {2}\n", action.cardKey, NameOf(action.action), action.allocatedPos.ToText());
        }
    }
    // The parentheses matter: they ask for 87 copies of the character, whereas braces would build
    // a string of two characters.
    log += std::string(87, '#');
    return log;
}

// Recording

NormalGameAIDataRecorder::NormalGameAIDataRecorder() {
    // Both entries have to exist before anything is recorded, because TryGetPlayerData only finds
    // entries and does not add them.
    playerDatas.Add(FieldType::NORTH, PlayerData(FieldType::NORTH));
    playerDatas.Add(FieldType::SOUTH, PlayerData(FieldType::SOUTH));
}

bool NormalGameAIDataRecorder::IsRecordableCard(const std::string& cardNo) {
    // Tested before the type lookup, so this card is refused whatever its unit type is.
    if (cardNo == "C3001") return false;
    const EUnitType type = GlobalGameData::GetUnitType(cardNo);
    return type == EUnitType::Character || type == EUnitType::Building || type == EUnitType::Spell;
}

// The profile fields are overwritten but the deck is appended, so two calls with 8 entries each
// leave 16 in datas.
void NormalGameAIDataRecorder::SetPlayerData(FieldType fieldType, const IngameUserInfoData& playerData,
                                             const std::vector<DeckData>& deck) {
    PlayerData* side = TryGetPlayerData(fieldType);
    if (!side) return;
    side->id = playerData.ID;
    side->nickname = playerData.Nickname;
    side->rankScore = playerData.currentSeasonRankScore;
    side->datas.insert(side->datas.end(), deck.begin(), deck.end());
}

void NormalGameAIDataRecorder::SetPlayerHandCards(FieldType fieldType, const std::vector<HandCardData>& handCardDatas) {
    PlayerData* side = TryGetPlayerData(fieldType);
    if (!side) return;
    for (int index = 0; index < static_cast<int>(handCardDatas.size()); ++index) {
        if (IsRecordableCard(handCardDatas[index].cardKey)) {
            // The stored index is the position in the full hand, not among the recorded cards. If
            // the second of three cards is filtered out, the other two are recorded with 0 and 2.
            side->handCardDatas.emplace_back(index, handCardDatas[index].cardKey);
        }
    }
}

void NormalGameAIDataRecorder::AddPlayerHandCard(FieldType fieldType, int idx, const HandCardData* handCardData) {
    if (!handCardData) {
        Log::Info("{0} : {1}, HandCardData is null reference.", kClass, "AddPlayerHandCard");
        return;
    }
    const std::string& key = handCardData->cardKey;
    // The reset marker gets in whatever the filter says, so its place in handCardDatas separates
    // the cards before a reroll from those after it.
    if (!IsRecordableCard(key) && key != HandCardData::kReset) return;
    if (PlayerData* side = TryGetPlayerData(fieldType)) side->handCardDatas.emplace_back(idx, key);
}

void NormalGameAIDataRecorder::AddAllocatedCardData(FieldType fieldType, int nowTurn,
                                                    const AllocatedCardData& allocatedCardData) {
    // Passing a list of one keeps the filter and the creation of the turn's list in a single
    // place.
    AddAllocatedCardDatas(fieldType, nowTurn, {allocatedCardData});
}

void NormalGameAIDataRecorder::AddAllocatedCardDatas(FieldType fieldType, int nowTurn,
                                                     const std::vector<AllocatedCardData>& datas) {
    PlayerData* side = TryGetPlayerData(fieldType);
    if (!side) return;
    // Looked up before the loop, so an empty list of placements also leaves an entry for the turn.
    // Further calls for the same turn append to what is there.
    std::vector<AllocatedCardData>& turn = side->allocatedCardDatas[nowTurn];
    for (const AllocatedCardData& action : datas) {
        if (IsRecordableCard(action.cardKey)) turn.push_back(action);
    }
}

void NormalGameAIDataRecorder::SetEndGameData(int gameTurn, FieldType winner) {
    // The last turn is copied to both sides because a side can be saved alone, without the
    // recorder around it. The winner is kept once, on the recorder, and so appears only in the
    // whole document.
    for (auto& [side, data] : playerDatas) data.endGameTurn = gameTurn;
    winnerField = winner;
}

// A shorter view than PlayerData::GetLog: it leaves out the hand cards and the card levels.
std::string NormalGameAIDataRecorder::GetLog() const {
    std::string log = "############ Normal Game AI Data Recorder Logs ##############\n";
    for (const auto& [side, data] : playerDatas) {
        log += Format("# Player Data({0}), ID({1}) Nickname({2}) RankScore({3})\n\n", NameOf(side),
                      data.id.value_or(""), data.nickname.value_or(""), data.rankScore);
        log += "# Deck List :: ";
        for (const DeckData& entry : data.datas) log += Format("{0}(x{1}), ", entry.cardKey, entry.cardCount);
        log += "\n# Allocated Datas :: ";
        for (const auto& [turn, actions] : data.allocatedCardDatas) {
            log += Format("## Turn {0}", turn);
            for (const AllocatedCardData& action : actions) {
                log += Format("\n### Pos({0}) CardKey({1}) Action({2})", action.allocatedPos.ToText(), action.cardKey,
                              NameOf(action.action));
            }
        }
        log += "\n\n";
    }
    return log;
}

std::string NormalGameAIDataRecorder::ToJson() const {
    Json sides = Json::Object();
    for (const auto& [side, data] : playerDatas) sides.Set(duelgate::ToText(side), Json(data));
    // LoadFromLocal looks up these same three keys. A key renamed only here would not fail on
    // loading; the field would just keep its default.
    const Json document = {{"version", version}, {"winnerField", winnerField}, {"playerDatas", std::move(sides)}};
    return document.Write();
}

// Files

std::optional<NormalGameAIDataRecorder::PlayerData> NormalGameAIDataRecorder::ReadPlayerData(std::string_view text) {
    try {
        // Asking for an optional separates two outcomes: a document without a value comes back
        // empty and is logged below, while text that cannot be converted throws and ends in the
        // handler.
        std::optional<PlayerData> data = FromJson<std::optional<PlayerData>>(text);
        if (!data) Log::Info("{0} : {1}, the document is empty.", kClass, "ReadPlayerData");
        return data;
    } catch (const std::exception& failure) {
        Log::Info("{0}", failure.what());
        return std::nullopt;
    }
}

void NormalGameAIDataRecorder::SavePlayerData(const PlayerData& playerData, const std::filesystem::path& path) {
    // The handler covers the conversion to JSON; a failed write is reported inside SaveText
    // instead.
    try {
        SaveText(path, Json(playerData).Write());
    } catch (const std::exception& failure) {
        Log::Info("{0}", failure.what());
    }
}

std::optional<NormalGameAIDataRecorder::PlayerData> NormalGameAIDataRecorder::LoadPlayerData(
    const std::filesystem::path& path) {
    const std::optional<std::string> text = LoadText(path);
    // LoadText has already logged an unreadable file, so the empty result passes on without a
    // second message.
    return text ? ReadPlayerData(*text) : std::nullopt;
}

void NormalGameAIDataRecorder::SavePlayerDataFromLocal(const PlayerData& playerData, const std::string& fileName) {
    // The path is built before SavePlayerData enters its own try block, so an exception from the
    // folder lookup or the path would escape without this one.
    try {
        SavePlayerData(playerData, AIDataFolder() / fileName);
    } catch (const std::exception& failure) {
        Log::Info("{0}", failure.what());
    }
}

std::optional<NormalGameAIDataRecorder::PlayerData> NormalGameAIDataRecorder::LoadPlayerDataFromLocal(
    const std::string& fileName) {
    try {
        return LoadPlayerData(AIDataFolder() / fileName);
    } catch (const std::exception& failure) {
        Log::Info("{0}", failure.what());
        return std::nullopt;
    }
}

void NormalGameAIDataRecorder::SaveToLocal(const NormalGameAIDataRecorder& recorder) {
    try {
        // The file name is fixed here, while LoadFromLocal takes one; it needs "AITest.txt" to
        // read this document back.
        SaveText(NotBuildFolder() / "AITest.txt", recorder.ToJson());
    } catch (const std::exception& failure) {
        Log::Info("{0}", failure.what());
    }
}

std::optional<NormalGameAIDataRecorder> NormalGameAIDataRecorder::LoadFromLocal(const std::string& fileName) {
    try {
        const std::optional<std::string> text = LoadText(NotBuildFolder() / fileName);
        if (!text) return std::nullopt;
        const Json document = Json::Parse(*text);
        NormalGameAIDataRecorder recorder;
        // Each key may be absent, in which case the default stays: version "1.0" and winner SOUTH.
        // A key that is present but cannot be converted throws, and the partly filled recorder is
        // dropped.
        if (const Json* version = document.Find("version")) recorder.version = version->As<std::string>();
        if (const Json* winner = document.Find("winnerField")) recorder.winnerField = winner->As<FieldType>();
        if (const Json* sides = document.Find("playerDatas")) {
            // A side that the document does not name keeps the empty entry made by the
            // constructor, so NORTH and SOUTH can still be looked up.
            for (const auto& [side, data] : sides->As<OrderedMap<FieldType, PlayerData>>()) {
                recorder.playerDatas.Set(side, data);
            }
        }
        return recorder;
    } catch (const std::exception& failure) {
        Log::Info("{0}", failure.what());
        return std::nullopt;
    }
}

}  // namespace duelgate
