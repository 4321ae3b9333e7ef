/*
 * Wraps JSON requests in AES-256 and base64 and unwraps them again. OpenRequest undoes SealRequest
 * step by step and gives nothing at the first step that fails.
 */
#include "devserver/Envelope.h"

#include "platform/crypto/Cipher.h"
#include "platform/crypto/Encoding.h"
#include "platform/storage/Settings.h"

namespace duelgate::devserver {
namespace {

// Built anew for each call, so the keys are read from the settings every time.
Cipher PayloadCipher() {
    return Cipher::Aes256(Settings::GetText("ciphers.payloadKey"), Settings::GetText("ciphers.payloadIv"));
}

}  // namespace

std::string Envelope::Seal(std::string_view plain) {
    return ToBase64(PayloadCipher().Encrypt(plain));
}

std::optional<std::string> Envelope::Open(std::string_view sealed) {
    const auto bytes = FromBase64(sealed);
    // Base64 of an empty text decodes without error, so it is refused here, before the cipher.
    if (!bytes || bytes->empty()) return std::nullopt;
    return PayloadCipher().Decrypt(*bytes);
}

std::optional<Json> Envelope::OpenRequest(std::string_view body) {
    const auto outer = Json::TryParse(body);
    if (!outer || !outer->IsObject()) return std::nullopt;
    const Json* packet = outer->Find("packet");
    if (!packet || !packet->IsText()) return std::nullopt;
    const auto plain = Open(packet->ToText());
    if (!plain) return std::nullopt;
    auto request = Json::TryParse(*plain);
    // The inner text has to be an object too; a list or a bare number is refused.
    if (!request || !request->IsObject()) return std::nullopt;
    return request;
}

std::string Envelope::SealRequest(const Json& request) {
    return Json{{"packet", Seal(request.WriteIndented())}}.Write();
}

}  // namespace duelgate::devserver
