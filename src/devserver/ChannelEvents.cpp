/*
 * Keeps the process's one table of channel events, which `ChannelEvents` objects fill and `Find`
 * searches, and lets a handler read its payload and reply through the backend.
 */
#include "devserver/ChannelEvents.h"

#include <vector>

#include "devserver/Backend.h"
#include "devserver/Envelope.h"

namespace duelgate::devserver {
namespace {

// Built at its first use, so that tables at namespace scope in other source files can add rows
// whatever order they are initialized in.
std::vector<ChannelEvent>& Table() {
    static std::vector<ChannelEvent> table;
    return table;
}

}  // namespace

std::string ChannelCall::Text(std::string_view key) const {
    if (!payload) return "";
    const Json& member = (*payload)[key];
    return member.IsArray() || member.IsObject() ? "" : member.ToText();
}

void ChannelCall::Answer(std::string_view word) const {
    backend.Emit(channel, result, std::string(word));
}

void ChannelCall::AnswerSealed(std::string_view text) const {
    backend.Emit(channel, result, Envelope::Seal(text));
}

void ChannelCall::Push(std::string_view event, std::optional<std::string> argument) const {
    backend.Emit(channel, event, std::move(argument));
}

ChannelEvents::ChannelEvents(std::initializer_list<ChannelEvent> rows) {
    Table().insert(Table().end(), rows.begin(), rows.end());
}

// The first row of a name wins; adding rows later may move the table and invalidate the pointer.
const ChannelEvent* ChannelEvents::Find(std::string_view name) {
    for (const ChannelEvent& event : Table()) {
        if (event.name == name) return &event;
    }
    return nullptr;
}

}  // namespace duelgate::devserver
