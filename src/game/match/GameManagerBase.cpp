/*
 * Takes a match from setup through play to teardown. WaitForPlayerReady polls both sides and
 * leaves its verdict in isBreakRoom, which ReadyProcess reads, so the wait has to finish before
 * Ready is called. Ready then sets up the sides and the turn driver, lets the subclass add its own
 * parts, and starts the routine that deals the hands and calls StartGame. From there the driver
 * runs the phases while GameUpdate ticks on the server until GameEnd sets isGameEnd. The income
 * methods work on the PlayerInfo of each side, and the On... methods pass match events on to
 * whoever subscribed.
 */
#include "game/match/GameManagerBase.h"

#include <algorithm>

#include "game/assets/AssetBundlesManager.h"
#include "game/assets/LoadSceneManager.h"
#include "game/assets/ObjectPool.h"
#include "game/battle/skills/SpellCaster.h"
#include "game/battle/units/Character.h"
#include "game/battle/units/IngameMapGroup.h"
#include "game/battle/units/Nexus.h"
#include "game/core/GlobalGameData.h"
#include "game/fx/SoundManager.h"
#include "game/match/AllocateHelper.h"
#include "game/match/GameTurnBase.h"
#include "game/match/NormalGameTurn.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/ai/AIPlayerDeck.h"
#include "game/match/ai/IngameAISimulator.h"
#include "game/match/ai/IngameNetworkLayer_PersonalMatch_AI.h"
#include "game/match/ai/NormalGameTurn_AI.h"
#include "game/match/devmodes/IngameNetworkLayer_PersonalMatch_CreateAIData.h"
#include "game/match/devmodes/NormalGameTurn_AITest.h"
#include "game/match/devmodes/NormalGameTurn_CreateAIData.h"
#include "game/match/net/GameNetMessages.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/LoadingUI.h"
#include "platform/log/Log.h"
#include "platform/loop/PerRun.h"
#include "platform/object/Fields.h"
#include "platform/replication/Replication.h"
#include "platform/time/Clock.h"

namespace duelgate {

namespace {

// Counted in summed frame deltas by WaitForPlayerReady, not against a wall clock.
constexpr float kReadyWaitLimitSeconds = 30;
constexpr float kBreakRoomStopDelaySeconds = 10;
constexpr float kFirstHandToStartSeconds = 2;

// One generator serves every caller of MatchRandom, so adding, dropping or reordering a draw
// changes the results of all later draws in a seeded match.
PerRun<Random> matchRandom;

/// The battle map's side states, or the cached two where there is no map.
std::vector<Ref<PlayerInfo>> SideStatesOf(const GameManagerBase& root) {
    if (const IngameMapGroup* map = root.ingameMapGroup.Get()) return map->PlayerInfos();
    return PlayerInfo::GetPlayerInfos();
}

// The cast drops the fraction, so a ratio of 3.9 gives 3 turns. Server and client both take their
// turn count from here, which keeps their forecasts the same length.
int RefundTurns(const GameSetting& setting) {
    return static_cast<int>(setting.IncomeCostRatio);
}

}  // namespace

void GameManagerBase::Describe(Fields& fields) {
    fields.Optional("allcateHelper", allcateHelper);
    fields.Optional("spellCaster", spellCaster);
    fields.Optional("ingameMapGroup", ingameMapGroup);
}

// Only the root that holds the singleton publishes its settings; a second root must not replace
// the current ones.
void GameManagerBase::OnWake() {
    BaseComponentSingleton::OnWake();
    if (IsInstance()) ingameSetting.MakeCurrent();
}

Random& GameManagerBase::MatchRandom() {
    return *matchRandom;
}

float GameManagerBase::FastForwardSpeed() const {
    return IsAppliedFastForward ? ingameSetting.FastForwardSpeed : 1.0f;
}

// Returns the first bound player of the side, or an empty Ref. Entries whose object is gone are
// passed over, so the list may hold dead references.
Ref<Player> GameManagerBase::GetPlayer(FieldType fieldType) const {
    for (const Ref<Player> player : players) {
        const Player* each = player.Get();
        if (each && each->IsBound() && each->fieldType == fieldType) return player;
    }
    return {};
}

bool GameManagerBase::TryGetPlayer(FieldType fieldType, Ref<Player>& player) const {
    player = GetPlayer(fieldType);
    return static_cast<bool>(player);
}

// The developer kinds do not count, although their names also begin with PERSONAL; a friend match
// counts only on request.
bool GameManagerBase::IsPersonalMatch(bool includeFriendShip) const {
    const EMatchType type = MatchType();
    return type == EMatchType::PERSONAL || type == EMatchType::PERSONAL_AI ||
           (includeFriendShip && type == EMatchType::FRIENDSHIP);
}

// Keeps each player in the list once. UnregistPlayer erases a single entry, so a duplicate would
// outlive its player's removal.
void GameManagerBase::RegistPlayer(Ref<Player> player) {
    if (std::ranges::find(players, player) != players.end()) {
        Log::Warning("{0} : {1}, Player(ID:{2}, NetId({3})) is already registed.", "GameManagerBase", "RegistPlayer",
                     player.Get() ? player.Get()->id.Get() : std::string(), player.Get() ? player.Get()->NetId() : 0);
        return;
    }
    players.push_back(player);
}

// Matches by object address, since the caller passes the player itself and not a Ref.
void GameManagerBase::UnregistPlayer(const Player& player) {
    const auto found = std::ranges::find_if(players, [&](const Ref<Player>& each) { return each.Get() == &player; });
    if (found == players.end()) {
        Log::Warning("{0} : {1}, Player(ID:{2}, NetId({3})) is not registed.", "GameManagerBase", "UnregistPlayer",
                     player.id.Get(), player.NetId());
        return;
    }
    players.erase(found);
}

// Match start

void GameManagerBase::Ready() {
    // The order matters: Initialize is virtual and in InGameManager also makes the turn driver
    // that StartGame needs, and OnGameReady attaches the computer opponent before the routine
    // deals any hand.
    Initialize();
    OnGameReady();
    StartRoutine(ReadyProcess());
}

// Gives each side its starting cost, income and unit limit, then sets the health of its nexus. A
// side without a nexus logs an error and keeps the values already set, while the other side is
// still handled.
void GameManagerBase::Initialize() {
    for (const Ref<PlayerInfo> info : SideStatesOf(*this)) {
        if (!info) continue;
        // Cost and income are held at ten times the setting, so a StartCost of 5 is stored as 50.
        // Both lines must keep the same factor.
        info->SetHaveCost(ingameSetting.StartCost * 10);
        info->income = ingameSetting.IncreaseCost * 10;
        info->ServerChangeMaxAllocateUnitCount(ingameSetting.MaxAllocateUnitCount);
        // The side state and its nexus both report to GameEnd. The base version only sets a flag,
        // so a second report changes nothing; an override has to expect one as well.
        info->onGameEnd.Add(this, &GameManagerBase::GameEnd);

        Nexus* nexus = nullptr;
        if (const IngameMapGroup* map = ingameMapGroup.Get()) {
            for (const Ref<Nexus> each : map->Portals()) {
                if (each.Get() && each.Get()->ownerField == info->fieldType) {
                    nexus = each.Get();
                    break;
                }
            }
        }
        if (!nexus) {
            Log::Error("GameManagerBase : Portal({0}) not found.", NameOf(info->fieldType.Get()));
            continue;
        }
        // A side without player data is treated as having rank score 0.
        const int rankScore = info->playerData ? info->playerData->currentSeasonRankScore : 0;
        nexus->SetStartNexusHp(GlobalGameData::Ingame::GetPortalHpByRankScore(ingameSetting, rankScore));
        nexus->onGameEnd.Add(this, &GameManagerBase::GameEnd);
    }
    ingameRecordData.matchType = MatchType();
}

// Ends in one of two ways: a broken room tells the clients and stops the server, otherwise the
// hands are dealt and the game starts.
Routine GameManagerBase::ReadyProcess() {
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    if (isBreakRoom) {
        Log::Info("ReadyProcess :: BreakRoom !!");
        for (const Ref<PlayerInfo> info : {north, south}) {
            // A side may have no connection, in which case there is nobody to notify.
            if (info && info->playerNetConn) info->playerNetConn->Send(GameNetMsgType::S2C_BreakRoom, DummyMessage());
        }
        // Stopping the server ends the connections, so the delay leaves the clients time to
        // receive the message first.
        co_await Seconds(kBreakRoomStopDelaySeconds);
        if (const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance()) network->StopNetServer();
        co_return;
    }
    Log::Info("Server :: ReadyProcess, All Players Init Hand Card !! ({0})", Clock::UtcNow().ToText());
    for (const Ref<PlayerInfo> info : {north, south}) {
        if (info && info->Deck()) info->Deck()->InitHandCard();
    }
    // Leaves a pause between the first deal and the first phase of the turn driver.
    co_await Seconds(kFirstHandToStartSeconds);
    StartGame();
}

// Checks once per frame and finishes either way; the caller learns of a timeout only through
// isBreakRoom. The side states are fetched again on each pass because they may not exist yet when
// the wait begins.
Routine GameManagerBase::WaitForPlayerReady() {
    float timer = 0;
    while (true) {
        const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
        const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
        if (north && south && north->isClientReady() && south->isClientReady()) {
            Log::Info("{0} : WaitForPlayerReady, All PlayerInfos Ready !!", "GameManagerBase");
            co_return;
        }
        timer += Clock::Delta();
        if (timer >= kReadyWaitLimitSeconds) {
            Log::Info("{0} : WaitForPlayerReady, Break room !!", "GameManagerBase");
            isBreakRoom = true;
            co_return;
        }
        co_await NextFrame();
    }
}

void GameManagerBase::StartGame() {
    Log::Info("StartGame");
    const Ref<GameTurnBase> driver = GameTurnBase::Instance();
    if (!driver) {
        // A refused match type made no driver: there are no phases to run.
        Log::Error("GameManagerBase : StartGame, there is no turn driver.");
        return;
    }
    driver->StartGameTurn();
    // The driver is started in either case, but the per-frame update belongs to the server.
    if (Replication::IsServerActive()) {
        StartRoutine(GameUpdate());
    } else {
        Log::Info("GameManagerBase({0}) UpdateCycle not called.", Replication::IsServerActive());
    }
}

// The flag is tested before each pass, so once GameEnd has run no further OnGameUpdate follows
// from this loop.
Routine GameManagerBase::GameUpdate() {
    while (!isGameEnd) {
        OnGameUpdate();
        co_await NextFrame();
    }
}

void GameManagerBase::OnGameUpdate() {
    // The last step may go below zero: 0.01 left minus a delta of 0.016 gives -0.006.
    // IsServerSpawnWaitSubChars tests for more than zero, so that counts as over.
    if (serverSpawnWaitSubCharTime > 0) serverSpawnWaitSubCharTime -= Clock::Delta();
}

// Income by turn

void GameManagerBase::ServerApplyConfirmedIncomeByTurn(int nowTurn) {
    if (!Replication::IsServerActive()) return;
    const int nextTurn = nowTurn + 1;
    for (const Ref<Character>& character : Character::GetAllAllocatedCharacters()) {
        if (!character || character->isLocked || character->IsBuilding || character->FreeLockCount() > 0) continue;
        if (const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(character->ownerFieldType)) {
            info->AddServerIncomeByTurn(nextTurn, character->GetCost());
        }
    }
    // Syncing waits until all characters are added, so each side sends complete totals once
    // instead of a partial sum per character.
    for (const FieldType side : {FieldType::NORTH, FieldType::SOUTH}) {
        if (const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(side)) {
            info->SyncIncomeByTurn(nextTurn, RefundTurns(ingameSetting));
        }
    }
}

// Gathers the costs of one side's unkept characters and leaves the arithmetic to
// RebuildClientIncomeByTurn, which needs no live characters. Nothing happens when the side has no
// state.
void GameManagerBase::ClientCalculateIncomeByTurn(int nowTurn, FieldType ownerField) {
    const Ref<PlayerInfo> info = PlayerInfo::GetPlayerInfo(ownerField);
    if (!info) return;
    std::vector<int> unkeptCosts;
    for (const Ref<Character>& character : Character::GetAllocatedCharacters(ownerField)) {
        if (!character || character->isLocked || character->IsBuilding || character->IsSpellStone ||
            character->FreeLockCount() > 0) {
            continue;
        }
        unkeptCosts.push_back(character->GetCost());
    }
    RebuildClientIncomeByTurn(*info, nowTurn, RefundTurns(ingameSetting), unkeptCosts);
}

void GameManagerBase::RebuildClientIncomeByTurn(PlayerInfo& side, int nowTurn, int refundTurns,
                                                const std::vector<int>& unkeptCosts) {
    // The refunds from the next turn reach one turn past the copied ones, so that turn is reset too; else it grows at
    // every recomputation.
    side.CopyServerToClientIncomeByTurn(nowTurn, refundTurns + 1);
    for (const int cost : unkeptCosts) side.AddClientIncomeByTurn(nowTurn + 1, cost);
}

// Leaving

void GameManagerBase::ReturnGameLobby() {
    StartRoutine(ReturnGameLobbyProc());
}

Routine GameManagerBase::ReturnGameLobbyProc() {
    if (const Ref<LoadingUI> loading = ForwardCanvasHelper::GetLoadingUI()) loading->Open();
    // Gives the loading screen a frame to appear before the teardown and the scene change.
    co_await NextFrame();
    Release();
    LoadSceneManager::LoadLobbyScene();
    if (const Ref<AssetBundlesManager> bundles = AssetBundlesManager::Instance()) {
        bundles->UnloadAssets(AssetBundlesManager::ETarget::Ingame);
    }
}

// The root goes last, after the states, units and pools of its match have been released.
void GameManagerBase::Release() {
    SoundManager::StopBgm(true);
    PlayerInfo::Release();
    Unit::Release();
    NetworkSpawner::ReleaseSpawner(true);
    ObjectPool::Initialize();
    GameTurnBase::ReleaseStatics();
    DestoryInst();
}

// Events

void GameManagerBase::OnChangedGameTurn(EStateType turnState, int turn, EStateTransitionType transitionType) {
    // Stored before the event is raised, so a handler that asks LastChangedGameTurn already sees
    // the new turn, and stored even when nobody listens.
    lastChangedGameTurn = TurnData{turnState, turn, transitionType};
    if (onChangedGameTurn) onChangedGameTurn.Raise(lastChangedGameTurn);
}

void GameManagerBase::OnSelectHandCard(const std::string& cardKey) {
    if (onSelectHandCard) onSelectHandCard.Raise(cardKey);
}

void GameManagerBase::OnUnselectHandCard(const std::string& cardKey) {
    if (onUnselectHandCard) onUnselectHandCard.Raise(cardKey);
}

void GameManagerBase::OnChangeLockCharacter(FieldType fieldType, const std::string& unitKey, bool isLocked) {
    if (onChangeLockCharacter) onChangeLockCharacter.Raise(fieldType, unitKey, isLocked);
}

void GameManagerBase::OnSetSpellStone(Ref<SpellStone> stone, bool isSet) {
    if (onSetSpellStone) onSetSpellStone.Raise(stone, isSet);
}

void GameManagerBase::OnSetSpellCaster(Ref<SpellCaster> caster, bool isSet) {
    if (onSetSpellCaster) onSetSpellCaster.Raise(caster, isSet);
}

void GameManagerBase::OnSpellUse(Vec3 position) {
    if (onSpellUse) onSpellUse.Raise(position);
}

void GameManagerBase::OnUnitDie(Ref<Unit> unit, Vec3 position) {
    if (onUnitDie) onUnitDie.Raise(unit, position);
}

void GameManagerBase::OnTouchResetHandCardButton() {
    if (onTouchResetHandCardButton) onTouchResetHandCardButton.Raise();
}

void GameManagerBase::OnShowEmoticon(FieldType fieldType, const std::string& emoticonId) {
    if (onShowEmoticon) onShowEmoticon.Raise(fieldType, emoticonId);
}

// InGameManager

void InGameManager::Initialize() {
    // The base setup comes first, so the sides have their costs and nexus health before a turn
    // driver exists.
    GameManagerBase::Initialize();
    CreateGameTurnOf(MatchType());
}

void InGameManager::CreateGameTurnOf(EMatchType matchType) {
    switch (matchType) {
        case EMatchType::PERSONAL:
        case EMatchType::FRIENDSHIP:
        case EMatchType::TUTORIAL:
            Log::Info("Create NormalGameTurn !!");
            GameTurnBase::CreateGameTurn<NormalGameTurn>();
            break;
        case EMatchType::PERSONAL_AI:
            Log::Info("Create NormalGameTurn_AI !!");
            GameTurnBase::CreateGameTurn<NormalGameTurn_AI>();
            break;
        case EMatchType::PERSONAL_AITEST:
            Log::Info("Create NormalGameTurn_AITest !!");
            GameTurnBase::CreateGameTurn<NormalGameTurn_AITest>();
            break;
        case EMatchType::PERSONAL_CREATA_AIDATA:
            Log::Info("Create NormalGameTurn_CreateAIData !!");
            GameTurnBase::CreateGameTurn<NormalGameTurn_CreateAIData>();
            break;
        // These kinds are known but have no driver, so the error gives their name; the default
        // branch reports a value outside the list by its number. In both cases StartGame later
        // finds no driver and stops.
        case EMatchType::NONE:
        case EMatchType::ADVENTURE:
        case EMatchType::PERSONAL_MOTIONTEST: Log::Error("MatchType({0}) is not supported.", NameOf(matchType)); break;
        default: Log::Error("MatchType({0}) is not implemented.", static_cast<int>(matchType));
    }
}

REGISTER_COMPONENT(InGameManager);

// Callers must expect null, which is the answer for friend, tutorial and developer matches and
// when there is no root. The cast also covers a root that reports the right type without being an
// InGameManager.
NormalGameAIDataRecorder* InGameManager::RecordingAiData() {
    const Ref<GameManagerBase> root = Instance();
    if (!root || !root->IncludedManagerType(EGameManagerType::InGameManager) || !root->IsPersonalMatch(false)) {
        return nullptr;
    }
    auto* normal = dynamic_cast<InGameManager*>(root.Get());
    return normal ? &normal->AiDataRecorder() : nullptr;
}

// Sets up the computer opponent on the south side for the two match kinds that bring recorded
// data, and returns early for the rest. The network layer must be of the matching kind, since the
// data is read from it.
void InGameManager::OnGameReady() {
    GameManagerBase::OnGameReady();
    std::shared_ptr<NormalGameAIDataRecorder::PlayerData> recorded;
    if (matchType == EMatchType::PERSONAL_AI) {
        IngameNetworkLayer_PersonalMatch_AI* layer = nullptr;
        if (!GameNetworkManagerBase::TryGetNetworkLayer(layer) || layer->matchType() != EMatchType::PERSONAL_AI) {
            return;
        }
        recorded = layer->serverAIData;
    } else if (matchType == EMatchType::PERSONAL_CREATA_AIDATA) {
        IngameNetworkLayer_PersonalMatch_CreateAIData* layer = nullptr;
        if (!GameNetworkManagerBase::TryGetNetworkLayer(layer) ||
            layer->matchType() != EMatchType::PERSONAL_CREATA_AIDATA) {
            return;
        }
        recorded = layer->serverAIData;
    } else {
        return;
    }
    std::shared_ptr<AIPlayerDeck> deck;
    DeckBase::TryGetDeck(FieldType::SOUTH, deck);
    // TryGetDeck returns true even when the side's deck is of another kind, so the pointer is
    // tested and not the result.
    if (!deck) {
        Log::Error("{0} : {1}, AIPlayerDeck is not found.", "InGameManager", "OnGameReady");
        return;
    }
    const Ref<IngameAISimulator> simulator = Object::Create("AISimulator")->AddComponent<IngameAISimulator>();
    // The draw comes from the match generator, so a seeded match makes the same choice again.
    simulator->Initialize(FieldType::SOUTH, recorded, deck, MatchRandom().Int(0, 100) > 40);
}

}  // namespace duelgate
