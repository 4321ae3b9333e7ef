/*
 * Shortens the function signature in a std::source_location to a class and a method name for log
 * lines. ReadNames strips the signature step by step and splits the rest at "::"; the public
 * functions only choose which parts to answer.
 */
#include "platform/log/Here.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/text/Text.h"

namespace duelgate {
namespace {

struct Names {
    std::string owner;
    std::string method;
};

// Drops whatever stands between angle brackets, nested ones too: "void Box<int>::Put" becomes
// "void Box::Put".
std::string WithoutTemplateArguments(std::string_view signature) {
    std::string result;
    int depth = 0;
    for (const char letter : signature) {
        // In names such as operator<< or operator-> the brackets belong to the name and must stay.
        const bool inOperatorName = Text::TrimEnd(result, "<=>-").ends_with("::operator");
        if (letter == '<' && !inOperatorName) {
            ++depth;
        } else if (depth == 0) {
            result += letter;
        } else if (letter == '>') {
            --depth;
        }
    }
    return result;
}

/// A signature reads "Result outer::Class::Method(parameters)", and a lambda's goes on from there.
Names ReadNames(const std::source_location& place) {
    std::string name = Text::Replace(place.function_name(), "(anonymous namespace)::", "");
    name = WithoutTemplateArguments(Text::Replace(name, "(anonymous class)::", ""));
    name = name.substr(0, name.find('('));
    // Cuts off the result type: "int* app::Box::Put" leaves "app::Box::Put". The search ends
    // before "::operator", so the space in "operator bool" survives. If nothing is found, npos + 1
    // is 0 and nothing is erased.
    name.erase(0, name.find_last_of(" *&", name.find("::operator")) + 1);

    const std::vector<std::string> scopes = Text::Split(name, "::");
    Names names{.method = scopes.back()};
    if (scopes.size() > 1) {
        // Only the spelling tells a class from a namespace.
        const std::string& scope = scopes[scopes.size() - 2];
        // "duelgate" equals its lower-case form and counts as a namespace; "Log" does not and
        // counts as a class.
        if (scope != Text::ToLower(scope)) names.owner = scope;
    }
    return names;
}

}  // namespace

std::string ThisClass(std::source_location place) {
    return ReadNames(place).owner;
}

std::string ThisMethod(std::source_location place) {
    return ReadNames(place).method;
}

std::string Here(std::source_location place) {
    const auto [owner, method] = ReadNames(place);
    return owner.empty() ? method : owner + " : " + method;
}

}  // namespace duelgate
