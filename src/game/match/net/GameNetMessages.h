#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    // PENDING: the element records (card, character packet, monster packet, spell definition). Until they exist each
    // array is only its 16-bit count.
    uint16_t cardDatas = 0;
    uint16_t charDatas = 0;
    uint16_t monsterDatas = 0;
    uint16_t spellDatas = 0;

    WIRE_FIELDS(cardDatas, charDatas, monsterDatas, spellDatas);
};

}  // namespace duelgate
