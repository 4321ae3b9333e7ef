/*
 * Takes the player from the lobby to a match scene: it asks the backend for a match, polls until a
 * server is assigned, keeps the connection data and loads the scene. Ranked, AI and friend matches
 * and the rejoining of a stored match run as routines that share the state, the ticket id and the
 * connection fields. Routines that fail end in MatchFailure, which makes the client ready for
 * another attempt. ConnectToNetServer comes last and needs the address and port to have been
 * stored by then.
 */
#include "game/match/net/NewGameLiftClientManager.h"

#include <map>
#include <thread>

#include "game/assets/LoadSceneManager.h"
#include "game/backend/NodeJSRestfulManager.h"
#include "game/core/Crypto.h"
#include "game/core/GlobalGameData.h"
#include "game/lobby/data/UserInfo.h"
#include "game/match/net/GameNetworkManagerBase.h"
#include "game/match/net/LatencyInfo.h"
#include "game/match/net/PersonalAIMatchInfo.h"
#include "game/net/NetworkManager.h"
#include "game/net/SocketIOManager_Login.h"
#include "game/ui/framework/ForwardCanvasHelper.h"
#include "game/ui/framework/UIManager_ForwardCanvas.h"
#include "game/ui/lobby/LobbyManager.h"
#include "game/ui/lobby/LobbyMatchBtn.h"
#include "game/ui/lobby/UIManager_MainLobby.h"
#include "game/ui/match/BattleIntroUI.h"
#include "platform/http/HttpRequest.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate {

REGISTER_COMPONENT(NewGameLiftClientManager);

// Calling this again is harmless: the existing client is returned and no second object is made.
Ref<NewGameLiftClientManager> NewGameLiftClientManager::CreateInstance() {
    if (Instance()) {
        Log::Info("Already Created NewGameLiftClientManager");
        return Instance();
    }
    const Ref<NewGameLiftClientManager> client =
        Object::Create("NewGameLiftClientManager")->AddComponent<NewGameLiftClientManager>();
    Log::Info("Create NewGameLiftClientManager");
    return client;
}

void NewGameLiftClientManager::OnWake() {
    // A component that does not become the instance leaves here with its state untouched.
    if (!BecomeInstance()) return;
    curState = State::None;
}

namespace {

// The backend's matchmaking paths; this client posts to them itself.
const BackendPath kStartMatchmaking{"GameLift/StartMatchmaking"};
const BackendPath kDescribeMatchmaking{"GameLift/DescribeMatchmaking"};
const BackendPath kDescribePlayerSessions{"GameLift/DescribePlayerSessions"};
const BackendPath kDescribeGameSessionPlacement{"GameLift/DescribeGameSessionPlacement"};
const BackendPath kStopMatchmaking{"GameLift/StopMatchmaking"};
const BackendPath kDescribeGameSessionDetails{"GameLift/DescribeGameSessionDetails"};

Ref<LobbyMatchBtn> LobbyBattleButton() {
    const Ref<UIManager_MainLobby> lobby = UIManagerBase::GetManager<UIManager_MainLobby>();
    return lobby ? lobby->MatchingBtn() : nullptr;
}

constexpr std::string_view kType = "NewGameLiftClientManager";
// The gap is waited before each poll, so a search that never gets a final status lasts at least 15
// x 4 = 60 seconds, plus the time its answers take.
constexpr int kPolls = 15;
constexpr float kPollGapSeconds = 4;
constexpr int kStopTries = 10;

// Returns a copy, so a routine can hold it across a wait. Without loaded user data it is a default
// record, and callers need no null check.
UserInfoData Record() {
    const auto& data = UserInfo::Instance().GetUserInfoData();
    return data ? *data : UserInfoData();
}

/// The lobby's controller hears of an outcome, if the lobby is there.
void TellLobby(std::string_view result) {
    if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->MatchCallback(std::string(result));
}

/// The sessions of an answer as (user id, player session id).
std::vector<std::pair<std::string, std::string>> SessionsOf(const Json& list) {
    // Fields missing from an entry read as empty text, so an incomplete entry stays in the list.
    std::vector<std::pair<std::string, std::string>> sessions;
    for (const Json& entry : list.Items()) {
        sessions.emplace_back(entry.GetOr("PlayerId", std::string()), entry.GetOr("PlayerSessionId", std::string()));
    }
    return sessions;
}

/// The deciphered document of an answer; none for one that deciphers to nothing. Unreadable text throws.
std::optional<Json> Deciphered(const std::string& answer) {
    const std::string plain = Crypto::Decrypt2(answer);
    if (plain.empty()) return std::nullopt;
    const Json document = Json::Parse(plain);
    // A document that is JSON null counts as no document, just like empty text.
    if (document.IsNull()) return std::nullopt;
    return document;
}

/// The deciphered document, or none for an empty one; false, with a warning in the log, for a malformed one.
bool ReadDeciphered(const std::string& answer, std::optional<Json>& document) {
    // Callers can tell two cases apart: false means the text could not be read, true with no
    // document means it was readable but held nothing. CheckPlacementSuccess, for one, polls again
    // after the first and gives up after the second. Exceptions other than FormatError pass
    // through.
    try {
        document = Deciphered(answer);
        return true;
    } catch (const FormatError& error) {
        Log::Warning("{0}", error.what());
        return false;
    }
}

/// Waits on the spot, blocking the main thread, until the call is done.
void BlockUntilDone(const HttpCall& call) {
    while (!call.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

// Joins the user id with month, day, hour, minute and second, without separators. User a_b on 3
// May at 14:07:09 gets ab531479. Two calls for one user within the same second give the same id.
std::string NewGameLiftClientManager::CreateMatchMakingTicketId(const std::string& userId, const DateTime& localTime) {
    std::string id = Format("{0}{1}{2}{3}{4}{5}", userId, localTime.Month(), localTime.Day(), localTime.Hour(),
                            localTime.Minute(), localTime.Second());
    // Runs over the finished id, so underscores inside the user id go as well.
    std::erase(id, '_');
    return id;
}

// Builds the name from a server prefix, the fixed middle part and, for a ranked player in Bronze,
// a suffix. QAServer with PERSONAL and a Bronze score gives QAPersonalMatch-Bronze, while
// LocalHost with FRIENDSHIP gives DEVPersonalMatch. A target or match type without a case is
// logged and gives an empty name.
std::string NewGameLiftClientManager::GetMatchMakingConfigName(EConnectTargetServer target, EMatchType matchType,
                                                               int /*rankScore*/) {
    std::string name;
    switch (target) {
        case EConnectTargetServer::LocalHost:
        case EConnectTargetServer::DevServer: name = "DEV"; break;
        case EConnectTargetServer::QAServer:
        case EConnectTargetServer::QUIBRENNA_QAServer: name = "QA"; break;
        case EConnectTargetServer::QUIBRENNA_REALServer_A: name = "REALA"; break;
        case EConnectTargetServer::QUIBRENNA_REALServer_B: name = "REALB"; break;
        default:
            Log::Error("{0} : {1}, TargetServer({2}) is not implemented!", kType, "GetMatchMakingConfigName", target);
            return {};
    }
    if (matchType != EMatchType::PERSONAL && matchType != EMatchType::FRIENDSHIP &&
        matchType != EMatchType::PERSONAL_AI) {
        Log::Error("{0} : {1}, MatchType({2}) is not implemented!", kType, "GetMatchMakingConfigName", matchType);
        return {};
    }
    name += "PersonalMatch";
    // The score is read from the current user record, and the suffix is limited to PERSONAL:
    // friend and AI matches keep the plain name whatever the rank.
    if (matchType == EMatchType::PERSONAL && GlobalGameData::IsBronze(Record().currentSeasonRankScore)) {
        name += "-Bronze";
    }
    return name;
}

// Leaves the connection fields alone, which JoinPlacedSeat relies on when it calls this after
// filling them.
void NewGameLiftClientManager::Initialize() {
    curState = State::None;
    m_matchMakingTicketId = CreateMatchMakingTicketId(UserInfo::Instance().Id, Clock::LocalNow());
}

// Makes the id on first use, so a request can start even if Initialize has not run. The polls and
// the cancel read the field directly and therefore see the same id.
const std::string& NewGameLiftClientManager::matchMakingTicketId() {
    if (m_matchMakingTicketId.empty()) {
        m_matchMakingTicketId = CreateMatchMakingTicketId(UserInfo::Instance().Id, Clock::LocalNow());
    }
    return m_matchMakingTicketId;
}

// Common end of a failed or cancelled attempt. The lobby gets the result text, a new ticket id
// keeps the next attempt apart from the ended one, and State::None lets a new request through. It
// stops no routine, so a caller has to return or break afterwards.
void NewGameLiftClientManager::MatchFailure(const std::string& result) {
    TellLobby(result);
    m_matchMakingTicketId = CreateMatchMakingTicketId(UserInfo::Instance().Id, Clock::LocalNow());
    curState = State::None;
}

void NewGameLiftClientManager::OnQuit() {
    StopAllRoutines();
}

// Sends one request and returns the running call without waiting for it. None means there was no
// address to send to; in that case the routines have been told to stop and the restart popup has
// been opened, so callers must test the result before using it.
std::optional<HttpCall> NewGameLiftClientManager::CreateWebRequest(const std::string& methodName, Json json,
                                                                   std::chrono::milliseconds timeout) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    const std::string address = hub ? hub->LoadBalancerIPAddr() : std::string();
    // Covers a missing hub as well as a hub without an address, so the hub is known to exist in
    // the code below.
    if (address.empty()) {
        Log::Warning("{0} : there is no address to send \"{1}\" to.", kType, methodName);
        StopAllRoutines();
        ForwardCanvasHelper::OpenAppRestartPopUpUI();
        return std::nullopt;
    }
    // The document was passed by value, so the token goes into this copy. CancelMatchAsync sends
    // the same document several times and keeps it unchanged.
    json.Set("token", hub->LoginRequester()->token);
    // The whole document, token included, is encrypted and travels as the single field "packet".
    HttpRequest request =
        HttpRequest::PostJson(address + methodName, ToJson({{"packet", Crypto::Encrypt(json.Write())}}), timeout);
    hub->SetIdleTimeZero();
    return HttpCall::Start(std::move(request));
}

// Expects a finished call. A failed transfer, an empty body and a rejected token all become
// ERR_FAILED, so callers have one text to test for these. Other error texts from the backend are
// passed on unchanged, and so is an enciphered answer.
std::string NewGameLiftClientManager::GetResponse(const HttpCall& call) {
    const HttpResponse& response = call.Response();
    if (!response.Succeeded()) {
        Log::Warning("{0} : {1}", kType, response.error);
        return "ERR_FAILED";
    }
    if (response.body.empty() || response.body == "ERR_INVALID_TOKEN") return "ERR_FAILED";
    return response.body;
}

// Ends when the call is done or the limit has passed, without telling which, so callers ask IsDone
// afterwards. The limit must be exceeded: with a limit of 10 and frames of 0.5 seconds the wait
// ends at 10.5.
Wait NewGameLiftClientManager::AnswerOrTimeout(const HttpCall& call, float limitSeconds) {
    requestTime = 0;
    // The call is captured by reference and must outlive the wait. The callers keep it in a local
    // of the routine that awaits this.
    return Until([this, &call, limitSeconds] {
        if (call.IsDone()) return true;
        requestTime += Clock::Delta();
        return requestTime > limitSeconds;
    });
}

// Entry point of the lobby's match request. It marks the client as matching and picks one path: a
// placed seat, an AI opponent or the search for a real one.
void NewGameLiftClientManager::RequestPersonalMatchAsync() {
    // Both guards return before anything is changed, so a refused press leaves a running attempt
    // and the lobby's display as they are.
    if (NetworkManager::IsRequesting()) {
        return Log::Warning("{0} : {1}, NetworkManager is requesting..", kType, "RequestPersonalMatchAsync");
    }
    if (curState == State::Matching) {
        return Log::Error("{0} : {1}, Matchmaker is requesting..", kType, "RequestPersonalMatchAsync");
    }
    Log::Info("{0} : {1}", kType, "RequestPersonalMatchAsync");
    // Set before a routine starts, so a second press is refused at once and CancelMatchAsync finds
    // something to cancel.
    curState = State::Matching;
    if (const Ref<LobbyMatchBtn> button = LobbyBattleButton()) button->OpenMatchingUI();
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->LoginRequester()->RequestUpdateStatus(UserInfo::Instance().Id, EUserStatusType::MATCHING);
    }
    if (Settings::GetBool("client.developerMatch", false)) {
        RequestPlacedSeat();
        return;
    }
    const UserInfoData record = Record();
    // New players and players on a losing streak get an AI opponent after a random wait. With 3
    // games played the opponent is an AI; with 4 games and a streak of 1 a real one is searched
    // for; with 4 games and a streak of 2 it is an AI again, with a wait of up to 6 seconds
    // instead of 3. The game count is tested first, so a new player on a streak gets the shorter
    // range.
    if (record.totalGameCount <= 3) {
        StartRoutine(RequestPersonalAIMatch(Random::Shared().Float(0.5f, 3.0f)));
    } else if (record.losingStreak >= 2) {
        StartRoutine(RequestPersonalAIMatch(Random::Shared().Float(0.5f, 6.0f)));
    } else {
        StartRoutine(RequestPersonalMatch());
    }
}

void NewGameLiftClientManager::RequestPlacedSeat() {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return;
    Json request = Json::Object();
    hub->CommonRequester()->SecurePostRequest(
        "Dev/PlacedSeat", request, WhileAlive(this, &NewGameLiftClientManager::JoinPlacedSeat), /*isCount=*/false);
}

void NewGameLiftClientManager::JoinPlacedSeat(const std::string& answer) {
    const std::string plain = Crypto::Decrypt2(answer);
    const std::optional<Json> seat = plain.empty() ? std::nullopt : Json::TryParse(plain);
    // Empty text, unreadable text and a document that is not an object all mean that no seat was
    // placed. The client goes back to idle and the lobby is reset through MatchCallbackInit,
    // without a failure text.
    if (!seat || !seat->IsObject()) {
        Log::Info("{0} : {1}, no placed match ({2})", "NewGameLiftClientManager", "JoinPlacedSeat", answer);
        Initialize();
        if (const Ref<LobbyManager> lobby = LobbyManager::Instance()) lobby->MatchCallbackInit();
        return;
    }
    MatchingInfo matching;
    matching.matchType = EMatchType::PERSONAL;
    matching.serverIp = (*seat)["IpAddress"].ToText();
    matching.serverPort = (*seat)["Port"].As<int>();
    // ConnectToNetServer reads the address and port from these fields, not from the stored
    // MatchingInfo, so both have to be filled.
    m_connectedServerIp = matching.serverIp;
    m_connectedServerPort = matching.serverPort;
    m_connectedGamesessionId = (*seat)["GameSessionId"].ToText();
    m_playerSessionId = (*seat)["PlayerSessionId"].ToText();
    UserInfo& user = UserInfo::Instance();
    user.inGameStartType = EInGameStart::NewGame;
    user.dataDic.Add("PlayerSessionId", m_playerSessionId);
    user.dataDic.Add("MatchingInfo", matching);
    // Resets the state and the ticket id; the connection fields set above stay for the coming
    // connection.
    Initialize();
    LoadSceneManager::LoadIngameScene(EMatchType::PERSONAL);
}

// Opens a matchmaking ticket. The answer shows only whether the request was refused; the opponent
// and the server come from the polling in CheckPersonalMatchSuccess.
Routine NewGameLiftClientManager::RequestPersonalMatch() {
    const UserInfo& user = UserInfo::Instance();
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    Json latency = Json::Object();
    // Latencies are sent by region name. Without the canvas the object stays empty and the request
    // still goes out.
    if (const Ref<UIManager_ForwardCanvas> canvas = UIManagerBase::GetManager<UIManager_ForwardCanvas>()) {
        for (const LatencyInfo& info : canvas->LatencyInfos()) latency.Set(info.regionName, info.latencyMs);
    }
    // The ticket id is taken through the accessor, which creates it if needed, so the polls later
    // ask for the very id sent here.
    const Json json = {
        {"TicketId", matchMakingTicketId()},
        {"ConfigurationName", GetMatchMakingConfigName(hub ? hub->connectTargetServer : EConnectTargetServer::DevServer,
                                                       EMatchType::PERSONAL, Record().currentSeasonRankScore)},
        {"ID", user.Id},
        {"Latency", std::move(latency)}};
    const auto call = CreateWebRequest(kStartMatchmaking.path, json, std::chrono::milliseconds(10'000));
    if (!call) {
        MatchFailure("ERR_REQUEST_FAILURE");
        co_return;
    }
    co_await NextFrame();
    co_await AnswerOrTimeout(*call, 10);
    const bool isDone = call->IsDone();
    if (!isDone) {
        MatchFailure("ERR_REQUEST_TIMEOUT");
        co_return;
    }
    const std::string answer = GetResponse(*call);
    // Translates the backend's refusals into the texts the lobby gets. Both latency errors end as
    // BAD_LATENCY. An answer that is not listed counts as accepted and leads to polling, so a new
    // refusal text has to be added here to be recognised.
    static const std::map<std::string, std::string, std::less<>> kRefusals = {
        {"ERR_FAILED", "FAILED"},
        {"ERR_CANNOT_MATCHING", "FAILED_CANNOT_MATCHING"},
        {"ERR_UNAVAILABLE_CARD_IN_DECK", "FAILED_UNAVAILABLE_CARD_IN_DECK"},
        {"ERR_LACK_CARD", "FAILED_LACK_CARD"},
        {"ERR_BAD_LATENCY", "BAD_LATENCY"},
        {"ERR_BAD_LATENCY_TO_AI", "BAD_LATENCY"}};
    if (const auto refusal = kRefusals.find(answer); refusal != kRefusals.end()) {
        MatchFailure(refusal->second);
        co_return;
    }
    co_await CheckPersonalMatchSuccess();
}

// Writes the assigned connection into both the record and the client's fields. The record is
// passed by reference, so the caller goes on with the filled one.
void NewGameLiftClientManager::TakeSession(MatchingInfo& record, const std::string& ip, int port,
                                           const std::string& gameSessionId,
                                           const std::vector<std::pair<std::string, std::string>>& players) {
    UserInfo& user = UserInfo::Instance();
    record.serverIp = m_connectedServerIp = ip;
    record.serverPort = m_connectedServerPort = port;
    record.gameSessionId = m_connectedGamesessionId = gameSessionId;
    for (const auto& [playerId, playerSessionId] : players) {
        // Finds the user's own player session among all of them. Its id is kept apart, while the
        // record takes the ids of both sides.
        if (playerId == user.Id) {
            m_playerSessionId = playerSessionId;
            user.dataDic.Add("PlayerSessionId", playerSessionId);
        }
        record.AddPlayerId(playerId);
    }
    // Stored after the loop, so that the record goes in with its player ids.
    user.dataDic.Add("MatchingInfo", record);
}

// Polls the ticket until it reaches a final status. Every continue uses up one try, whether the
// request failed, the answer was unreadable or the search is still going on; a final status leaves
// the loop through the break at its end.
Routine NewGameLiftClientManager::CheckPersonalMatchSuccess() {
    Log::Info("{0} : CheckPersonalMatchSuccess", kType);
    const std::string userId = UserInfo::Instance().Id;
    for (int triesLeft = kPolls;; --triesLeft) {
        // Tested at the top, so the values 15 down to 1 poll once each and 0 reports the timeout.
        if (triesLeft <= 0) {
            MatchFailure("ERR_REQUEST_TIMEOUT");
            break;
        }
        // The wait stands before the request so that every continue below keeps the gap between
        // polls.
        co_await Seconds(kPollGapSeconds);
        const auto call =
            CreateWebRequest(kDescribeMatchmaking.path, {{"TicketId", m_matchMakingTicketId}, {"ID", userId}},
                             std::chrono::milliseconds(5000));
        if (!call) {
            Log::Info("CheckPersonalMatchSuccess : Request is null");
            continue;
        }
        co_await AnswerOrTimeout(*call, 10);
        const bool isDone = call->IsDone();
        if (!isDone) {
            Log::Info("CheckPersonalMatchSuccess : TIMEOUT");
            continue;
        }
        const std::string answer = GetResponse(*call);
        if (answer == "ERR_FAILED") {
            Log::Info("CheckPersonalMatchSuccess : ERR_FAILED");
            continue;
        }
        std::optional<Json> response;
        // An unreadable and an empty answer are both taken as passing trouble and asked for again.
        if (!ReadDeciphered(answer, response) || !response) continue;
        // Points into the response of this pass and must not be kept beyond it. The list is
        // searched for the client's own ticket id; without a match the next poll tries again.
        const Json* ticket = nullptr;
        for (const Json& entry : (*response)["TicketList"].Items()) {
            if (entry.GetOr("TicketId", std::string()) == m_matchMakingTicketId) {
                ticket = &entry;
                break;
            }
        }
        if (!ticket) continue;
        const std::string status = ticket->GetOr("Status", std::string());
        Log::Info("{0} : CheckPersonalMatchSuccess, Ticket Status({1})", kType, status);
        if (status == "QUEUED" || status == "SEARCHING" || status == "REQUIRES_ACCEPTANCE") continue;
        if (status == "PLACING") {
            // Repeated with every poll that finds the ticket in this status, so the lobby may get
            // this message several times.
            TellLobby(LobbyManager::MATCHMSG_PLACING);
            continue;
        }
        if (status == "COMPLETED") {
            // A completed ticket without its connection is left open; it reads as empty and fails at the server.
            const Json& connection = (*ticket)["GameSessionConnectionInfo"];
            MatchingInfo record{.matchType = EMatchType::PERSONAL, .matchTicketId = m_matchMakingTicketId};
            TakeSession(record, connection.GetOr("IpAddress", std::string()), connection.GetOr("Port", 0),
                        connection.GetOr("GameSessionArn", std::string()),
                        SessionsOf(connection["MatchedPlayerSessions"]));
            co_await RequestPlayerSessionsInfo(record, false);
        } else if (status == "FAILED") {
            MatchFailure("FAILED");
        } else if (status == "CANCELLED") {
            // A cancelled search normally ends here: CancelMatchAsync asks the backend to stop the
            // ticket, and this poll, still running, sees the result and resets the client.
            MatchFailure("CANCELLED");
        } else if (status == "TIMED_OUT") {
            // The search ran out without an opponent, so an AI match follows with no further
            // delay. The state is still the one of this attempt, and a cancel pressed meanwhile is
            // noticed there.
            co_await RequestPersonalAIMatch(0);
        } else {
            // An unknown status ends the attempt instead of being polled until the tries run out.
            MatchFailure("FAILED");
            Log::Error("{0} : CheckPersonalMatchSuccess, TicketStatus({1}) is not implemented.", kType, status);
        }
        break;
    }
    Log::Info("{0} : CheckPersonalMatchSuccess End", kType);
}

// Asks once for the players of the session, with no second try: a missing or late answer fails the
// match. The record is taken by value because the routine needs it after its wait.
Routine NewGameLiftClientManager::RequestPlayerSessionsInfo(MatchingInfo matchingInfo, bool isFriend) {
    const auto call = CreateWebRequest(kDescribePlayerSessions.path, {{"GameSessionId", matchingInfo.gameSessionId}},
                                       std::chrono::milliseconds(5000));
    if (!call) {
        MatchFailure("ERR_REQUEST_FAILURE");
        co_return;
    }
    co_await AnswerOrTimeout(*call, 5);
    const bool isDone = call->IsDone();
    if (!isDone) {
        MatchFailure("ERR_REQUEST_TIMEOUT");
        co_return;
    }
    RequestPlayerSessionsInfoResult(GetResponse(*call), std::move(matchingInfo), isFriend);
}

void NewGameLiftClientManager::RequestPlayerSessionsInfoResult(const std::string& response, MatchingInfo matchingInfo,
                                                               bool isFriend) {
    if (response == "ERR_FAILED") return MatchFailure("FAILED");
    std::optional<Json> sessions;
    // Unreadable text reports FAILED, while a readable answer without a document reports
    // ERR_REQUEST_FAILURE.
    if (!ReadDeciphered(response, sessions)) return MatchFailure("FAILED");
    if (!sessions) {
        Log::Error("NewGameLiftClientManager : RequestPlayerSessionsInfo, res is null reference.");
        return MatchFailure("ERR_REQUEST_FAILURE");
    }
    for (const auto& [playerId, playerSessionId] : SessionsOf((*sessions)["PlayerSessions"])) {
        // The user's own id is left out here, as TakeSession adds it from the session list it is
        // given.
        if (playerId != UserInfo::Instance().Id) matchingInfo.AddPlayerId(playerId);
    }
    // Started as a routine of its own, so the poll that led here ends without waiting for the
    // scene. A friend match differs in its match type and in not logging the record.
    StartRoutine(ReadyToPersonalMatch(std::move(matchingInfo), !isFriend,
                                      isFriend ? EMatchType::FRIENDSHIP : EMatchType::PERSONAL));
}

// Last step before the scene for matches between two players, used by new matches and by rejoins.
// It fills the intro, asks for the opponent's data, reports success, sends the match record to the
// backend and loads the scene.
Routine NewGameLiftClientManager::ReadyToPersonalMatch(MatchingInfo matchingInfo, bool logsRecord,
                                                       EMatchType matchType) {
    if (logsRecord) Log::Info("{0}", matchingInfo.GetLog());
    const UserInfo& user = UserInfo::Instance();
    const UserInfoData record = Record();
    const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI();
    if (intro) {
        intro->SetPlayerInfo(
            {record.Nickname, user.MainCardNo(), GlobalGameData::GetRankRating(record.currentSeasonRankScore, -1),
             record.currentSeasonRankScore},
            true);
        // The opponent's side starts with empty names and a score of 0, since that data is only
        // requested below.
        intro->SetPlayerInfo({"", "", GlobalGameData::GetRankRating(0, -1), 0}, false);
    }
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    // Handed to the hub before the request goes out, so that it is already there when the answer
    // is processed.
    if (hub) hub->AddObjForRequestProcessing("BattleIntroUI", intro);
    for (const std::string& id : matchingInfo.matchedPlayerIds) {
        // The first id that is not the user's own is taken as the opponent, and the loop ends
        // after that one request.
        if (id == user.Id) continue;
        if (hub) hub->CommonRequester()->RequestUserInfoData(id, false);
        break;
    }
    // The intro opens after this second, which gives the opponent's data some time to arrive.
    co_await Seconds(1);
    TellLobby(LobbyManager::MATCHMSG_SUCCEED);
    if (hub) hub->CommonRequester()->Ingame_InsertMatchingInfo(user.Id, matchingInfo, false);
    if (intro) intro->Open();
    LoadSceneManager::LoadIngameScene(matchType);
}

// Asks the backend for an AI opponent and follows the placement it names. The answer does not come
// back through a call held here; it appears as an entry in the user's dataDic, which the loop
// looks at every frame.
Routine NewGameLiftClientManager::RequestPersonalAIMatch(float delay) {
    // Counts down in frame times. A delay of 0, as used after a timed out ticket, skips the wait
    // altogether.
    for (float left = delay; left > 0; left -= Clock::Delta()) co_await NextFrame();
    UserInfo& user = UserInfo::Instance();
    // A cancel pressed during the wait ends the attempt here, before a match is placed for nobody.
    if (curState == State::Cancel) {
        MatchFailure("CANCELLED");
        co_return;
    }
    // Both entries have to go before the request: the loop takes whatever it finds as the answer,
    // and one left by an earlier match would be used at once.
    user.dataDic.Remove("PersonalAIMatchInfo");
    user.dataDic.Remove("PersonalAIMatchingStatus");
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->Gamelift_RequestPersonalAIMatch(user.Id, false);
    }
    float timer = 10;
    co_await NextFrame();
    while (true) {
        // A descriptor means success and carries the placement id to poll. A status text means
        // refusal and goes to the lobby unchanged.
        if (const auto descriptor = user.dataDic.TryGetValue<PersonalAIMatchInfo>("PersonalAIMatchInfo")) {
            co_await CheckPlacementSuccess(descriptor->placementID, true);
            co_return;
        }
        if (const auto status = user.dataDic.TryGetValue<std::string>("PersonalAIMatchingStatus")) {
            MatchFailure(*status);
            co_return;
        }
        // Looked at after both answers, so an answer that is already there is handled before the
        // cancel.
        if (curState == State::Cancel) {
            MatchFailure("CANCELLED");
            co_return;
        }
        // The time is tested after the look-up, so the entries are checked once more in the frame
        // in which the 10 seconds run out.
        if (timer <= 0) break;
        timer -= Clock::Delta();
        co_await NextFrame();
    }
    Log::Error("{0} : {1}, AIUserInfo not found.", kType, "RequestPersonalAIMatch");
    MatchFailure("ERR_REQUEST_TIMEOUT");
}

// Polls a placement instead of a ticket, for AI and friend matches alike, with the same tries and
// gap as CheckPersonalMatchSuccess. The flag chooses the match type and the way on to the scene.
Routine NewGameLiftClientManager::CheckPlacementSuccess(std::string placementId, bool isAI) {
    const std::string name = isAI ? "CheckPersonalAIMatchSuccess" : "CheckFriendMatchSuccess";
    Log::Info("{0} : {1}", kType, name);
    for (int triesLeft = kPolls;; --triesLeft) {
        if (triesLeft <= 0) {
            MatchFailure("ERR_REQUEST_TIMEOUT");
            break;
        }
        co_await Seconds(kPollGapSeconds);
        const auto call = CreateWebRequest(kDescribeGameSessionPlacement.path, {{"PlacementId", placementId}},
                                           std::chrono::milliseconds(5000));
        if (!call) {
            Log::Info("{0} : Request is null", name);
            continue;
        }
        co_await AnswerOrTimeout(*call, 10);
        const bool isDone = call->IsDone();
        if (!isDone) {
            Log::Info("{0} : TIMEOUT", name);
            continue;
        }
        const std::string answer = GetResponse(*call);
        // These answers are treated as temporary and cost one try.
        if (answer == "ERR_DB" || answer == "ERR_NO_RESPONSE" || answer == "ERR_INVALID_TOKEN" ||
            answer == "ERR_FAILED") {
            Log::Info("Gamelift/DescribeGameSessionPlacement Response : {0}", answer);
            continue;
        }
        std::optional<Json> placement;
        if (!ReadDeciphered(answer, placement)) continue;
        // Unlike in the ticket poll, an answer without a document ends the attempt here;
        // unreadable text is still asked for again.
        if (!placement) {
            MatchFailure("ERR_REQUEST_FAILURE");
            break;
        }
        const std::string status = placement->GetOr("Status", std::string());
        const std::string ip = placement->GetOr("IpAddress", std::string());
        const int port = placement->GetOr("Port", 0);
        const std::string gameSessionId = placement->GetOr("GameSessionArn", std::string());
        if (isAI) Log::Info("{0}:{1}:{2}:{3}", status, ip, port, gameSessionId);
        if (status == "PENDING") {
            TellLobby(LobbyManager::MATCHMSG_PLACING);
            continue;
        }
        if (status == "FULFILLED") {
            MatchingInfo record{.matchType = isAI ? EMatchType::PERSONAL_AI : EMatchType::FRIENDSHIP,
                                .matchTicketId = "FriendMatchTicket"};
            TakeSession(record, ip, port, gameSessionId, SessionsOf((*placement)["PlacedPlayerSessions"]));
            if (isAI) {
                // An AI match can go straight on, because its opponent is described by the
                // PersonalAIMatchInfo entry. A friend match first has to look up the other
                // player's id.
                co_await ReadyToPersonalAIMatch(record);
            } else {
                co_await RequestPlayerSessionsInfo(record, true);
            }
        } else if (status == "TIMED_OUT") {
            MatchFailure("TIMED_OUT");
        } else {
            Log::Info("{0} : {1}, TicketStatus({2}) is not implemented.", kType, name, status);
            MatchFailure("FAILED");
        }
        break;
    }
    Log::Info("{0} : {1} End", kType, name);
}

// Counterpart of ReadyToPersonalMatch for an AI opponent. The opponent's name, card and score are
// read from the stored descriptor, so the intro opens at once without a request or the one second
// wait.
Routine NewGameLiftClientManager::ReadyToPersonalAIMatch(MatchingInfo matchingInfo) {
    const UserInfo& user = UserInfo::Instance();
    PersonalAIMatchInfo descriptor;
    if (const auto stored = user.dataDic.TryGetValue<PersonalAIMatchInfo>("PersonalAIMatchInfo")) {
        descriptor = *stored;
    } else {
        // A missing descriptor is logged and does not stop the match: the intro shows the values
        // of a default one.
        Log::Error("{0} : RequestPlayerSessionsInfoResult_AI, PersonalAIMatchInfo not found.", kType);
    }
    const UserInfoData record = Record();
    const Ref<BattleIntroUI> intro = ForwardCanvasHelper::GetBattleIntroUI();
    if (intro) {
        intro->SetPlayerInfo(
            {record.Nickname, user.MainCardNo(), GlobalGameData::GetRankRating(record.currentSeasonRankScore, -1),
             record.currentSeasonRankScore},
            true);
        intro->SetPlayerInfo({descriptor.aiNickname, descriptor.mainCardNo,
                              GlobalGameData::GetRankRating(descriptor.aiRankScore, -1), descriptor.aiRankScore},
                             false);
        intro->Open();
    }
    TellLobby(LobbyManager::MATCHMSG_SUCCEED);
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->Ingame_InsertMatchingInfo(user.Id, matchingInfo, false);
    }
    co_await NextFrame();
    LoadSceneManager::LoadIngameScene(EMatchType::PERSONAL_AI);
}

// The placement already exists when this is called, so no ticket is opened and the routine begins
// with polling. The id is moved into the routine, which keeps its own copy across the waits.
void NewGameLiftClientManager::StartFriendMatching(std::string placementId) {
    if (curState == State::Matching) {
        return Log::Error("{0} : {1}, Matchmaker is requesting..", kType, "StartFriendMatching");
    }
    curState = State::Matching;
    StartRoutine(CheckPlacementSuccess(std::move(placementId), false));
}

// Asks the backend to stop the ticket. The matching display closes in any state, but the rest runs
// only while an attempt is in progress.
Routine NewGameLiftClientManager::CancelMatchAsync() {
    Log::Info("{0} : {1}", kType, "CancelMatchAsync");
    // Noted before the button is called, so the decision below rests on the state as it was when
    // the cancel came in.
    const State noted = curState;
    if (const Ref<LobbyMatchBtn> button = LobbyBattleButton()) button->CloseMatchingUI();
    if (noted != State::Matching) co_return;
    if (const Ref<LobbyMatchBtn> button = LobbyBattleButton()) button->LockCancel();
    // RequestPersonalAIMatch looks for this state during its waits and ends itself. It also keeps
    // a second cancel from sending anything.
    curState = State::Cancel;
    const Json json = {{"TicketId", m_matchMakingTicketId}};
    // Up to 10 requests, repeated only if one could not be sent or got no answer in time. The
    // pause of one second applies to the unsent ones, as the others have already waited.
    for (int triesLeft = kStopTries;; --triesLeft) {
        if (triesLeft < 1) {
            MatchFailure("ERR_REQUEST_TIMEOUT");
            co_return;
        }
        const auto call = CreateWebRequest(kStopMatchmaking.path, json, std::chrono::milliseconds(5000));
        if (!call) {
            co_await Seconds(1);
            continue;
        }
        co_await AnswerOrTimeout(*call, 5);
        const bool isDone = call->IsDone();
        // Any finished call ends the cancel, whatever its answer says. The state is not reset
        // here; that happens when the polling routine reaches MatchFailure.
        if (isDone) {
            Log::Info("{0} : {1}, isCompleted({2})", kType, "CancelMatchAsyncResult", true);
            co_return;
        }
        Log::Info("CancelMatchAsync : TIMEOUT");
    }
}

bool NewGameLiftClientManager::ReconnectToMatchServer(const MatchingInfo& info) {
    const Ref<NewGameLiftClientManager> client = Instance();
    return client && client->ReconnectToNetServer(info);
}

// Rejoins a stored match after two checks with the backend, both of which block until answered.
// True means that the routine towards the scene has been started, not that the server has been
// reached.
bool NewGameLiftClientManager::ReconnectToNetServer(const MatchingInfo& matchingInfo) {
    Log::Info("ReconnectToNetServer");
    if (!CheckGameSessionActive(matchingInfo.gameSessionId)) {
        Log::Info("Closed GameSession!!");
        return false;
    }
    // Beyond the check itself, a success stores the player session id that belongs to this match.
    if (!CheckMyPlayerSession(matchingInfo.gameSessionId)) {
        Log::Info("PlayerSession not found!!");
        return false;
    }
    // Written after both checks have passed, so a refused rejoin leaves the earlier connection in
    // place.
    m_connectedServerIp = matchingInfo.serverIp;
    m_connectedServerPort = matchingInfo.serverPort;
    m_connectedGamesessionId = matchingInfo.gameSessionId;
    Log::Info("Reconnect!!!");
    switch (matchingInfo.matchType) {
        case EMatchType::PERSONAL:
            // Set inside the known cases before the routine starts, so an unsupported match type
            // does not change how the next match begins.
            UserInfo::Instance().inGameStartType = EInGameStart::Reconnect_NewStartApp;
            StartRoutine(ReadyToPersonalMatch(matchingInfo, true, EMatchType::PERSONAL));
            return true;
        case EMatchType::FRIENDSHIP:
            UserInfo::Instance().inGameStartType = EInGameStart::Reconnect_NewStartApp;
            StartRoutine(ReadyToPersonalMatch(matchingInfo, false, EMatchType::FRIENDSHIP));
            return true;
        case EMatchType::PERSONAL_AI:
            UserInfo::Instance().inGameStartType = EInGameStart::Reconnect_NewStartApp;
            StartRoutine(ReconnectToPersonalAIMatch(matchingInfo));
            return true;
        default:
            // No other kind is ever stored; answering false lets the start-up go on into the lobby.
            Log::Error("{0} : {1}, MatchType({2}) is not implemented.", kType, "ReconnectToNetServer",
                       matchingInfo.matchType);
            return false;
    }
}

// Holds the main thread until the backend has answered or the request has failed, so it does not
// suit a running scene. No address, a failed call, empty or malformed text and a session in
// another status all give false.
bool NewGameLiftClientManager::CheckGameSessionActive(const std::string& gameSessionId) {
    Log::Info("CheckGameSessionActive");
    const auto call = CreateWebRequest(kDescribeGameSessionDetails.path, {{"GameSessionId", gameSessionId}},
                                       std::chrono::milliseconds(10'000));
    if (!call) return false;
    BlockUntilDone(*call);
    const std::string answer = GetResponse(*call);
    if (answer == "ERR_FAILED") return false;
    try {
        const std::string plain = Crypto::Decrypt2(answer);
        if (plain.empty()) return false;
        Log::Info("########### {0}", plain);
        const Json details = Json::Parse(plain);
        for (const Json& entry : details["GameSessionDetails"].Items()) {
            // One active entry is enough. An entry without a GameSession object is passed over.
            if (entry["GameSession"].IsObject() && entry["GameSession"].GetOr("Status", std::string()) == "ACTIVE") {
                return true;
            }
        }
    } catch (const FormatError& error) {
        Log::Warning("{0}", error.what());
    }
    return false;
}

// Looks for the user among the players of the session, blocking like CheckGameSessionActive.
// Finding the entry also stores its session id in the field and in dataDic; in every other case
// both stay as they were.
bool NewGameLiftClientManager::CheckMyPlayerSession(const std::string& gameSessionId) {
    const auto call = CreateWebRequest(kDescribePlayerSessions.path, {{"GameSessionId", gameSessionId}},
                                       std::chrono::milliseconds(10'000));
    if (!call) return false;
    BlockUntilDone(*call);
    const std::string answer = GetResponse(*call);
    if (answer == "ERR_FAILED") return false;
    std::optional<Json> sessions;
    if (!ReadDeciphered(answer, sessions)) return false;
    if (!sessions) return false;
    UserInfo& user = UserInfo::Instance();
    for (const auto& [playerId, playerSessionId] : SessionsOf((*sessions)["PlayerSessions"])) {
        if (playerId != user.Id) continue;
        m_playerSessionId = playerSessionId;
        user.dataDic.Add("PlayerSessionId", playerSessionId);
        return true;
    }
    return false;
}

// Fetches the AI opponent's description again before going to the scene, since
// ReadyToPersonalAIMatch reads it from dataDic.
Routine NewGameLiftClientManager::ReconnectToPersonalAIMatch(MatchingInfo matchingInfo) {
    UserInfo& user = UserInfo::Instance();
    // Removed first, because the loop below takes the mere presence of the entry as the answer.
    user.dataDic.Remove("PersonalAIMatchInfo");
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        // The callback captures nothing and calls a static method, so it does not depend on this
        // client still existing when the answer arrives.
        hub->CommonRequester()->Ingame_GetCurMatchingAIInfo(
            user.Id, false, [](const std::string& response) { ServerGetCurMatchingAIInfo(response); });
    }
    float timer = 10;
    co_await NextFrame();
    while (true) {
        if (user.dataDic.ContainsKey("PersonalAIMatchInfo")) {
            co_await ReadyToPersonalAIMatch(matchingInfo);
            co_return;
        }
        // An error answer adds no entry, so a refused request also ends here after 10 seconds and
        // not earlier.
        if (timer <= 0) break;
        timer -= Clock::Delta();
        co_await NextFrame();
    }
    Log::Error("{0} : {1}, PersonalAIMatchInfo not found.", kType, "ReconnectToPersonalAIMatch");
    MatchFailure("ERR_REQUEST_TIMEOUT");
    // No lobby has been loaded on the way to this match: forget the match as a refused rejoin does, and go there.
    if (const Ref<NetworkManager> hub = NetworkManager::Instance()) {
        hub->CommonRequester()->Ingame_RemoveMatchingInfo(user.Id, false);
    }
    LoadSceneManager::LoadLobbyScene();
}

// Stores the description under the key that ReconnectToPersonalAIMatch waits for. An error text,
// an unreadable answer or an empty one stores nothing, which leaves that routine to its time
// limit.
void NewGameLiftClientManager::ServerGetCurMatchingAIInfo(const std::string& response) {
    if (response == "ERR_DB" || response == "ERR_NO_RESPONSE" || response == "ERR_INVALID_TOKEN" ||
        response == "ERR_MANY_RESULT" || response == "ERR_NO_DATA") {
        return Log::Info("Ingame/RequestCurMatchingAINickname Response : {0}", response);
    }
    std::optional<Json> answer;
    if (!ReadDeciphered(response, answer)) return;
    if (!answer) return;
    UserInfo::Instance().dataDic.Add("PersonalAIMatchInfo", PersonalAIMatchInfo::Read(*answer));
}

// Starts the network client with the address left by TakeSession, JoinPlacedSeat or
// ReconnectToNetServer, so one of them has to come first. A network that is already running is not
// started again.
void NewGameLiftClientManager::ConnectToNetServer(EMatchType matchType) {
    const Ref<GameNetworkManagerBase> network = GameNetworkManagerBase::Instance();
    const bool isActive = network && network->IsRunning();
    Log::Info("{0} : {1}, is Network Active({2})", "NewGameLiftClientManager", "ConnectToNetServer", isActive);
    if (isActive) {
        Log::Info("Already Started NetworkManager..");
    } else if (network) {
        network->StartNetClient(m_connectedServerIp, m_connectedServerPort, matchType);
    }
    // Runs on every path, even if no client was started, so no poll or wait of the matchmaking
    // goes on into the match.
    StopAllRoutines();
}

}  // namespace duelgate
