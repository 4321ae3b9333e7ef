/*
 * Keeps the catalogue of backend paths and gives handlers their reading of a reply: comparing
 * status words, deciphering, parsing and logging. Document and Read both build on Parsed, which
 * yields nothing when the text deciphers to nothing.
 */
#include "game/backend/BackendCommand.h"

#include <algorithm>

#include "game/core/Crypto.h"

namespace duelgate {

namespace {

std::vector<std::string_view>& Paths() {
    // Built on first use, because paths register from namespace-scope objects in several source
    // files, whose order of initialization is not fixed.
    static std::vector<std::string_view> paths;
    return paths;
}

}  // namespace

BackendPath::BackendPath(const char* path) : path(path) {
    // The catalogue stores a view, not a copy, so the text must last as long as a literal does.
    Paths().emplace_back(path);
}

const std::vector<std::string_view>& BackendPath::Catalogue() {
    return Paths();
}

bool BackendReply::IsAnyOf(std::initializer_list<std::string_view> words) const {
    return std::ranges::find(words, text) != words.end();
}

bool BackendReply::IsGeneric() const {
    return IsAnyOf({"ERR_DB", kNoResponse, kInvalidToken});
}

std::string BackendReply::Deciphered() const {
    return Crypto::Decrypt2(text);
}

std::optional<Json> BackendReply::Parsed() const {
    const std::string plain = Deciphered();
    if (plain.empty()) return std::nullopt;
    return Json::Parse(plain);
}

std::optional<Json> BackendReply::Document() const {
    std::optional<Json> document = Parsed();
    if (document && !document->IsObject()) throw FormatError("the reply is not a record");
    return document;
}

void BackendReply::Note() const {
    Log::Info("{0} Response : {1}", command, text);
}

void BackendReply::Missing(std::string_view key) const {
    throw FormatError(Format("the reply lacks \"{0}\"", key));
}

void OnlyNote(NodeJSRestfulManager&, const BackendReply& reply) {
    reply.Note();
}

}  // namespace duelgate
