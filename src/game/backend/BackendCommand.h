#pragma once

#include <any>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/NetworkManager.h"
#include "platform/log/Log.h"
#include "platform/text/Json.h"
#include "platform/text/NamedEnum.h"

// The commands of the backend. A family keeps its own in one source file of game/backend: a `BackendCommand` for
// each, and the client's method, which sends it with its values in the order of its keys.
//
//     void OnBoughtGold(NodeJSRestfulManager& client, const BackendReply& reply) {
//         const auto answer = reply.Document();  // Empty for a status word; what is no record throws, and is logged.
//         if (!answer) return;
//         UserInfo::Instance().SetMagicInk(reply.Need<int>(*answer, "Gold"));
//     }
//     const BackendCommand kBuyGold{.path = "RequestBuyGold", .keys = {"ID", "ItemNo"}, .onReply = OnBoughtGold};
//     void NodeJSRestfulManager::RequestBuyGold(std::string ID, std::string ItemNo) { Send(kBuyGold, {ID, ItemNo}); }
//
// A command is counted unless it says otherwise; with `ECounting::AsCallerSays` the method passes its `isCount` on,
// `Send(kCommand, {ID}, isCount)`. A handler runs on the main thread, once the words of `endsOn` have been ruled out.
// It reads the keys that were sent from `BackendReply::request`, so nothing else needs to remember them. What it
// throws ends it with a log line, and then `onUnreadable` runs; a counted request's count is given back all the same,
// and the next reply is delivered. A command whose caller brings its own handler has no `onReply`: the method passes
// the caller's on, `Send(kCommand, {ID}, isCount, callback)`, which gets every reply as it is.

namespace duelgate {

class NodeJSRestfulManager;

/// Whether a command holds the hub's in-flight count until its reply has been handled.
NAMED_ENUM(ECounting, Counted, Uncounted, AsCallerSays);

/// The words that end a handler before it runs, with a log line.
NAMED_ENUM(EEndWords, None, Generic, GenericAndMismatch);

/// A reply as it arrived, with the keys of its request. The text is a bare status word, or is enciphered.
struct BackendReply {
    static constexpr std::string_view kNoResponse = "ERR_NO_RESPONSE";
    static constexpr std::string_view kInvalidToken = "ERR_INVALID_TOKEN";

    bool Is(std::string_view word) const { return text == word; }
    bool IsAnyOf(std::initializer_list<std::string_view> words) const;

    /// "ERR_DB", "ERR_NO_RESPONSE" or "ERR_INVALID_TOKEN".
    bool IsGeneric() const;

    /// Empty for a status word, and for rubbish.
    std::string Deciphered() const;

    /// The enciphered record, a JSON object; nothing if the reply deciphers to nothing. Anything else, null and text
    /// that is no JSON included, throws a `FormatError`: the record did not come, and the handler's unreadable step
    /// runs, as it must where the backend has done its part all the same (an upgrade, a day's claim).
    std::optional<Json> Document() const;

    /// The enciphered record or list; nothing if the reply deciphers to nothing or to null, which would read as an
    /// empty record or list and be stored over what the lobby holds. A document of another kind throws a
    /// `FormatError`, as Json's reading does: a record is read only from an object, a list only from an array.
    template <class T>
    std::optional<T> Read() const {
        const std::optional<Json> document = Parsed();
        if (!document || document->IsNull()) return std::nullopt;
        return document->As<T>();
    }

    /// A member that the handler cannot do without. If it is missing or null, that throws a `FormatError`.
    template <class T>
    T Need(const Json& document, std::string_view key) const {
        if (document[key].IsNull()) Missing(key);
        return document.Get<T>(key);
    }

    /// Logs the command and its text.
    void Note() const;

    std::string_view command;
    std::string text;
    /// What was sent, without the token.
    Json request;

private:
    /// The enciphered JSON document of any kind; nothing if the reply deciphers to nothing.
    std::optional<Json> Parsed() const;

    [[noreturn]] void Missing(std::string_view key) const;
};

/// Enters a backend path in the catalogue of what the client can send, as it is made. Define one at namespace scope
/// for a path that is sent without a `BackendCommand`.
class BackendPath {
public:
    explicit BackendPath(const char* path);

    /// Every path entered, in no order.
    static const std::vector<std::string_view>& Catalogue();

    const char* path;
};

/// A command of the backend.
struct BackendCommand {
    using Handler = void (*)(NodeJSRestfulManager& client, const BackendReply& reply);

    /// Joined to the base address: "RequestBuyGold", "Ingame/GetMatchingInfo".
    const char* path;
    /// The keys that the sending method fills, in order. The token follows them.
    std::vector<std::string_view> keys;
    ECounting counting = ECounting::Counted;
    EEndWords endsOn = EEndWords::Generic;
    /// Every reply is logged first, not only the words that end it.
    bool notesEveryReply = false;
    /// Null for a command whose caller brings its handler.
    Handler onReply = nullptr;
    /// Runs instead of the rest of `onReply` when that throws: a reply that cannot be read, or lacks what it needs.
    Handler onUnreadable = nullptr;
    /// A purchase or an opening that pays: each send goes with a "RequestID" of its own, and a send whose answer was
    /// lost on the way goes again with the same id, which the backend answers once.
    bool resendsOnLoss = false;
    /// Made with the command, from its path.
    BackendPath listed{path};
};

/// The handler of a command whose reply changes nothing.
void OnlyNote(NodeJSRestfulManager& client, const BackendReply& reply);

/// What a caller left in the hub's registry under the name, if it is a `T`.
template <class T>
std::optional<T> FindRegistered(std::string_view name) {
    const Ref<NetworkManager> hub = NetworkManager::Instance();
    if (!hub) return std::nullopt;
    try {
        return hub->objectsForReqeustProcessing.TryGetValue<T>(name);
    } catch (const std::bad_any_cast&) {
        return std::nullopt;
    }
}

}  // namespace duelgate
