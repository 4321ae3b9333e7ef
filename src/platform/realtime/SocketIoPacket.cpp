/*
 * Translates between the text of Socket.IO messages and typed packets, in both directions. Parse
 * recognises the leading type digits, cuts them off its view of the text and hands the rest to the
 * parser for that type, which yields no packet if the JSON does not fit. Write goes the other way,
 * with one overload for each packet type putting the same digits before the data. Nothing is kept
 * between calls.
 */
#include "platform/realtime/SocketIoPacket.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/Json.h"

namespace duelgate::socketio {
namespace {

// A message begins with its Engine.IO type. Type 4 carries a Socket.IO packet, whose own type follows.
constexpr std::string_view kOpen = "0";
constexpr std::string_view kClose = "1";
constexpr std::string_view kPing = "2";
constexpr std::string_view kPong = "3";
constexpr std::string_view kConnect = "40";
constexpr std::string_view kDisconnect = "41";
constexpr std::string_view kEvent = "42";
constexpr std::string_view kConnectError = "44";

constexpr std::string_view kMainNamespace = "/,";
/// The longest timer of a JavaScript server. Deadlines made of such times cannot overflow.
constexpr int64_t kMaxTimeMs = INT32_MAX;

// Leaves the text untouched if the prefix does not match, so Parse can try one type after another
// on the same view.
bool Skip(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

/// Skips a Socket.IO type and the main namespace, which may be spelled out. Any other stays, and fails as JSON.
bool SkipHeader(std::string_view& text, std::string_view type) {
    if (!Skip(text, type)) return false;
    // The result is ignored because the namespace is optional: 42/,["a"] and 42["a"] both leave
    // ["a"].
    Skip(text, kMainNamespace);
    return true;
}

/// Null if it is malformed.
Json ReadJson(std::string_view text) {
    return Json::TryParse(text).value_or(Json());
}

// Refuses 0, negative numbers and anything above `most`, so 2147483648 is no valid ping time while
// 2147483647 is.
std::optional<int64_t> ReadPositive(const Json& number, int64_t most) {
    if (!number.IsInteger()) return std::nullopt;
    const auto value = number.As<int64_t>();
    return value > 0 && value <= most ? std::optional(value) : std::nullopt;
}

std::optional<Packet> ParseOpen(std::string_view text) {
    const Json terms = ReadJson(text);
    const auto intervalMs = ReadPositive(terms["pingInterval"], kMaxTimeMs);
    const auto timeoutMs = ReadPositive(terms["pingTimeout"], kMaxTimeMs);
    // The session id and both ping times are required, since the deadline for pings is made of the
    // two times. A missing or unusable maxPayload is tolerated and leaves the default of Open.
    if (!terms["sid"].IsText() || !intervalMs || !timeoutMs) return std::nullopt;

    Open open{terms["sid"].ToText(), std::chrono::milliseconds(*intervalMs), std::chrono::milliseconds(*timeoutMs)};
    // Older servers do not announce it.
    if (const auto bytes = ReadPositive(terms["maxPayload"], INT64_MAX)) open.maxPayloadBytes = *bytes;
    return open;
}

std::optional<Packet> ParseConnect(std::string_view text) {
    // A bare 40 is valid and gives an empty socket id. It has to be caught here, because empty
    // text is not JSON and would be refused below.
    if (text.empty()) return Connect{};
    const Json details = ReadJson(text);
    if (!details.IsObject()) return std::nullopt;
    return Connect{details["sid"].ToText()};
}

// Accepts the reason either as the `message` of an object or as a plain JSON string.
std::optional<Packet> ParseConnectError(std::string_view text) {
    const Json error = ReadJson(text);
    if (!error.IsObject() && !error.IsText()) return std::nullopt;
    return ConnectError{(error.IsObject() ? error["message"] : error).ToText()};
}

// For 12["chat","hi"] the two digits are skipped, the name is chat and the argument hi. If the
// text is all digits, the search finds no end and the minimum keeps the cut within the text. Items
// after the second are ignored, and a null second item counts as no argument.
std::optional<Packet> ParseEvent(std::string_view text) {
    // Digits ask for an acknowledgement. The event is delivered without one.
    text.remove_prefix(std::min(text.find_first_not_of("0123456789"), text.size()));
    const Json items = ReadJson(text);
    if (!items[0].IsText()) return std::nullopt;
    return Event{items[0].ToText(), items[1].IsNull() ? std::nullopt : std::optional(items[1].ToText())};
}

std::string Join(std::string_view type, const Json& data) {
    return std::string(type) + data.Write();
}

// Has an overload for every alternative of Packet; a new packet type without one would not compile
// in Write.
struct Writer {
    std::string operator()(const Open& open) const {
        return Join(kOpen, {{"sid", open.sessionId},
                            {"upgrades", Json::Array()},
                            {"pingInterval", open.pingInterval.count()},
                            {"pingTimeout", open.pingTimeout.count()},
                            {"maxPayload", open.maxPayloadBytes}});
    }

    std::string operator()(const Close&) const { return std::string(kClose); }
    std::string operator()(const Ping&) const { return std::string(kPing); }
    std::string operator()(const Pong&) const { return std::string(kPong); }
    std::string operator()(const Disconnect&) const { return std::string(kDisconnect); }

    std::string operator()(const Connect& connect) const {
        // With an empty id just 40 is written, the form in which a client asks to join; with an
        // id, an object holding it follows.
        return connect.socketId.empty() ? std::string(kConnect) : Join(kConnect, {{"sid", connect.socketId}});
    }

    std::string operator()(const ConnectError& error) const {
        return Join(kConnectError, {{"message", error.message}});
    }

    std::string operator()(const Event& event) const {
        Json items = Json::Array({event.name});
        // Without an argument the array holds the name alone, which ParseEvent reads back as no
        // argument rather than as empty text.
        if (event.argument) items.Add(*event.argument);
        return Join(kEvent, items);
    }
};

}  // namespace

// Close, ping and pong must match the whole message, so 2probe is not taken for a ping. The other
// types match by prefix, and once one does, its parser alone decides the result.
std::optional<Packet> Parse(std::string_view message) {
    if (message == kClose) return Close{};
    if (message == kPing) return Ping{};
    if (message == kPong) return Pong{};
    if (Skip(message, kOpen)) return ParseOpen(message);
    if (SkipHeader(message, kEvent)) return ParseEvent(message);
    if (SkipHeader(message, kConnect)) return ParseConnect(message);
    if (SkipHeader(message, kConnectError)) return ParseConnectError(message);
    // Both 41 and 41/, end up empty here and are accepted; with anything after them the message is
    // unreadable.
    if (SkipHeader(message, kDisconnect) && message.empty()) return Disconnect{};
    return std::nullopt;
}

std::string Write(const Packet& packet) {
    return std::visit(Writer{}, packet);
}

}  // namespace duelgate::socketio
