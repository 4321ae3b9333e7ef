/*
 * Turns what replication does into text that a test can compare. Hooks, remote calls and message
 * handlers append to one list of notes shared by the whole process, so server and client lines
 * stand in the order they ran. SampleManager answers the connection's events, while Snapshot shows
 * the resulting state instead of the events. Building a second SampleWorld clears the notes of the
 * first.
 */
#include "support/SampleWorld.h"

#include "platform/object/Fields.h"
#include "platform/replication/NetObject.h"
#include "platform/scene/Template.h"
#include "support/RawPeer.h"

namespace duelgate::test {
namespace {

std::vector<std::string> notes;

void Note(std::string_view pattern, const auto&... values) {
    notes.push_back(Format(pattern, values...));
}

}  // namespace

REGISTER_COMPONENT(SampleUnit);
REGISTER_COMPONENT(SampleMover);
REGISTER_COMPONENT(SampleStormSkill);
REGISTER_COMPONENT(SamplePlayer);
REGISTER_COMPONENT(SampleManager);

void SampleUnit::Describe(Fields& fields) {
    fields.Optional("title", title);
}

void SampleUnit::OnClientSpawn() {
    Note("{0} spawned with hp {1} among {2}", title, hp, Replication::SpawnedObjects().size());
}

void SampleUnit::ChangeHp(int newHp) {
    // Noted first, because the assignment overwrites the old value: a change from 100 to 80 reads
    // "hp 100 to 80".
    Note("hp {0} to {1}", hp, newHp);
    hp = newHp;
}

void SampleUnit::RpcDeal(const std::vector<SampleCard>& cards) {
    // The hp in each line shows which value this end had when the call ran, and so whether a
    // change of hp came before or after the cards.
    for (const SampleCard& card : cards) Note("dealt {0} {1} {2} at hp {3}", card.key, card.side, card.level, hp);
}

void SampleMover::ChangePlace(const Vec3& newPlace) {
    Note("moved to {0}", newPlace.x);
}

void SampleSkill::RpcCast() {
    Note("cast at level {0}", level);
}

void SamplePlayer::CmdScore(int points, const std::string& reason) {
    score = points;
    CallRpcThank(reason);
}

void SamplePlayer::RpcThank(const std::string& reason) {
    Note("thanked for {0} with {1}", reason, score);
}

void SampleManager::OnWake() {
    // SampleMover sends on channel 1, so the order of these two calls decides how reliably its
    // values travel.
    AddChannel(ChannelKind::ReliableSequenced);
    AddChannel(ChannelKind::UnreliableSequenced);
    HandleOnServer<SampleCard>(SampleMessage::Echo, [](Ref<NetConnection> sender, const SampleCard& card) {
        sender->Send(SampleMessage::Echo, card);
    });
    HandleOnServer<bool>(SampleMessage::Farewell, [this](Ref<NetConnection>, bool) { Stop(); });
    HandleOnClient<SampleCard>(SampleMessage::Echo, [](const SampleCard& card) { Note("echo {0}", card.key); });
    HandleOnClient<bool>(SampleMessage::Farewell, [this](bool) { Stop(); });
}

void SampleManager::OnPeerAsksForPlayer(Ref<NetConnection> connection) {
    // The exchange empties keptPlayer, so one client alone takes it over and the next gets the
    // base class's treatment.
    if (keptPlayer) return SetPlayerObject(connection, std::exchange(keptPlayer, {}));
    ReplicationManager::OnPeerAsksForPlayer(connection);
}

void SampleManager::OnPeerDisconnected(Ref<NetConnection> connection) {
    if (keepsPlayers) {
        // Only one player is held: a second drop replaces the first, and a connection without a
        // player leaves keptPlayer empty. The object is detached before the base handler runs, so
        // that handler no longer finds it on the connection. The note comes last and counts the
        // players left after it.
        keptPlayer = connection->PlayerObject();
        SetPlayerObject(connection, {});
    }
    ReplicationManager::OnPeerDisconnected(connection);
    Note("connection {0} left {1} players", connection->Id(), PlayerCount());
}

void SampleManager::OnConnected() {
    BecomeReady();
    AskForPlayer();
}

void SampleManager::OnDisconnected() {
    Note("disconnected");
}

SampleWorld::SampleWorld() {
    // The list outlives each world, so lines of an earlier test would otherwise show up in this
    // one.
    notes.clear();
    stage.AddAsset("Template", "Player", "components: {NetObject: {}, SamplePlayer: {}}");
    stage.AddAsset("Template", "Walker", R"(
components: {NetObject: {}, SampleUnit: {title: walker}, SampleMover: {}, SampleStormSkill: {}, SampleStormSkill#2: {}}
)");
    manager = stage
                  .Build(R"(
Field:
  components: {SampleManager: {timeoutSeconds: 60}}
  children:
    Tower: {components: {NetObject: {}, SampleUnit: {title: north}}}
    Tower#2: {components: {NetObject: {}, SampleUnit: {title: south}}}
)")
                  ->FindComponent<SampleManager>();
    manager->SetPlayerTemplate(Assets::Find<Template>("Player")->Root());
    walkerTemplate = Assets::Find<Template>("Walker")->Root();
    Replication::RegisterTemplate(walkerTemplate);
}

std::vector<std::string> SampleWorld::TakeNotes() {
    return std::exchange(notes, {});
}

// Each object gives its id, its name and, as hex, its position followed by the synced values of
// its components. Two worlds can thus be compared as strings, and a differing byte points to the
// object it belongs to.
std::string SampleWorld::Snapshot() {
    std::string line;
    for (const Ref<Object> object : Replication::SpawnedObjects()) {
        WireWriter values;
        values.Write(object->Position());
        for (const Ref<Replicated> part : object->FindComponents<Replicated>()) {
            part->GetSyncedState().WriteInitial(values);
        }
        line +=
            Format("{0} {1}: {2}; ", object->FindComponent<NetObject>()->NetId(), object->Name(), Hex(values.Bytes()));
    }
    return line;
}

Ref<SampleUnit> SampleWorld::SpawnWalker(Vec3 position) const {
    const Ref<Object> walker = MakeCopy(walkerTemplate, position, kNoRotation);
    Replication::Spawn(walker);
    return walker->FindComponent<SampleUnit>();
}

}  // namespace duelgate::test
