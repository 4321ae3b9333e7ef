#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Json.h"

namespace duelgate::devserver {

/// The cipher that the game puts around what it tells the backend, with the keys of the settings "ciphers.payloadKey"
/// and "ciphers.payloadIv". Every client holds these keys, so what deciphers proves nothing about its sender.
class Envelope {
public:
    /// The base64 cipher text of a text.
    static std::string Seal(std::string_view plain);
    static std::string SealJson(const Json& document) { return Seal(document.Write()); }

    /// Nothing for what is not base64 or not enciphered with these keys.
    static std::optional<std::string> Open(std::string_view sealed);

    /// The request inside a body {"packet": sealed JSON object}. Nothing for anything else.
    static std::optional<Json> OpenRequest(std::string_view body);

    /// The body that the game sends: for tests and tools.
    static std::string SealRequest(const Json& request);
};

}  // namespace duelgate::devserver
