#pragma once

#include <string>

#include "game/net/PacketQueue.h"

namespace duelgate {

class NodeJSRestfulManager;
class GameRecordData;
class IngameRecordData;

/// Sends a player's finished-match record of a friend match, uncounted, as
/// `NodeJSRestfulManager::Ingame_SendFriendGameRecordData` does, and gives `answered` each reply once the reply is
/// logged as that command's own handler logs it: the end of a match asks again until the record is kept.
void SendFriendGameRecordData(NodeJSRestfulManager& client, const std::string& blueID, const std::string& redID,
                              const GameRecordData& data, const IngameRecordData& ingameRecordData,
                              TextCallback answered);

}  // namespace duelgate
