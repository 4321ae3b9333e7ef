// A small networked world for the replication layer's tests, its helper program and its fuzz target.
#pragma once

#include <string>
#include <vector>

#include "platform/replication/Replicated.h"
#include "platform/replication/ReplicationManager.h"
#include "support/Stage.h"

namespace duelgate::test {

NAMED_ENUM(SampleSide, North = -1, South);
NAMED_ENUM(SampleMessage, Echo = 48, Farewell);

struct SampleCard {
    std::string key;
    SampleSide side = SampleSide::South;
    uint8_t level = 0;

    WIRE_FIELDS(key, side, level);
};

class SampleUnit : public Replicated {
public:
    void Describe(Fields& fields) override;
    float SendIntervalSeconds() const override { return 0.2f; }

    Synced<int> hp{this, 100, &SampleUnit::ChangeHp};
    Synced<std::string> title{this};

    CLIENT_CALL(RpcDeal, const std::vector<SampleCard>& cards);

protected:
    void OnClientSpawn() override;

private:
    void ChangeHp(int newHp);
};

class SampleMover : public Replicated {
public:
    int SendChannel() const override { return 1; }

    Synced<Vec3> place{this, &SampleMover::ChangePlace};
    Synced<int16_t> yaw{this};

private:
    void ChangePlace(const Vec3& newPlace);
};

class SampleSkill : public Replicated {
public:
    Synced<int> level{this};

    CLIENT_CALL(RpcCast);
};

class SampleTimedSkill : public SampleSkill {
public:
    Synced<float> coolTime{this};
};

class SampleStormSkill : public SampleTimedSkill {
public:
    Synced<float> cycle{this};
    Synced<float> count{this};
};

class SamplePlayer : public Replicated {
public:
    Synced<int> score{this};

    SERVER_COMMAND(CmdScore, int points, const std::string& reason);
    OWNER_CALL(RpcThank, const std::string& reason);
};

/// Its client becomes ready and asks for a player as soon as it is connected. Its server answers an echo, and stops at
/// a farewell.
class SampleManager : public ReplicationManager {
public:
    /// Whether the server keeps a dropped player's object for the next client that asks.
    bool keepsPlayers = false;

protected:
    void OnWake() override;
    void OnPeerAsksForPlayer(Ref<NetConnection> connection) override;
    void OnPeerDisconnected(Ref<NetConnection> connection) override;
    void OnConnected() override;
    void OnDisconnected() override;

private:
    Ref<Object> keptPlayer;
};

/// A scene with the manager and two units of one name, which get the ids 1 and 2, and the templates "Walker" (a unit, a
/// mover and two skills) and "Player".
class SampleWorld {
public:
    SampleWorld();

    /// What callbacks, hooks and calls have noted since the last call.
    static std::vector<std::string> TakeNotes();

    /// Every spawned object with all its values, on one line.
    static std::string Snapshot();

    Ref<SampleUnit> SpawnWalker(Vec3 position = {}) const;

    Stage stage;
    Ref<SampleManager> manager;
    Ref<Object> walkerTemplate;
};

}  // namespace duelgate::test
