#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/backend/SpellData2Response.h"
#include "game/battle/units/FieldType.h"
#include "game/battle/units/UnitDataPackets.h"
#include "game/core/CardData.h"
#include "game/lobby/data/UserInfoData.h"
#include "game/match/net/EInGameStart.h"
#include "game/match/net/GameNetMsgType.h"
#include "platform/replication/WireFields.h"

namespace duelgate {

struct ConnectMessage {
    EInGameStart connectType = EInGameStart::NewGame;
    std::string id;

    /// The user data entry that `StrDataKey` names; empty if there is none.
    std::string strData;

    WIRE_FIELDS(connectType, id, strData);

    /// The key of the user data entry that a start type sends along; empty if it sends nothing.
    static constexpr std::string_view StrDataKey(EInGameStart connectType) {
        switch (connectType) {
            case EInGameStart::NewGame:
            case EInGameStart::Reconnect_NewStartApp:
            case EInGameStart::Reconnect_InGameSceneStay:
            case EInGameStart::Observe: return "PlayerSessionId";
            case EInGameStart::Adventure: return "AdventureNo";
            default: return "";
        }
    }
};

struct BooleanMessage {
    bool result = false;

    WIRE_FIELDS(result);
};

struct DummyMessage {
    WIRE_FIELDS();
};

/// Clients use their own tables, so the server always sends the four arrays empty.
struct GameDataMessage {
    std::vector<CardData> cardDatas;
    std::vector<CharacterDataPacket> charDatas;
    std::vector<MonsterDataPacket> monsterDatas;
    std::vector<SpellData2Response> spellDatas;

    WIRE_FIELDS(cardDatas, charDatas, monsterDatas, spellDatas);
};

/// The body of `C2S_ReconnectEnd`: the user id, as one text.
struct ReconnectEndMessage {
    std::string id;

    WIRE_FIELDS(id);
};

/// A map skin, as its number. The wire carries it as four bytes; no table names the numbers.
enum class EMapSkin : int32_t {};

/// The names and players of a match for a client that comes back. It has its layout but no message of the handshake
/// carries it.
struct ReconnectDataMessage {
    std::vector<std::string> charNames;
    std::vector<std::string> monNames;
    std::vector<std::string> spellNames;
    std::vector<std::string> ids;
    std::vector<UserInfoData> userDatas;
    std::vector<FieldType> types;
    std::vector<EMapSkin> skins;

    WIRE_FIELDS(charNames, monNames, spellNames, ids, userDatas, types, skins);
};

}  // namespace duelgate
