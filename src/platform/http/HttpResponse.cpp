/*
 * Stores header fields under lower-cased names, so any spelling finds them; setting a name again
 * replaces its earlier value.
 */
#include "platform/http/HttpResponse.h"

#include <utility>

#include "platform/text/Text.h"

namespace duelgate {

void HttpHeaders::Set(std::string_view name, std::string value) {
    fields[Text::ToLower(name)] = std::move(value);
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    const auto field = fields.find(Text::ToLower(name));
    return field == fields.end() ? std::nullopt : std::optional(field->second);
}

}  // namespace duelgate
