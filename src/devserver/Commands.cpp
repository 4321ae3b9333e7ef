/*
 * Collects the rows of all `Commands` objects in one table, finds a command by name, and gives
 * handlers checked access to a request's keys. Missing or mistyped keys surface as `MissingKey`,
 * and an unknown account as `NoRecord`.
 */
#include "devserver/Commands.h"

#include <vector>

#include "devserver/Backend.h"
#include "devserver/Envelope.h"
#include "platform/text/Format.h"

namespace duelgate::devserver {
namespace {

// Created by the first caller, so rows may be added during static initialization in any order of
// source files.
std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}

const Json& Member(const Json& request, std::string_view key) {
    const Json* member = request.Find(key);
    // An explicit null is treated like an absent key.
    if (!member || member->IsNull()) throw MissingKey(Format("the key \"{0}\" is missing", key));
    return *member;
}

}  // namespace

Reply Reply::Document(const Json& document) {
    return {Envelope::SealJson(document)};
}

Reply Reply::Value(std::string_view text) {
    return {Envelope::Seal(text)};
}

std::string CommandCall::Text(std::string_view key) const {
    const Json& member = Member(request, key);
    if (member.IsArray() || member.IsObject()) throw MissingKey(Format("the key \"{0}\" is no text", key));
    return member.ToText();
}

int CommandCall::Int(std::string_view key) const {
    try {
        return Member(request, key).As<int>();
    } catch (const FormatError&) {
        throw MissingKey(Format("the key \"{0}\" is no integer", key));
    }
}

bool CommandCall::Bool(std::string_view key) const {
    try {
        return Member(request, key).As<bool>();
    } catch (const FormatError&) {
        throw MissingKey(Format("the key \"{0}\" is no bool", key));
    }
}

Account CommandCall::Subject() const {
    // A request without "ID" fails in `Text` with `MissingKey`, before the store is asked.
    auto account = backend.Store().Find(Text("ID"));
    if (!account) throw NoRecord("\"ID\" names no account");
    return *account;
}

Commands::Commands(std::initializer_list<Command> rows) {
    Table().insert(Table().end(), rows.begin(), rows.end());
}

const Command* Commands::Find(std::string_view name) {
    for (const Command& command : Table()) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

}  // namespace duelgate::devserver
