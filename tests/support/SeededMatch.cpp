#include "SeededMatch.h"

#include "game/assets/ResourceManager.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/battle/units/PlayerField.h"
#include "game/core/CardData.h"
#include "game/core/GlobalGameData.h"
#include "game/core/StorageMaster.h"
#include "game/match/GameTurnBase.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/HandshakeSeats.h"
#include "game/match/net/IngameNetworkLayer_PersonalMatch.h"
#include "game/match/net/NetworkSpawner.h"
#include "platform/assets/Assets.h"
#include "platform/replication/Replication.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Template.h"
#include "platform/text/Format.h"

namespace duelgate::test {
namespace {

constexpr FieldType kSides[] = {FieldType::NORTH, FieldType::SOUTH};

/// The default rule set of the tables.
std::shared_ptr<GameSettingData> DefaultRules() {
    auto rules = std::make_shared<GameSettingData>();
    rules->SettingName = "default";
    rules->AllocateTimeLength = 30;
    rules->MaxAllocateCount = 8;
    rules->StartCost = 6;
    rules->IncreaseCost = 4;
    rules->NexusHp = 15;
    rules->Round = 15;
    rules->MonsterStatCoefficient = 1.5f;
    rules->LoseCharacterCostRatio = 5;
    rules->KillMonsterCostRatio = 2;
    rules->LoseMonsterCostRatio = 25;
    rules->KillCharacterCostRatio = 2;
    rules->etcData = "1_0.5&2_1&4_2/2_-0.3&4_-0.8/1_3&2_5&3_7&4_9&5_11";
    return rules;
}

/// The placeable cards of the tables: characters, buildings and spells with a card record that a player can hold; a
/// unit that only a skill summons is not one.
std::vector<std::string> CardKeys() {
    const StorageMaster& storage = StorageMaster::Instance();
    std::vector<std::string> keys;
    for (const std::string& key : storage.characterStorage.GetKeyList()) {
        const ECardType type = GlobalGameData::GetCardType(key);
        const std::shared_ptr<CardData> card = StorageMaster::TryGetCardData(key);
        if (!card || !card->isObtainable || key == "C3001") continue;
        const bool isPlaceable = type == ECardType::Character || type == ECardType::BuildingCharacter;
        if (isPlaceable && StorageMaster::TryGetCharacterData(key, 1)) keys.push_back(key);
    }
    for (const std::string& key : storage.spellStorage.GetKeyList()) {
        if (StorageMaster::TryGetCardData(key) && StorageMaster::TryGetSpellData(key, 1)) keys.push_back(key);
    }
    return keys;
}

/// Both sides are set from the tables and ready as soon as their player objects are: there is no backend and no
/// connection to wait for.
class InProcessSeats final : public HandshakeSeats {
public:
    explicit InProcessSeats(const SeededMatch& match) : match(match) {}

    std::string Id(int side) const override {
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(kSides[side]);
        return info ? info->id.Get() : std::string();
    }
    Ref<NetConnection> Connection(int /*side*/) const override { return nullptr; }
    void Seat(int /*side*/, const std::string& /*userId*/, Ref<NetConnection> /*connection*/) override {}
    bool IsDataSet(int side) const override {
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(kSides[side]);
        return info && info->IsDataSet();
    }
    bool IsClientReady(int side) const override {
        const Player* player = match.players[side].Get();
        return player && player->IsBound() && player->IsClientReady();
    }
    void SetPlayerData(const std::string& /*playerData*/) override {}
    bool AcceptPlayerSession(Ref<NetConnection> /*connection*/, const ConnectMessage& /*message*/) override {
        return false;
    }
    bool TryGetAllPlayerSessions(int /*limit*/, std::vector<FleetPlayerSession>& /*sessions*/) override {
        return false;
    }
    void RequestPlayerData(const std::string& /*userId*/) override {}
    void RemoveMatchingInfo(const std::string& /*userId*/) override {}
    void StartMatch() override {
        if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->Ready();
    }

private:
    const SeededMatch& match;
};

}  // namespace

std::vector<DeckData> SeededMatch::DeckOf(Random& random, std::vector<std::string> keys) {
    if (keys.empty()) keys = CardKeys();
    random.Shuffle(keys);
    std::vector<DeckData> deck;
    int cards = 0;
    const int size = random.Int(20, 31);
    // Keys that all fit keep a copy each for those still to come.
    const bool holdsAll = std::ssize(keys) <= size;
    for (const std::string& key : keys) {
        if (cards >= size) break;
        const int later = holdsAll ? static_cast<int>(std::ssize(keys) - std::ssize(deck)) - 1 : 0;
        int level = random.Int(1, 6);
        const bool isSpell = GlobalGameData::IsSpellCard(key);
        while (level > 1 && !(isSpell ? static_cast<bool>(StorageMaster::TryGetSpellData(key, level))
                                      : static_cast<bool>(StorageMaster::TryGetCharacterData(key, level)))) {
            --level;
        }
        const int count = std::max(1, std::min(random.Int(1, 5), size - cards - later));
        deck.push_back({key, count, level});
        cards += count;
    }
    return deck;
}

SeededMatch::SeededMatch(uint64_t seed, std::vector<std::string> cards) {
    Random random(seed);
    policies.reserve(2);
    GameManagerBase::MatchRandom().Seed(seed);

    // The match server loads the match's bundles before its scene.
    stage.Finish(ResourceManager::Instance().LoadIngameResourcesAsync(stage.host));
    // The match scene brings the match network manager, which the fleet role starts as a server for a session.
    Scenes::Load("InGameIntro");
    stage.Frame();
    root = Scenes::FindActive<InGameManager>();
    stage.AddAsset("Template", "SeededPlayer", "components: {NetObject: {}, Player: {}}");
    manager = GameNetworkManagerBase::Instance();
    manager->SetPlayerTemplate(Assets::Find<Template>("SeededPlayer")->Root());
    manager->StartNetServer("127.0.0.1", ReplicationManager::kNoPort, EMatchType::PERSONAL, false, "");
    manager->NetworkLayer->SetSeats(std::make_unique<InProcessSeats>(*this));
    stage.Frame();

    // As the server does on the first client's request for the game data.
    NetworkSpawner::RegistTableTemplates();

    root->IngameSetting().Initialize(DefaultRules());
    root->IngameSetting().MakeCurrent();
    for (size_t i = 0; i < std::size(kSides); ++i) {
        const FieldType side = kSides[i];
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
        const std::string id = side == FieldType::NORTH ? "north" : "south";
        info->id = id;
        decks[i] = DeckOf(random, cards);
        info->SetInGamePlayerData(EIngameDeckType::Player, IngameUserInfoData(id, id, "C0001", 0, 0, 0), decks[i], {});
        info->isConnected = true;

        // The side's player object, seated as the fleet role seats a player's connection.
        const Ref<Object> object = MakeCopy(Assets::Find<Template>("SeededPlayer")->Root());
        Replication::Spawn(object);
        stage.Frame();
        const Ref<Player> player = object->FindComponent<Player>();
        player->id = id;
        player->playerType = EPlayerType::Player;
        player->fieldType = side;
        if (const Ref<PlayerField> field = info->Field()) field->owner = player;
        players[i] = player;
        policies.emplace_back(player, seed * 2 + i);
        // What its client sends once it has its player object.
        player->CmdClientReady();
    }
    // The handshake sees both sides set and ready, and starts the match.
    stage.Frame();
}

SeededMatch::~SeededMatch() {
    // The manager's own stop quits a match server's process; the replication's stop is enough here.
    manager->ReplicationManager::Stop();
    GameManagerBase::Release();
}

void SeededMatch::Step() {
    for (RandomPlay& policy : policies) policy.Frame();
    stage.Frame();
}

SeededMatch::Outcome SeededMatch::Play(double limitSeconds, const std::function<void()>& eachStep) {
    Outcome outcome;
    const auto resultOf = [](FieldType side) {
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
        const Ref<PlayerField> field = info ? info->Field() : nullptr;
        return field ? field->gameResult : EGameResult::NONE;
    };
    const auto ended = [&] {
        return GameTurnBase::CurrentState() == EStateType::EndGame && resultOf(FieldType::NORTH) != EGameResult::NONE &&
               resultOf(FieldType::SOUTH) != EGameResult::NONE;
    };
    double seconds = 0;
    while (!ended() && seconds < limitSeconds) {
        Step();
        if (eachStep) eachStep();
        seconds += Stage::kFrameSeconds;
    }
    outcome.ended = ended();
    outcome.turn = GameTurnBase::NowTurn();
    outcome.north = resultOf(FieldType::NORTH);
    outcome.south = resultOf(FieldType::SOUTH);
    outcome.seconds = seconds;
    for (const FieldType side : kSides) {
        const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side);
        outcome.surrendered |= info && info->IsSurrender();
    }
    if (root->ingameMapGroup) {
        if (const Ref<Nexus> nexus = root->ingameMapGroup->GetPortal(FieldType::NORTH))
            outcome.northHp = nexus->NowHp();
        if (const Ref<Nexus> nexus = root->ingameMapGroup->GetPortal(FieldType::SOUTH))
            outcome.southHp = nexus->NowHp();
    }
    return outcome;
}

}  // namespace duelgate::test
