/*
 * Runs the server side of a tutorial match from the first connect request to the start of play.
 * AcceptConnectProcess seats the player and gets the deck, either from the built-in first-match
 * list or by a request whose reply arrives later. OnServerStartAfter runs beside it and waits in
 * turn for the player's data, the opponent's data and the client's readiness. The seats are the
 * state the two share: one fills them, the other polls them. If a wait runs out, ServerBreakRoom
 * stops the host and returns to the lobby.
 */
#include "game/tutorial/IngameNetworkLayer_PersonalMatch_Tutorial.h"

#include <exception>

#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/core/UITextManager.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/DeckBase.h"
#include "game/match/GameManagerBase.h"
#include "game/match/IngameUserInfoData.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/MatchLimits.h"
#include "game/match/net/NetworkSpawner.h"
#include "game/net/NetworkManager.h"
#include "game/tutorial/ETutorialStep.h"
#include "game/tutorial/InGameManager_Tutorial.h"
#include "platform/log/Log.h"
#include "platform/scene/Template.h"
#include "platform/text/Json.h"
#include "platform/time/Clock.h"

namespace duelgate {
namespace {

constexpr int kNorth = 0;
constexpr std::string_view kOpponentId = "AiPlayer";
constexpr std::string_view kPlayerNicknameText = "00028";
constexpr std::string_view kOpponentNicknameText = "00029";

/// The host serves its own client over an in-process line, which always has this id; anything else came over the
/// network.
constexpr int kHostsOwnClientId = 0;

constexpr int kFirstMatchLevel = 11;
constexpr int kLaterMatchLevel = 1;

// Null when the running match uses another kind of layer or has none.
IngameNetworkLayer_PersonalMatch_Tutorial* RunningLayer() {
    IngameNetworkLayer_PersonalMatch_Tutorial* layer = nullptr;
    return GameNetworkManagerBase::TryGetNetworkLayer(layer) ? layer : nullptr;
}

// The server may answer with one of these bare words in place of an encrypted record, so a reply
// is tested here before it is decrypted. The match must be exact.
bool IsEndWord(const std::string& reply) {
    for (const std::string_view word :
         {"ERR_DB", "ERR_NO_RESPONSE", "ERR_INVALID_TOKEN", "ERR_MISMATCH_KEY", "ERR_NO_DECK"}) {
        if (reply == word) return true;
    }
    return false;
}

// Cards are queued in list order. If the side has no deck yet they are dropped without a word, so
// the player's data has to be set first.
void QueueCards(PlayerInfo& info, const std::vector<DeckInCardData>& cards) {
    std::shared_ptr<DeckBase> deck;
    if (!DeckBase::TryGetDeck(info.fieldType, deck) || !deck) return;
    for (const DeckInCardData& card : cards) deck->AddNextCard(card, false);
}

}  // namespace

// Built on the first call and kept from then on, so the reference returned stays valid.
const std::vector<DeckData>& IngameNetworkLayer_PersonalMatch_Tutorial::FirstMatchDeck() {
    static const std::vector<DeckData> deck = {
        {"C0015", 2, kFirstMatchLevel}, {"C0024", 2, kFirstMatchLevel}, {"C0020", 2, kFirstMatchLevel},
        {"C0011", 2, kFirstMatchLevel}, {"C0016", 2, kFirstMatchLevel}, {"S0001", 4, kFirstMatchLevel},
        {"C0013", 4, kFirstMatchLevel}, {"C0025", 4, kFirstMatchLevel},
    };
    return deck;
}

const std::vector<DeckInCardData>& IngameNetworkLayer_PersonalMatch_Tutorial::FirstMatchQueuedCards() {
    static const std::vector<DeckInCardData> cards = {
        {"S0001", kFirstMatchLevel}, {"C0013", kFirstMatchLevel}, {"C0003", kFirstMatchLevel},
        {"C0005", kFirstMatchLevel}, {"C0025", kFirstMatchLevel}, {"S1001", kFirstMatchLevel},
        {"C0025", kFirstMatchLevel}, {"S0001", kFirstMatchLevel},
    };
    return cards;
}

const std::vector<DeckInCardData>& IngameNetworkLayer_PersonalMatch_Tutorial::LaterMatchQueuedCards() {
    static const std::vector<DeckInCardData> cards = {
        {"C0003", kLaterMatchLevel}, {"C0005", kLaterMatchLevel}, {"C0016", kLaterMatchLevel},
        {"C2002", kLaterMatchLevel}, {"C0005", kLaterMatchLevel}, {"C0001", kLaterMatchLevel},
    };
    return cards;
}

Routine IngameNetworkLayer_PersonalMatch_Tutorial::OnServerStartBefore() {
    co_await IngameNetworkLayer_PersonalMatch::OnServerStartBefore();
}

bool IngameNetworkLayer_PersonalMatch_Tutorial::AcceptConnectProcess(Ref<NetConnection> connection,
                                                                     const ConnectMessage& message) {
    Log::Info("{0} : AcceptConnectProcess({1}, {2})", ClassName(), MatchLimits::Logged(message.id),
              message.connectType);
    // The tutorial's host plays for the device's own player: whoever else reaches its port gets no seat.
    if (!connection || connection->Id() != kHostsOwnClientId) {
        Log::Warning("{0} : a connect request from another device({1}) is refused.", ClassName(),
                     connection ? connection->Address() : std::string());
        return false;
    }
    // A new game goes on to be seated below. A client that restarted its app needs its session
    // accepted but gets no new seat or data, and one that stayed in the match scene is let back in
    // as it is.
    switch (message.connectType) {
        case EInGameStart::NewGame:
        case EInGameStart::Tutorial: break;
        case EInGameStart::Reconnect_NewStartApp: return Seats().AcceptPlayerSession(connection, message);
        case EInGameStart::Reconnect_InGameSceneStay: return true;
        default: return false;
    }
    // The session comes before the seat, so a refused one leaves the seat empty for a later
    // request.
    if (!Seats().AcceptPlayerSession(connection, message)) {
        Log::Info("{0} : AcceptPlayerSession({1}) is failure.", ClassName(), MatchLimits::Logged(message.id));
        return false;
    }
    const Ref<PlayerInfo> north = PlayerInfo::GetPlayerInfo(FieldType::NORTH);
    if (!north) {
        Log::Error("{0} : PlayerInfo({1}) not found.", ClassName(), NameOf(FieldType::NORTH));
        return true;
    }
    // A repeated request is accepted but changes nothing, so the deck is not set and the cards are
    // not queued a second time.
    if (!Seats().Id(kNorth).empty()) {
        Log::Warning("{0} : Already Set User PlayerInfo Id({1})", ClassName(), message.id);
        return true;
    }
    Log::Info("{0} : Set User PlayerInfo Id({1})", ClassName(), message.id);
    Seats().Seat(kNorth, message.id, connection);

    const UserInfo& user = UserInfo::Instance();
    // The first tutorial match needs no server, as its deck is built in. Any other step asks for
    // the player's own deck, and the second match step also gets the queued cards through its own
    // handler.
    if (user.tutorialFlag != static_cast<int>(ETutorialStep::Ingame1)) {
        const bool isLaterTutorial = user.tutorialFlag == static_cast<int>(ETutorialStep::Ingame2);
        const Ref<NetworkManager> hub = NetworkManager::Instance();
        if (const Ref<NodeJSRestfulManager> requester = hub ? hub->CommonRequester() : nullptr) {
            Json request = {{"ID", message.id}};
            requester->SecurePostRequest(
                "Ingame/GetInGamePlayerData_Single", request,
                [isLaterTutorial](const std::string& reply) {
                    // The reply can come after the match has ended, so the layer is looked up at
                    // that time and not captured. With no layer running the reply is dropped.
                    IngameNetworkLayer_PersonalMatch_Tutorial* layer = RunningLayer();
                    if (!layer) return;
                    if (isLaterTutorial) {
                        layer->GetInGamePlayerDataResult_Tutorial(reply);
                    } else {
                        layer->GetInGamePlayerDataResult(reply);
                    }
                },
                /*isCount=*/false);
        }
        // Accepted before the reply is in; OnServerStartAfter waits for the data that the reply
        // brings.
        return true;
    }
    // The id and main card come from the local user, the nickname from the text table, and the
    // three record numbers are zero.
    IngameUserInfoData profile(user.Id, UIText(kPlayerNicknameText), user.MainCardNo(), 0, 0, 0);
    north->SetInGamePlayerData(EIngameDeckType::Player, std::move(profile), FirstMatchDeck(), {});
    // Has to follow SetInGamePlayerData: the cards are queued on the side's deck.
    QueueCards(*north, FirstMatchQueuedCards());
    return true;
}

// Turns the server's reply into the player's data for a later tutorial match. Each step that fails
// returns early and leaves the player without data, and the timeout in OnServerStartAfter then
// ends the match.
void IngameNetworkLayer_PersonalMatch_Tutorial::GetInGamePlayerDataResult_Tutorial(const std::string& response) {
    if (IsEndWord(response)) {
        Log::Info("Ingame/GetInGamePlayerData_Single Response : {0}", response);
        return;
    }
    const std::string text = Crypto::Decrypt2(response);
    if (text.empty()) return;
    IngameUserInfoData profile;
    std::vector<DeckData> deck;
    std::vector<std::string> emoticons;
    // The whole record is read before a player is touched, so a missing or mistyped field cannot
    // leave one half set.
    try {
        const Json record = Json::Parse(text);
        const Json& data = record["PlayerData"];
        profile = IngameUserInfoData(data.Get<std::string>("ID"), UIText(kPlayerNicknameText),
                                     data.Get<std::string>("mainCardNo"), data.Get<int>("currentSeasonRankScore"),
                                     data.Get<int>("winningStreak"), data.Get<int>("losingStreak"));
        deck = record["PlayerDeck"].As<std::vector<DeckData>>();
        emoticons = record["PlayerEmoticonIDList"].As<std::vector<std::string>>();
    } catch (const std::exception& error) {
        Log::Error("{0}", error.what());
        return;
    }
    for (const Ref<PlayerInfo>& info : PlayerInfo::GetPlayerInfos()) {
        // The record goes to the side whose id it names, and the other side is passed over.
        if (!info || info->id.Get() != profile.ID) continue;
        info->SetInGamePlayerData(EIngameDeckType::Player, profile, deck, emoticons);
        QueueCards(*info, LaterMatchQueuedCards());
    }
}

// The test comes before the limit, so a condition already met returns without waiting a frame, and
// one met on the very last frame still counts. With a limit of 30 and frames of 0.5 seconds it
// gives up after 60 frames. The outcome is in one shared field, so waits must not overlap and the
// caller reads it right after.
Routine IngameNetworkLayer_PersonalMatch_Tutorial::WaitFor(std::function<bool()> test, float limit) {
    float waited = 0;
    while (!test()) {
        if (waited >= limit) {
            waitHeld = false;
            co_return;
        }
        waited += Clock::Delta();
        co_await NextFrame();
    }
    waitHeld = true;
}

// Three waits in a fixed order, each of which breaks the room and ends the routine if its time
// runs out. The status is moved on before a wait starts, so it names what is being waited for.
Routine IngameNetworkLayer_PersonalMatch_Tutorial::OnServerStartAfter() {
    processStatus = EProcessStatus::WaitForSetAllPlayerDatas;
    co_await WaitFor([this] { return Seats().IsDataSet(kNorth); }, kWaitForPlayerData);
    if (!waitHeld) {
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player set data.", ClassName());

    // The root builds the opponent's record as it wakes.
    co_await WaitFor(
        [] {
            const InGameManager_Tutorial* root = InGameManager_Tutorial::Current();
            return root && !root->aiPlayerData.datas.empty();
        },
        kWaitForAIData);
    if (!waitHeld) {
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, Received ai data.", ClassName());

    const Ref<PlayerInfo> south = PlayerInfo::GetPlayerInfo(FieldType::SOUTH);
    // The opponent is filled in once; data already there is kept and logged as an error.
    if (south && !south->playerData) {
        IngameUserInfoData profile(std::string(kOpponentId), UIText(kOpponentNicknameText), "", 0, 0, 0);
        south->id = std::string(kOpponentId);
        south->playerNetConn = nullptr;
        // The root can be used without a test here, because the wait above has just found it and
        // no frame has passed since.
        south->SetInGamePlayerData(EIngameDeckType::AIPlayer, std::move(profile),
                                   InGameManager_Tutorial::Current()->aiPlayerData);
    } else if (south) {
        Log::Error("{0} : OnServerStartAfter, the opponent's side already has its data.", ClassName());
    }
    if (const Ref<Object> playerTemplate = GameNetworkManager ? GameNetworkManager->PlayerTemplate() : nullptr) {
        const Ref<Object> object = MakeCopy(playerTemplate);
        if (const Ref<Player> player = object->FindComponent<Player>()) {
            // The id is set before the spawn, so the object enters the network with it.
            player->id = south ? south->id.Get() : std::string(kOpponentId);
        }
        NetworkSpawner::NetworkSpawn(object);
    }
    // Sent after both sides have been set up, because the client is told here that the players are
    // complete.
    if (const Ref<NetConnection> connection = Seats().Connection(kNorth)) {
        connection->Send(GameNetMsgType::S2C_PlayerSetEnd, DummyMessage());
    }

    processStatus = EProcessStatus::WaitForAllClientReady;
    co_await WaitFor([this] { return Seats().IsClientReady(kNorth); }, kWaitForClientReady);
    if (!waitHeld) {
        co_await ServerBreakRoom();
        co_return;
    }
    Log::Info("{0} : OnServerStartAfter, All player client ready.", ClassName());
    Seats().StartMatch();
    processStatus = EProcessStatus::GameManagerReady;
}

// Stops the host first and returns to the lobby after it. Both objects are tested, as either may
// already be gone a frame later.
Routine IngameNetworkLayer_PersonalMatch_Tutorial::ServerBreakRoom() {
    // No one else is told: the host's only client is its own, which goes back to the lobby with it.
    Log::Info("{0} : ServerBreakRoom", ClassName());
    co_await NextFrame();
    if (GameNetworkManager) GameNetworkManager->StopNetHost();
    if (const Ref<GameManagerBase> root = GameManagerBase::Instance()) root->ReturnGameLobby();
}

}  // namespace duelgate
