#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/skills/ESpellStonePosition.h"
#include "game/battle/units/EPositionState.h"
#include "game/battle/units/FieldType.h"
#include "game/battle/units/SyncPos.h"
#include "game/match/EGameResult.h"
#include "game/match/EMatchType.h"
#include "game/match/EPlayerType.h"
#include "game/match/HandCardData.h"
#include "platform/replication/Replicated.h"
#include "platform/time/DateTime.h"

namespace duelgate {

class InGameUI_CardDeck;
class PlayerField;
class PlayerInfo;

/// The networked object of one connection in a match, and of the computer opponent. Every command of a client comes
/// through it and acts for the side it is bound to; the server's replies to it come back through it.
///
/// A command's arguments are whatever the client chose. A command is dropped, silently unless its Part says otherwise,
/// while `playerType` is not `Player`, and whenever its values are not those that the sender's side may use at that
/// moment: the state of the turn, the card in the hand slot, a free stone of its own, a finite position on its own
/// grid, a character of its own.
class Player : public Replicated {
public:
    static constexpr float kSendIntervalSeconds = 0.05f;

    /// Seconds between two pings.
    static constexpr float kPingIntervalSeconds = 20;

    /// Seconds by which the server lets a side's emoticon window end before the one that its client keeps, so that a
    /// command that the network held back is not refused when the client already counts afresh.
    static constexpr float kEmoticonWindowSlackSeconds = 1;

    void Describe(Fields& fields) override;
    float SendIntervalSeconds() const override { return kSendIntervalSeconds; }

    bool CompareFieldType(FieldType type) const { return fieldType == type; }
    bool IsBound() const { return playerType == EPlayerType::Player; }

    /// Server: the object is ready, and so is its side.
    void ServerClientReady();

    const std::string& PlayerSessionId() const { return playerSessionId; }
    void SetPlayerSessionId(std::string sessionId) { playerSessionId = std::move(sessionId); }
    bool IsClientReady() const { return isClientReady; }
    Ref<PlayerField> MyField() const { return myField; }

    // Synchronised, in this order.

    Synced<std::string> id{this};
    Synced<EPlayerType> playerType{this, EPlayerType::Observer};
    Synced<FieldType> fieldType{this, FieldType::SOUTH};

    // Commands, in the order of registration.

    SERVER_COMMAND(CmdRTTChkS2C, int32_t cnt, int32_t m, int32_t s, int32_t ms);
    SERVER_COMMAND(CmdClientReady);
    SERVER_COMMAND(CmdReconnect);
    SERVER_COMMAND(CmdStandbyEnd);
    SERVER_COMMAND(CmdSendEndSign, bool isEnd);
    SERVER_COMMAND(CmdLockCharacter, uint32_t characterId, bool isLock);
    SERVER_COMMAND(CmdAllocateCharacter, EPositionState posState, const std::string& unitKey, Vec3 position,
                   Quat rotation, int32_t handIdx);
    SERVER_COMMAND(CmdAllocateSpell, const std::string& spellKey, ESpellStonePosition pos, int32_t handIdx);
    SERVER_COMMAND(CmdAllocatedCharacterRelocate, uint32_t characterNetIdValue, const SyncPos& position);
    SERVER_COMMAND(CmdShowEmoticon, const std::string& emoticonId);
    SERVER_COMMAND(CmdUseSpell, const std::string& spellKey, ESpellStonePosition stonePos, Vec3 target);
    SERVER_COMMAND(CmdResetHandCards);
    SERVER_COMMAND(CmdSurrender);

    // Client calls. The hand goes to the owner's connection alone, so that the opponent never sees it.

    CLIENT_CALL(RpcRTTChkC2S, int32_t cnt);
    CLIENT_CALL(RpcCanLockCharacter, FieldType type);
    OWNER_CALL(RpcSetAllHandCard, const std::vector<HandCardData>& datas);
    OWNER_CALL(RpcSetHandCard, int32_t handIdx, const HandCardData& handCardData);
    CLIENT_CALL(RpcResetHandCardFailure);
    CLIENT_CALL(RpcSetPlayerField, FieldType type);
    CLIENT_CALL(RpcAllocateEnd);
    CLIENT_CALL(RpcGameEnd, EGameResult result, EMatchType matchType);
    CLIENT_CALL(RpcShowEmoticon, FieldType owner, const std::string& emoticonId);
    CLIENT_CALL(RpcReconnectEnd);
    /// What the server's timer of the running standby, of `time` seconds, has left, for a client that joins it.
    OWNER_CALL(RpcStandbyTimeLeft, float time, float left);
    /// North's share of the damage dealt to the boss that has fallen in the running monster phase, for a client that
    /// joins it: the boss's totals went with it.
    OWNER_CALL(RpcFallenBossShare, float northShare);

protected:
    /// Binds the object to its side on the server and registers it with the match root; on the owner's client asks
    /// for the side's state.
    void OnStart() override;

    /// Pings on the server.
    void OnFrame() override;

    void OnDestroy() override;

    /// The client's end of the match, up to the result scene.
    Routine GameEndSequence(EGameResult result, EMatchType matchType);

private:
    int cnt = 0;
    double rttTotal = 0;  ///< Milliseconds.
    int measuredCount = 0;
    DateTime preUtcTime;
    float timer = 0;
    std::string playerSessionId;
    bool isClientReady = false;
    Ref<PlayerField> myField;

    /// The ping whose reply the server waits for, -1 when none: a ping is answered once.
    int awaitedPing = -1;

    /// The server's copy of the client's emoticon window, on the game's clock as the client's is.
    float emoticonWindowSeconds = 0;
    int emoticonsInWindow = 0;
    double emoticonWindowCheckedAt = 0;

    /// The connection whose reconnect was answered: a client that joins again asks once for the match's state.
    static constexpr int kNoConnection = -1;
    std::optional<int> reconnectAnsweredFor;

    /// Server: whether the emoticon window of the side's client would have let this one go out; counts it if so.
    bool TakeEmoticonFromWindow();

    /// Locks are accepted from the standby's begin to its after, as the match root's turn-changed events tell, also
    /// for an object that started within that window (a reconnect).
    static bool IsLockWindowOpen();

    /// The local hand's view; none without the match interface.
    static Ref<InGameUI_CardDeck> HandView();
    void BindTo(PlayerInfo& side);
};

}  // namespace duelgate
