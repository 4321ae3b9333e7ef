#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devserver/Accounts.h"
#include "platform/text/Json.h"

// The backend's commands. A subject keeps its own in one source file: one row of a `Commands` table for each, with who
// may call it.
//
//     Reply BuyGold(CommandCall& call) { ... return Reply::Document({{"MagicInk", account.magicInk}}); }
//     const Commands kCommands = {{"RequestBuyGold", Access::Self, BuyGold}};

namespace duelgate::devserver {

class Backend;

/// Who may call a command.
enum class Access {
    Anyone,
    /// A signed-in player, about their own "ID".
    Self,
    /// Any signed-in player, about anyone.
    AnyPlayer,
    /// A match server, about its own match.
    MatchServer,
    /// A signed-in player about their own "ID", or the match server of a match that "ID" plays in.
    SelfOrMatchServer,
    /// A signed-in player, and only while the setting devserver.developerCommands is on.
    Developer,
};

/// What a command answers: a status word, or a document or value under the payload cipher.
struct Reply {
    static Reply Word(std::string_view word) { return {std::string(word)}; }
    static Reply Document(const Json& document);
    static Reply Value(std::string_view text);
    /// The one command that answers without the cipher.
    static Reply Plain(const Json& document) { return {document.Write()}; }

    std::string body;
};

/// A request that lacks a key, or has one of the wrong kind.
class MissingKey : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A key that names no record: answered "ERR_MISMATCH_KEY".
class NoRecord : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Who sent a request, as its token says: "ID" proves nothing.
struct Caller {
    std::optional<std::string> playerId;
    std::optional<std::string> gameSessionId;
};

/// One command being answered, inside its transaction.
struct CommandCall {
    /// These throw `MissingKey`.
    std::string Text(std::string_view key) const;
    int Int(std::string_view key) const;
    bool Bool(std::string_view key) const;

    /// The account of "ID"; throws `NoRecord` if there is none. For `Access::Self` that is the caller's.
    Account Subject() const;

    const Json& request;
    const Caller& caller;
    Backend& backend;
    /// Where the request came from, as the socket says.
    std::string_view peerAddress = {};
};

struct Command {
    using Handler = Reply (*)(CommandCall& call);

    const char* name;
    Access access;
    Handler handler;
    /// A purchase or an opening that pays: sent with a "RequestID", it is answered once, and the same id again gets
    /// the first answer and changes nothing, so that a retry after a lost answer pays once. Without the id it runs
    /// each time.
    bool answersOnce = false;
};

/// Adds rows to the table of commands. Define one at namespace scope.
class Commands {
public:
    Commands(std::initializer_list<Command> rows);

    static const Command* Find(std::string_view name);
};

}  // namespace duelgate::devserver
