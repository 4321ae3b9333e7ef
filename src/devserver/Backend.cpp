/*
 * Answers HTTP requests and channel events over one database that the stores share. An HTTP
 * command passes from OnRequest to RunCommand, which opens the envelope, works out the caller,
 * checks the access and runs the handler in one transaction. A channel event passes from
 * OnChannelEvent through Answer to Run, which also holds a transaction but gathers the messages in
 * the outbox until the commit. Password work is done in the background, and its result comes back
 * through a Run of its own. The two paths also meet outside the database: a token granted to a
 * channel by GrantMatchServer is what lets a match server's commands through.
 */
#include "devserver/Backend.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "devserver/BundleFiles.h"
#include "devserver/Commands.h"
#include "devserver/Envelope.h"
#include "devserver/Secrets.h"
#include "platform/log/Log.h"
#include "platform/text/Format.h"
#include "platform/time/Clock.h"

namespace duelgate::devserver {
namespace {

// The slash at the end belongs to the prefix, so "/clusterX" is no command; the command's name is
// whatever follows the slash.
constexpr std::string_view kCommandPrefix = "/cluster/";
/// The reachability check, which must answer a body that is not empty.
constexpr std::string_view kReachabilityPath = "/cluster";
constexpr std::string_view kVersionPath = "/main/RequestApplicationVersion";
constexpr std::string_view kFilePrefix = "/fileserver/DEV/Android/";

constexpr int kOk = 200;
constexpr int kBadRequest = 400;
constexpr int kNotFound = 404;

// The body is the bare word, not sealed in an envelope. The status stays 200 unless the caller
// names another, so a refusal such as ERR_DB or ERR_INVALID_TOKEN differs from a success only in
// its body.
HttpAnswer Word(std::string_view word, int status = kOk) {
    return {.status = status, .body = std::string(word)};
}

/// The token, which a request carries as a text or as null.
std::string TokenOf(const Json& request) {
    // A missing key, a null and a value that is no text all give the empty text, which RunCommand
    // takes as a caller without a token.
    const Json* token = request.Find("token");
    return token && token->IsText() ? token->ToText() : "";
}

/// The longest request id that is kept: the game's are 32 digits.
constexpr size_t kLongestRequestId = 64;

/// The client's id of a request that it may send again; nothing for one sent without.
std::optional<std::string> RequestIdOf(const Json& request) {
    const Json* id = request.Find("RequestID");
    if (!id || id->IsNull()) return std::nullopt;
    // A malformed id is thrown out rather than ignored: run without its id, the command could act
    // a second time when it is sent again. The length is counted in bytes, so 64 pass and 65 do
    // not.
    if (!id->IsText() || id->ToText().empty() || id->ToText().size() > kLongestRequestId) {
        throw MissingKey("the key \"RequestID\" is no text of up to 64 characters");
    }
    return id->ToText();
}

}  // namespace

// Members are set up in the order in which the class declares them, whatever the order here. That
// order must keep the settings first, the hold on the store ahead of the database, and the
// database and the rules ahead of the stores. Some stores also take others: the trophies need the
// accounts, and the settlements need both.
Backend::Backend(BackendSettings settings, ChannelOutput& output, std::optional<int> keptStoreHold)
    : backendSettings(std::move(settings)),
      channelOutput(output),
      storeHold(Database::Hold(backendSettings.database, keptStoreHold)),
      database(backendSettings.database, Secrets::KeyFileOf(backendSettings.database)),
      gameRules(Rules::ReadFolder(backendSettings.tables)),
      accountStore(std::make_unique<Accounts>(database, gameRules)),
      trophyStore(std::make_unique<Trophies>(database, gameRules, *accountStore)),
      timeBoxStore(std::make_unique<TimeBoxes>(database, gameRules)),
      attendanceStore(std::make_unique<Attendance>(database, gameRules)),
      questStore(std::make_unique<Quests>(database, gameRules)),
      deckStore(std::make_unique<Decks>(database, gameRules, *accountStore)),
      friendStore(
          std::make_unique<Friends>(database, *accountStore, backendSettings.chat.keptLines,
                                    Friends::RequestLimits{.sent = backendSettings.friendRequests.sent,
                                                           .received = backendSettings.friendRequests.received})),
      settlementStore(std::make_unique<Settlements>(database, gameRules, *accountStore, *trophyStore)),
      shopStore(std::make_unique<Shop>(database, gameRules)),
      seasonStore(std::make_unique<Seasons>(database, backendSettings)),
      requestAnswers(std::make_unique<RequestAnswers>(
          database, RequestAnswers::Limits{.keptSeconds = backendSettings.requestAnswers.seconds,
                                           .perAccount = backendSettings.requestAnswers.perAccount})),
      passwordFailures(backendSettings.passwordFailures),
      transferCodeFailures(backendSettings.transferCodeFailures) {
    fleet.SetServerLimit(backendSettings.matchServers);
    fleet.SetReadyLimit(std::chrono::seconds(backendSettings.matchServerReadySeconds));
    // The match servers that an earlier run of the backend started, and that still run, go on with their matches.
    fleet.Keep(database);
    // And what their players kept of them for a rejoin; what they kept of a match that is gone goes with it.
    matchmaking.Keep(database);
    // This asks the fleet which matches still run, so it follows fleet.Keep; before that call the
    // fleet would not yet hold the matches of the earlier run.
    matchmaking.ForgetEndedMatches(fleet);
    accountStore->SetClockResume(backendSettings.clockResumeSeconds);
    attendanceStore->SetClockResume(backendSettings.clockResumeSeconds);
    questStore->SetClockResume(backendSettings.clockResumeSeconds);
    // A player who is online hears of the season's reward at once; the others find it in the lobby.
    seasonStore->OnEarned([this](const std::string& accountId, const Json& record) {
        // During a step of the season's end the outbox is open, so this message waits for the
        // step's commit and is dropped if the step fails.
        if (const auto channel = ConnectionOf(accountId))
            Emit(*channel, "ReceiveSeasonReward", Envelope::SealJson(record));
    });
    // The end of a season with many accounts is settled a step at a time, with the players answered between.
    seasonStore->SettleLater([this](std::function<void()> step) {
        // A step asks for its successor while it is still running, when its own length is not yet
        // known. The successor is parked here, and SettleSeasonStep schedules it once the length
        // has been measured.
        if (isSettlingSeasonStep) {
            nextSeasonStep = std::move(step);
            return;
        }
        ScheduleSeasonStep(std::move(step));
    });
}

// Puts the step off by the length of the one before it, as SettleSeasonStep measured it. After a
// step of 700 ms the next waits 700 ms, or kPauseBetweenSteps if that is longer.
void Backend::ScheduleSeasonStep(std::function<void()> step) {
    // The pause is no shorter than the step before it, so that the steps take at most half of the time of the thread
    // that answers the players, however busy the machine is.
    Later(std::max(Seasons::kPauseBetweenSteps, lastSeasonStep),
          [this, step = std::move(step)] { SettleSeasonStep(step); });
}

void Backend::SettleSeasonStep(const std::function<void()>& step) {
    // No one is answered for a step, and a step that a power cut undoes is settled again in its turn, so its commit
    // waits for the disk only when the log starts over, and never for the log's copy into the file, which a thread of
    // the background makes. The players hear of their rewards once the step is committed.
    const auto start = std::chrono::steady_clock::now();
    // From here until SendHeld, Emit and AfterCommit queue instead of acting.
    outbox.emplace();
    isSettlingSeasonStep = true;
    try {
        Database::Transaction transaction(database, Database::Durability::Later);
        step();
        transaction.Commit();
    } catch (const std::exception& error) {
        // The transaction has gone out of scope without a commit, so the queued messages speak of
        // rewards that were not stored. A successor that the step asked for before it failed is
        // still scheduled below.
        outbox->clear();
        Log::Error("Backend : the end of the season could not be settled further, {0}", error.what());
    }
    isSettlingSeasonStep = false;
    SendHeld("a step of the season's end");
    // Taken after the sends, so that their time counts towards the pause too. It is rounded up:
    // 0.4 ms becomes 1 ms, never 0.
    lastSeasonStep = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The exchange empties the slot before the step is scheduled, so that one parked step cannot
    // be scheduled twice.
    if (nextSeasonStep) ScheduleSeasonStep(*std::exchange(nextSeasonStep, std::nullopt));
    // One copy of the log runs at a time, and a log shorter than kCheckpointPages is left to grow.
    if (isCheckpointing || database.LogPages() < Database::kCheckpointPages) return;
    isCheckpointing = true;
    channelOutput.Background(
        [this] {
            try {
                // The copy uses a database object of its own, opened at the first need and kept
                // for later ones, so that the one that answers the players is not used from the
                // background thread.
                if (!checkpointer) checkpointer = std::make_unique<Database>(database.File());
                checkpointer->Checkpoint();
            } catch (const std::exception& error) {
                // The log keeps what it holds, and the next commit that waits for the disk copies it.
                Log::Warning("Backend : the store's log was not copied into the file, {0}", error.what());
            }
        },
        [this] { isCheckpointing = false; });
}

Backend::~Backend() = default;

HttpAnswer Backend::OnRequest(const HttpExchange& request) {
    const std::string_view path = request.path;
    if (request.method == "GET" && (path == kCommandPrefix || path == kReachabilityPath)) {
        return Word("SUCCEED");
    }
    // The size check leaves a POST to "/cluster/" itself to the 404 below, since it names no
    // command.
    if (request.method == "POST" && path.starts_with(kCommandPrefix) && path.size() > kCommandPrefix.size()) {
        return RunCommand(request, path.substr(kCommandPrefix.size()));
    }
    if (request.method == "POST" && path == kVersionPath) return VersionCheck(request);
    if (request.method == "GET" && path.starts_with(kFilePrefix)) return BundleFile(path.substr(kFilePrefix.size()));

    Log::Warning("Backend : no such address, {0} {1}", request.method, request.path);
    return Word("ERR_NOT_FOUND", kNotFound);
}

// Gives the reason for the log, or nothing when the caller may go on. The sender does not see the
// reason, only ERR_INVALID_TOKEN. A request whose "ID" is missing or of the wrong kind throws
// MissingKey instead, which RunCommand answers with ERR_INVALID_PACKET.
std::optional<std::string> Backend::Refusal(const Command& command, const Json& request, const Caller& caller) {
    switch (command.access) {
        case Access::Anyone: return std::nullopt;
        case Access::Self:
            // The token is judged before the "ID", so a caller without a player's token is refused
            // as such even if the key is missing too.
            if (!caller.playerId) return "no player's token";
            if (!request["ID"].IsText()) throw MissingKey("the key \"ID\" is missing");
            if (request["ID"].ToText() != *caller.playerId) return "the token is another player's";
            return std::nullopt;
        case Access::AnyPlayer:
            if (!caller.playerId) return "no player's token";
            return std::nullopt;
        case Access::MatchServer: {
            if (!caller.gameSessionId) return "no match server's token";
            // The match is looked up for each command, so a token stops counting once the fleet
            // has forgotten its match, even while the token is still kept.
            const Fleet::GameSession* session = fleet.FindGameSession(*caller.gameSessionId);
            if (!session) return "no match that the fleet placed";
            const Json* id = request.Find("ID");
            // A match server may leave out "ID" for a command about the match as a whole. If it
            // names a player, that player must be one of this match's, or one server could write
            // for the players of another.
            if (!id || id->IsNull()) return std::nullopt;
            if (!id->IsText()) throw MissingKey("the key \"ID\" is no text");
            const auto isNamed = [&](const Fleet::PlayerSession& player) { return player.playerId == id->ToText(); };
            if (std::ranges::none_of(session->playerSessions, isNamed)) return "\"ID\" plays in another match";
            return std::nullopt;
        }
        case Access::SelfOrMatchServer: {
            // The token decides which rule applies: with a match server's token the request is
            // judged as that server's, otherwise as the player's own.
            const Access either = caller.gameSessionId ? Access::MatchServer : Access::Self;
            // The plain match server rule lets a request without "ID" pass. A command open to both
            // sides is about one player, so here the key is required from the server as well.
            if (either == Access::MatchServer && !request["ID"].IsText()) throw MissingKey("the key \"ID\" is missing");
            return Refusal(Command{command.name, either, command.handler}, request, caller);
        }
        case Access::Developer:
            if (!backendSettings.developerCommands) return "developer commands are off";
            if (!caller.playerId) return "no player's token";
            return std::nullopt;
    }
    // Reached only for a value outside the cases above, which is refused rather than let through.
    return "an unknown access";
}

// The order matters: the envelope is opened before the store is touched, the rate is taken before
// the access is checked, and the access is checked before a kept answer is given out. Each return
// before the commit leaves the transaction undone.
HttpAnswer Backend::RunCommand(const HttpExchange& exchange, std::string_view name) {
    const Command* command = Commands::Find(name);
    if (!command) {
        Log::Warning("Backend : no command {0}", name);
        return Word("ERR_UNKNOWN_COMMAND", kNotFound);
    }
    const auto request = Envelope::OpenRequest(exchange.body);
    if (!request) {
        Log::Warning("Backend : {0} came in a bad envelope", name);
        return Word("ERR_INVALID_PACKET", kBadRequest);
    }

    try {
        // Opened ahead of the token's lookup, so that the session, the handler's writes and the
        // kept answer all belong to one transaction.
        Database::Transaction transaction(database);
        Caller caller;
        const std::string token = TokenOf(*request);
        if (!token.empty()) {
            caller.playerId = accountStore->SessionOwner(token);
            // A ban also ends what a session begun before it may do.
            if (caller.playerId && backendSettings.BanOf(*caller.playerId, Clock::UtcNow())) {
                Log::Warning("Backend : {0} is banned, so its session counts for nothing", *caller.playerId);
                caller.playerId.reset();
            }
            // The tokens are kept by fingerprint, so the token that came is put through the same
            // function before it is looked up. This is tried whether or not the token is also a
            // player's.
            if (const auto server = matchServerTokens.find(Secrets::Fingerprint(token));
                server != matchServerTokens.end()) {
                caller.gameSessionId = server->second.gameSessionId;
            }
        }
        // Commands that are refused further down use up the rate as well. A request without a
        // valid player's token is not counted here.
        if (caller.playerId && !HasRoomForRequest(*caller.playerId)) return Word("ERR_DB");
        if (const auto refusal = Refusal(*command, *request, caller)) {
            Log::Warning("Backend : {0} refused, {1}", name, *refusal);
            return Word("ERR_INVALID_TOKEN");
        }
        // The key is read only for commands that answer once, so a malformed "RequestID" on
        // another command is no reason to refuse it.
        const std::optional<std::string> requestId = command->answersOnce ? RequestIdOf(*request) : std::nullopt;
        const DateTime now = Clock::UtcNow();
        if (requestId && caller.playerId) {
            // The handler is not run again. If a purchase was stored but its answer got lost on
            // the way, the same id brings back the first answer and buys nothing more.
            if (auto first = requestAnswers->Find(*caller.playerId, *requestId, now)) {
                Log::Info("Backend : {0} of {1} came again, and has its first answer", name, *caller.playerId);
                return {.body = std::move(*first)};
            }
        }
        CommandCall call{*request, caller, *this, exchange.peerAddress};
        // Noted just before the handler, so that the comparison afterwards sees only what the
        // handler wrote.
        const int64_t changes = database.Changes();
        Reply reply = command->handler(call);
        KeepClocksIfWritten(changes);
        // Kept in the handler's own transaction, so that the change and its answer are stored
        // together or not at all. It comes after the clocks' check because this row is itself a
        // change, and would make a command that only read look like one that wrote.
        if (requestId && caller.playerId) requestAnswers->Keep(*caller.playerId, *requestId, reply.body, now);
        transaction.Commit();
        return {.body = std::move(reply.body)};
    } catch (const MissingKey& error) {
        // The first catch that fits wins, so the particular errors stand ahead of std::exception.
        // Only a malformed request gets status 400; a missing record and a passed limit are told
        // by the word alone.
        Log::Warning("Backend : {0} refused, {1}", name, error.what());
        return Word("ERR_INVALID_PACKET", kBadRequest);
    } catch (const NoRecord& error) {
        Log::Warning("Backend : {0}, {1}", name, error.what());
        return Word("ERR_MISMATCH_KEY");
    } catch (const OverLimit& error) {
        Log::Warning("Backend : {0} refused, {1}", name, error.what());
        return Word("ERR_DB");
    } catch (const std::exception& error) {
        // The store, or the tables behind an answer. The transaction is undone.
        Log::Error("Backend : {0} failed, {1}", name, error.what());
        return Word("ERR_DB");
    }
}

bool Backend::HasRoomForRequest(const std::string& accountId) {
    // Accounts whose rates are kept at once before those that have all their room again are forgotten.
    constexpr size_t kKeptRates = 4096;
    const double now = Clock::RealNow();
    // This is where the tidying starts, not a cap: if no rate is full again, nothing is forgotten
    // and the map grows on. Forgetting a full rate loses nothing, because a new one starts with
    // the same room.
    if (accountRates.size() >= kKeptRates) {
        for (auto kept = accountRates.begin(); kept != accountRates.end();) {
            kept = kept->second.IsFull(now) ? accountRates.erase(kept) : std::next(kept);
        }
    }
    const BackendSettings::RequestRate& limits = backendSettings.accountRequests;
    // An existing rate is left as it is by try_emplace; the limits count only for an account that
    // has none yet.
    RequestRate& rate = accountRates.try_emplace(accountId, limits.burst, limits.perSecond, now).first->second;
    if (rate.Take(now) == 0) return true;
    // The exchange sets the mark and gives back its old value, so a run of refusals writes one
    // warning and not one for each request.
    if (!std::exchange(rate.isTold, true)) {
        Log::Warning(
            "Backend : {0} sends more than {1} requests at once and {2} a second after them, so they are "
            "refused until it sends fewer",
            accountId, limits.burst, limits.perSecond);
    }
    return false;
}

// Has to be called before the commit, so that the clocks are stored with the change that relied on
// them.
void Backend::KeepClocksIfWritten(int64_t changesBefore) {
    // A command that changed nothing has acted on nothing: a read neither waits for the file nor writes to it.
    if (database.Changes() != changesBefore) accountStore->KeepClocks();
}

HttpAnswer Backend::VersionCheck(const HttpExchange& exchange) {
    // The request is opened only to check its envelope; nothing in it affects the answer.
    if (!Envelope::OpenRequest(exchange.body)) {
        Log::Warning("Backend : the version check came in a bad envelope");
        return Word("ERR_INVALID_PACKET", kBadRequest);
    }
    // One moment serves the whole answer. With no maintenance set, "StartDate" and "EndDate" are
    // therefore exactly equal.
    const DateTime now = Clock::UtcNow();
    const bool isBlock = backendSettings.IsClosed(now);
    return {.body = Envelope::SealJson(Json{
                {"Verison", backendSettings.liveVersion},
                {"IsBlock", isBlock},
                {"StartDate", backendSettings.maintenanceStart.value_or(now)},
                {"EndDate", backendSettings.maintenanceEnd.value_or(now)},
                {"Title", backendSettings.maintenanceTitle},
                {"Body", backendSettings.maintenanceBody},
            })};
}

HttpAnswer Backend::BundleFile(std::string_view name) {
    if (name == BundleFiles::kListName || name == BundleFiles::kListCopyName) {
        return {.contentType = "application/xml; charset=utf-8", .body = BundleFiles::List(backendSettings.bundles)};
    }
    const auto file = BundleFiles::Find(backendSettings.bundles, name);
    if (!file) {
        // The name comes from the request, so it is written to the log only if it is a plain one.
        Log::Warning("Backend : no bundle file {0}", BundleFiles::IsPlainName(name) ? name : "of that name");
        return Word("ERR_NOT_FOUND", kNotFound);
    }
    return {.contentType = "application/octet-stream", .file = file};
}

void Backend::OnChannelOpen(ChannelId channel, const std::string& peerAddress) {
    connections[channel] = {peerAddress};
    // The game signs in as soon as its channel opens, or asks again on a new connection if this one is gone.
    channelOutput.Later(std::chrono::seconds(backendSettings.connections.logInSeconds), [this, channel] {
        // The connection is looked up anew by its id, because it may have closed while the timer
        // ran. Signing out does not clear hasSignedIn, so this closes only a connection that has
        // had neither a log-in nor a match server's token.
        const Connection* connection = FindConnection(channel);
        if (!connection || connection->hasSignedIn) return;
        Log::Info("Backend : connection {0} from {1} did not log in in time, so it is closed", channel,
                  connection->peerAddress);
        channelOutput.Close(channel);
    });
}

void Backend::OnChannelEvent(ChannelId channel, std::string_view name, std::optional<std::string> argument) {
    Connection* connection = FindConnection(channel);
    if (!connection) return;
    const ChannelEvent* event = ChannelEvents::Find(name);
    if (!event) return Log::Warning("Backend : no channel event {0}", name);
    // A ban also ends what a connection signed in before it may do: it counts as signed in nowhere, and nothing waits
    // on it for a log-in any more.
    if (!connection->accountId.empty() && backendSettings.BanOf(connection->accountId, Clock::UtcNow())) {
        // The account is taken off the connection before LeaveFriends runs, so that ConnectionOf
        // no longer finds it here by then.
        const std::string accountId = std::exchange(connection->accountId, {});
        Log::Warning("Backend : {0} is banned, so its connection {1} counts for nothing", accountId, channel);
        // Without this mark the connection would look like one that has yet to log in, and its
        // events would be held for that.
        connection->isPutOut = true;
        LeaveFriends(*this, accountId);
    }

    // An event that needs to know its sender may overtake the log-in, so it waits instead of
    // failing. On a connection that was put out, or that has no room left, it is answered now
    // without an account.
    if (event->namesSender && connection->accountId.empty() && !connection->isPutOut &&
        HasRoomToHold(*connection, argument)) {
        Log::Info("Backend : {0} waits for a log-in on connection {1}", name, channel);
        connection->held.emplace_back(std::string(name), std::move(argument));
        if (connection->held.size() == 1) {
            // Only the first held event starts a timer, which serves those after it. The count
            // tells an old timer from a new one: the first hold makes it 1, the release at the
            // log-in 2, and a later hold 3. The timer that remembers 1 then finds 3 and does
            // nothing.
            channelOutput.Later(kSignInWait, [this, channel, hold = ++connection->holdCount] {
                const Connection* waiting = FindConnection(channel);
                if (waiting && waiting->holdCount == hold) ReleaseHeld(channel);
            });
        }
        return;
    }
    Answer(channel, *event, argument);
    // Once a log-in is answered, what waited for it goes under that account; without one it is refused at its time.
    if (const Connection* after = FindConnection(channel); after && !after->accountId.empty()) ReleaseHeld(channel);
}

bool Backend::HasRoomToHold(const Connection& connection, const std::optional<std::string>& argument) const {
    size_t bytes = argument ? argument->size() : 0;
    // The new argument is counted with those already held; the events' names are not.
    for (const auto& [name, held] : connection.held) bytes += held ? held->size() : 0;
    // The number is compared before the new event is added: with a limit of 8, the eighth finds 7
    // held and is kept, and the ninth is not. The bytes may reach their limit exactly.
    if (std::cmp_less(connection.held.size(), backendSettings.heldEvents) && bytes <= backendSettings.heldBytes) {
        return true;
    }
    Log::Warning("Backend : a connection from {0} holds as much as it may for a log-in, so what comes is answered now",
                 connection.peerAddress);
    return false;
}

void Backend::ReleaseHeld(ChannelId channel) {
    Connection* connection = FindConnection(channel);
    if (!connection || connection->held.empty()) return;
    // The queue is emptied before the first answer, so that a call made meanwhile finds nothing to
    // answer a second time. The raised count below retires the timer that was waiting.
    const auto held = std::exchange(connection->held, {});
    ++connection->holdCount;
    for (const auto& [name, argument] : held) {
        // An answer may end the connection, and the rest of the queue then goes with it.
        if (!FindConnection(channel)) return;
        // Only events that Find knew were held, so the result needs no check.
        Answer(channel, *ChannelEvents::Find(name), argument);
    }
}

// The handler runs even if the argument was bad. It then gets no payload, just as for an event
// sent without one, so it has to cope with that. Valid JSON that is no object, such as [1], counts
// as bad too.
void Backend::Answer(ChannelId channel, const ChannelEvent& event, const std::optional<std::string>& argument) {
    std::optional<Json> payload;
    if (argument) {
        const auto plain = Envelope::Open(*argument);
        if (plain) payload = Json::TryParse(*plain);
        if (!payload || !payload->IsObject()) {
            payload.reset();
            Log::Warning("Backend : {0} came in a bad envelope", event.name);
        }
    }
    Run(channel, event.name, event.result, payload, event.handler);
}

// Runs a handler in a transaction and sends its messages afterwards. It must not be called from
// within a handler: the outbox is a single one, and a second call would throw away what the first
// had queued.
void Backend::Run(ChannelId channel, std::string_view name, std::string_view result, const std::optional<Json>& payload,
                  const std::function<void(ChannelCall& call)>& handler) {
    outbox.emplace();
    try {
        Database::Transaction transaction(database);
        ChannelCall call{payload, channel, *this, result};
        const int64_t changes = database.Changes();
        handler(call);
        KeepClocksIfWritten(changes);
        transaction.Commit();
    } catch (const std::exception& error) {
        Log::Error("Backend : {0} failed, {1}", name, error.what());
        // Replaces all that the handler had queued, since it spoke of changes that are undone,
        // with one ERR_DB under the name the client waits for. The name is copied because the view
        // may not last as long as the queued action.
        outbox = {{[this, channel, result = std::string(result)] { channelOutput.Emit(channel, result, "ERR_DB"); }}};
    }
    SendHeld(name);
}

void Backend::SendHeld(std::string_view after) {
    // The outbox is taken away and closed before the first send, so that an action which itself
    // calls Emit or AfterCommit acts at once instead of adding to the list being walked.
    const auto sends = std::move(*outbox);
    outbox.reset();
    // Each goes out whatever became of another: what was committed is answered.
    for (const auto& send : sends) {
        try {
            send();
        } catch (const std::exception& error) {
            Log::Error("Backend : after {0}, {1}", after, error.what());
        }
    }
}

// Works in three stages: the limits are checked after the current commit, the password is hashed
// in the background, and `then` gets the hash in a new transaction. `then` runs even if the
// connection has closed meanwhile, so it must not count on finding it.
void Backend::HashPasswordThen(ChannelId channel, std::string_view result, std::string password,
                               std::function<void(ChannelCall& call, const std::string& hash)> then) {
    AfterCommit([this, channel, result = std::string(result), password = std::move(password),
                 then = std::move(then)]() mutable {
        Connection* connection = FindConnection(channel);
        if (!connection) return;
        const BackendSettings::PasswordSignUps& limits = backendSettings.passwordSignUps;
        // Nothing here lowers this count again, so it covers the whole life of the connection,
        // unlike the count of password checks in CheckPasswordThen.
        if (connection->passwordSignUps >= limits.perConnection) {
            Log::Warning(
                "Backend : connection {0} from {1} has signed up with a password {2} times, as often as it "
                "may",
                channel, connection->peerAddress, limits.perConnection);
            return channelOutput.Emit(channel, result, "ERR_DB");
        }
        // This count is shared with the password checks, so sign-ups and log-ins together stay
        // within atOnce.
        if (passwordSignUpsAtOnce >= limits.atOnce) {
            Log::Warning("Backend : {0} password sign-ups are being hashed, so one from {1} is refused", limits.atOnce,
                         connection->peerAddress);
            return channelOutput.Emit(channel, result, "ERR_DB");
        }
        ++connection->passwordSignUps;
        ++passwordSignUpsAtOnce;
        // Shared by the two functions below: the background one writes it and the one after it
        // reads it.
        auto hash = std::make_shared<std::string>();
        channelOutput.Background([hash, password = std::move(password)] { *hash = Secrets::HashPassword(password); },
                                 [this, channel, result, hash, then = std::move(then)] {
                                     // Lowered before anything that could fail, or a failed
                                     // sign-up would keep its place for good.
                                     --passwordSignUpsAtOnce;
                                     Run(channel, "a password sign-up", result, std::nullopt, [&](ChannelCall& call) {
                                         // A text left empty means that the hashing failed. The
                                         // throw makes Run answer ERR_DB, so no account is stored
                                         // without a hash.
                                         if (hash->empty()) throw std::runtime_error("the password was not hashed");
                                         then(call, *hash);
                                     });
                                 });
    });
}

// Checks and counts in one call. MaySignUpFrom alone only asks, and uses up nothing.
bool Backend::TakeSignUp(const std::string& peerAddress) {
    if (!MaySignUpFrom(peerAddress)) return false;
    recentSignUps.push_back({Clock::RealNow(), peerAddress});
    ++recentSignUpsByAddress[peerAddress].count;
    return true;
}

bool Backend::MaySignUpFrom(const std::string& peerAddress) {
    const BackendSettings::SignUps& limits = backendSettings.signUps;
    const double now = Clock::RealNow();
    // Entries are added at the back with the time of their making, so the oldest is in front and
    // the loop may stop at the first that still counts. With a window of 60 s, a sign-up made at
    // 100 counts no more from 160 on.
    while (!recentSignUps.empty() && now - recentSignUps.front().at >= limits.seconds) {
        const auto oldest = recentSignUpsByAddress.find(recentSignUps.front().address);
        if (oldest != recentSignUpsByAddress.end()) {
            // Once an entry has aged out there is room again, so the next refusal is worth a new
            // warning.
            oldest->second.isRefusalTold = false;
            // An address without recent sign-ups is dropped, so the map holds no more addresses
            // than the queue has entries.
            if (--oldest->second.count <= 0) recentSignUpsByAddress.erase(oldest);
        }
        recentSignUps.pop_front();
        isSignUpRefusalTold = false;
    }
    const auto found = recentSignUpsByAddress.find(peerAddress);
    if (found != recentSignUpsByAddress.end() && found->second.count >= limits.perAddress) {
        AddressSignUps& address = found->second;
        if (!std::exchange(address.isRefusalTold, true)) {
            Log::Warning(
                "Backend : {0} has made {1} accounts within {2} s, so its sign-ups are refused until the "
                "oldest is that old",
                peerAddress, address.count, limits.seconds);
        }
        return false;
    }
    // Asked after the address's own limit, so an address that has used up its share is refused for
    // that, and does not set off the warning about all addresses together.
    if (std::ssize(recentSignUps) >= limits.total) {
        if (!std::exchange(isSignUpRefusalTold, true)) {
            Log::Warning(
                "Backend : {0} accounts were made within {1} s, so sign-ups are refused until the oldest is "
                "that old",
                recentSignUps.size(), limits.seconds);
        }
        return false;
    }
    return true;
}

// Lets a caller ask before it starts a log-in. The answer is no reservation: CheckPasswordThen
// asks again after the commit, when other checks may have taken the places. A connection that is
// gone has no room.
bool Backend::HasRoomToCheckPassword(ChannelId channel) {
    const Connection* connection = FindConnection(channel);
    const BackendSettings::PasswordSignUps& limits = backendSettings.passwordSignUps;
    return connection && connection->passwordChecks < limits.perConnection && passwordSignUpsAtOnce < limits.atOnce;
}

void Backend::CheckPasswordThen(ChannelId channel, std::string_view result, std::string password, std::string hash,
                                std::function<void(ChannelCall& call, bool matches)> then) {
    AfterCommit([this, channel, result = std::string(result), password = std::move(password), hash = std::move(hash),
                 then = std::move(then)]() mutable {
        Connection* connection = FindConnection(channel);
        if (!connection) return;
        const BackendSettings::PasswordSignUps& limits = backendSettings.passwordSignUps;
        if (!HasRoomToCheckPassword(channel)) {
            // Names the count that reached its limit: the connection's own if that is full,
            // otherwise the one shared by all.
            Log::Warning(
                "Backend : {0} password checks are under way, so a log-in from {1} is refused",
                connection->passwordChecks >= limits.perConnection ? connection->passwordChecks : passwordSignUpsAtOnce,
                connection->peerAddress);
            return channelOutput.Emit(channel, result, "ERR_DB");
        }
        ++connection->passwordChecks;
        ++passwordSignUpsAtOnce;
        // Starts as false, so a check that does not finish counts as a wrong password.
        auto matches = std::make_shared<bool>(false);
        channelOutput.Background([matches, password = std::move(password),
                                  hash = std::move(hash)] { *matches = Secrets::CheckPassword(password, hash); },
                                 [this, channel, result, matches, then = std::move(then)] {
                                     // The shared place is given back before the connection is
                                     // looked up, because the check has ended even if its
                                     // connection has gone. In that case the answer is dropped and
                                     // `then` does not run.
                                     --passwordSignUpsAtOnce;
                                     Connection* checked = FindConnection(channel);
                                     if (!checked) return;
                                     --checked->passwordChecks;
                                     Run(channel, "a password log-in", result, std::nullopt,
                                         [&](ChannelCall& call) { then(call, *matches); });
                                 });
    });
}

// The name is copied because the action may run only after the caller's text is gone.
void Backend::Emit(ChannelId channel, std::string_view name, std::optional<std::string> argument) {
    AfterCommit([this, channel, name = std::string(name), argument = std::move(argument)] {
        channelOutput.Emit(channel, name, argument);
    });
}

// Outside Run and SettleSeasonStep no outbox is open, and the action runs at once, on the caller's
// stack.
void Backend::AfterCommit(std::function<void()> action) {
    if (!outbox) return action();
    outbox->push_back(std::move(action));
}

void Backend::Later(std::chrono::milliseconds delay, std::function<void()> action) {
    channelOutput.Later(delay, std::move(action));
}

const Fleet::GameSession* Backend::LiveMatchOf(const std::string& playerId) {
    for (const Fleet::GameSession* session : fleet.GameSessionsOfPlayer(playerId)) {
        // Settled is asked for this one player, so someone whose result is stored is free for
        // another match while the others still play.
        if (session->status != "TERMINATED" && !settlementStore->IsSettled(playerId, session->gameSessionId)) {
            return session;
        }
    }
    return nullptr;
}

// ShareRefusalOf counts the charges as they stand and drops none itself, so this has to run first,
// or ended matches would still use up a share.
void Backend::ForgetEndedCharges() {
    std::erase_if(matchCharges, [&](const MatchCharge& charge) {
        const Fleet::GameSession* session = fleet.FindGameSession(charge.gameSessionId);
        return !session || session->status == "TERMINATED" ||
               settlementStore->IsSettled(charge.playerId, charge.gameSessionId);
    });
}

std::optional<std::string> Backend::ShareRefusalOf(const std::string& playerId) const {
    const auto channel = ConnectionOf(playerId);
    if (!channel) return "the player is signed in on no connection";
    // ConnectionOf has just found this channel in the same map, so at() does not throw here.
    const std::string& address = connections.at(*channel).peerAddress;
    const auto ofConnection = std::ranges::count(matchCharges, *channel, &MatchCharge::channel);
    // With a limit of 2, a connection with one charge may start another match and one with two may
    // not.
    if (ofConnection >= backendSettings.matchServersPerConnection) {
        return Format("its connection holds {0} matches already", ofConnection);
    }
    // Every player of this machine comes from its loopback, so an address's share there would keep them from the fleet
    // and protect none of them: each connection's share, its sign-ups and the cap on connections bound a script on it.
    if (BackendSettings::IsThisMachine(address)) return std::nullopt;
    // Counted over all connections of the address, so opening another connection does not bring a
    // new share.
    const auto ofAddress = std::ranges::count(matchCharges, address, &MatchCharge::peerAddress);
    if (ofAddress >= backendSettings.matchServersPerAddress) {
        return Format("its address holds {0} matches already", ofAddress);
    }
    return std::nullopt;
}

// Adds one charge for each player of the match who is online. The charge keeps the channel and
// address of this moment, so signing in elsewhere later does not move it. Players without a
// connection are charged nothing.
void Backend::ChargeMatch(const Fleet::GameSession& session) {
    if (session.status == "TERMINATED") return;
    for (const Fleet::PlayerSession& player : session.playerSessions) {
        if (const auto channel = ConnectionOf(player.playerId)) {
            matchCharges.push_back(
                {session.gameSessionId, player.playerId, *channel, connections.at(*channel).peerAddress});
        }
    }
}

bool Backend::HasPlayableDeck(const Account& account) {
    return deckStore->IsPlayable(account.id, account.deckIndex);
}

// The failure counters know a connection by this text, "connection 7" for channel 7.
// OnChannelClose forgets by the same text, so both must be formed here.
std::string Backend::ConnectionKey(ChannelId channel) {
    return Format("connection {0}", channel);
}

void Backend::OnChannelClose(ChannelId channel) {
    passwordFailures.Forget(ConnectionKey(channel));
    transferCodeFailures.Forget(ConnectionKey(channel));
    std::erase_if(matchServerTokens, [&](const auto& entry) {
        // Only tokens tied to no match go with the connection. Those of a match stay, so that its
        // server can still report after this channel has closed; GrantMatchServer drops them once
        // the fleet has forgotten the match.
        return entry.second.channel == channel && entry.second.gameSessionId.empty();
    });
    const auto found = connections.find(channel);
    if (found != connections.end() && !found->second.accountId.empty()) {
        // Copied, because the entry that holds it is erased on the next line. The erasing comes
        // before LeaveFriends so that the account no longer appears connected here.
        const std::string accountId = found->second.accountId;
        connections.erase(found);
        LeaveFriends(*this, accountId);
        return;
    }
    connections.erase(channel);
}

std::optional<ChannelId> Backend::ConnectionOf(std::string_view accountId) const {
    for (const auto& [channel, connection] : connections) {
        // A connection without a log-in has an empty account id, so an empty id is ruled out;
        // otherwise it would match the first of them.
        if (!accountId.empty() && connection.accountId == accountId) return channel;
    }
    return std::nullopt;
}

// The pointer holds only while the connection stays in the map, so code that runs later keeps the
// channel's id and asks again.
Backend::Connection* Backend::FindConnection(ChannelId channel) {
    const auto found = connections.find(channel);
    return found == connections.end() ? nullptr : &found->second;
}

void Backend::SignIn(ChannelId channel, std::string_view accountId) {
    // Stored with the session, so that nothing is written after the log-in's commit.
    friendStore->Seen(accountId, Clock::UtcNow());
    // Only once the session is stored: a log-in that is undone puts nobody out.
    AfterCommit([this, channel, accountId = std::string(accountId)] {
        std::vector<ChannelId> putOut;
        for (auto& [other, connection] : connections) {
            // An account is signed in on one connection at most: the others lose it here, before
            // this one gets it below. A repeated log-in on the same channel puts nothing out.
            if (other == channel || connection.accountId != accountId) continue;
            connection.accountId.clear();
            connection.isPutOut = true;
            putOut.push_back(other);
        }
        if (Connection* connection = FindConnection(channel)) {
            connection->accountId = accountId;
            connection->hasSignedIn = true;
        }
        friendStore->MarkOnline(accountId, true);
        for (const ChannelId other : putOut) {
            Log::Info("Backend : {0} signed in elsewhere, so connection {1} is put out", accountId, other);
            // Sent only now that the map is in its new state. The connection stays open for
            // kPutOutGrace so that the message can arrive, and is then closed if the client has
            // not done so itself.
            channelOutput.Emit(other, "otherConnectLogout", std::nullopt);
            channelOutput.Later(kPutOutGrace, [this, other] {
                if (connections.contains(other)) channelOutput.Close(other);
            });
        }
    });
}

// Leaves hasSignedIn set, so the log-in timer does not close the connection. Later events that
// name their sender wait for a new log-in, as they did before the first.
void Backend::SignOut(ChannelId channel) {
    if (Connection* connection = FindConnection(channel)) connection->accountId.clear();
}

std::string Backend::GrantMatchServer(ChannelId channel, std::string_view gameSessionId) {
    // A connection that asks again holds the newest token only; the tokens of forgotten matches go with them.
    std::erase_if(matchServerTokens, [&](const auto& entry) {
        const MatchServerToken& held = entry.second;
        // An entry with an empty match id is spared by the second test, since the fleet could not
        // find it and it would be taken for a forgotten match.
        return (held.channel == channel && held.gameSessionId == gameSessionId) ||
               (!held.gameSessionId.empty() && !fleet.FindGameSession(held.gameSessionId));
    });
    std::string token = Secrets::NewToken();
    // Only the fingerprint is kept; the token itself goes to the caller and cannot be read back
    // from here.
    matchServerTokens[Secrets::Fingerprint(token)] = {std::string(gameSessionId), channel};
    if (Connection* connection = FindConnection(channel)) {
        connection->gameSessionId = std::string(gameSessionId);
        // Satisfies the log-in timer of OnChannelOpen, though the connection still has no account.
        connection->hasSignedIn = true;
    }
    return token;
}

}  // namespace duelgate::devserver
