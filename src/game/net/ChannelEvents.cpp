/*
 * Gathers the rows of each ReceivedEvents table into one shared list and interprets the text of
 * arrived events. Tables append their rows while they are constructed, and All gives a view of the
 * list. Adding rows may move the storage, so a view taken earlier must not be used after that.
 */
#include "game/net/ChannelEvents.h"

#include <algorithm>
#include <vector>

#include "game/core/Crypto.h"

namespace duelgate {
namespace {

std::vector<ReceivedEvent>& Table() {
    // Local to the function, so it exists whichever source file's table is constructed first.
    static std::vector<ReceivedEvent> rows;
    return rows;
}

}  // namespace

bool ChannelMessage::IsAnyOf(std::initializer_list<std::string_view> words) const {
    return std::ranges::find(words, text) != words.end();
}

std::string ChannelMessage::Deciphered() const {
    return Crypto::Decrypt2(text);
}

void ChannelMessage::Note() const {
    Log::Info("{0} : {1}", event, text);
}

void ChannelMessage::NoteWithoutSecret() const {
    // An empty text also counts as a word. ERR_DB is shown, while a text with a digit or a small
    // letter is hidden.
    const bool isWord =
        std::ranges::all_of(text, [](char each) { return each == '_' || (each >= 'A' && each <= 'Z'); });
    Log::Info("{0} : {1}", event, isWord ? text : "(hidden)");
}

ReceivedEvents::ReceivedEvents(std::initializer_list<ReceivedEvent> rows) {
    Table().insert(Table().end(), rows);
}

std::span<const ReceivedEvent> ReceivedEvents::All() {
    return Table();
}

void OnlyLog(SocketIOManager_Login&, const ChannelMessage& message) {
    message.Note();
}

}  // namespace duelgate
