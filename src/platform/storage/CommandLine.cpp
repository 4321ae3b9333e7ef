/*
 * Sorts a program's words into options and positionals in one pass, and answers queries from those
 * two lists. Which names are flags must be known while parsing, since that decides whether the
 * following word is a value. Names aren't checked against a list of options until AllowOnly is
 * called.
 */
#include "platform/storage/CommandLine.h"

#include "platform/collections/Lists.h"
#include "platform/text/Format.h"
#include "platform/text/Text.h"

namespace duelgate {

CommandLine::CommandLine(const std::vector<std::string>& words, Names flags) {
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (*word == "--") {
            // Everything after the lone "--" is positional, even words that begin with dashes.
            positionals.insert(positionals.end(), word + 1, words.end());
            break;
        }
        if (!word->starts_with("--")) {
            positionals.push_back(*word);
            continue;
        }

        const size_t equals = word->find('=');
        // Splits at the first '=', so "--size=3=4" gives "size" and "3=4". Without one, substr
        // takes the whole word.
        const std::string name = word->substr(0, equals).substr(2);
        if (Lists::Contains(flags, name)) {
            if (equals != std::string::npos) throw UsageError(Format("--{0} takes no value", name));
            // Stored with an empty value, so that Has and AllowOnly treat flags like options.
            options.emplace_back(name, "");
        } else if (equals != std::string::npos) {
            options.emplace_back(name, word->substr(equals + 1));
        } else {
            ++word;
            // A following "-5" is taken as the value, but "--5" is not; such a value has to be
            // written as --name=--5.
            if (word == words.end() || word->starts_with("--")) throw UsageError(Format("--{0} needs a value", name));
            options.emplace_back(name, *word);
        }
    }
}

CommandLine::CommandLine(int argc, const char* const* argv, Names flags)
    : CommandLine(std::vector<std::string>(argv, argv + argc), flags) {}

bool CommandLine::Has(std::string_view name) const {
    return !Options(name).empty();
}

std::optional<std::string> CommandLine::Option(std::string_view name) const {
    const std::vector<std::string> values = Options(name);
    return values.empty() ? std::nullopt : std::optional(values.back());
}

std::vector<std::string> CommandLine::Options(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [given, value] : options) {
        if (given == name) values.push_back(value);
    }
    return values;
}

std::optional<std::string> CommandLine::Positional(int position) const {
    return Lists::HasIndex(positionals, position) ? std::optional(positionals[position]) : std::nullopt;
}

void CommandLine::AllowOnly(Names names) const {
    for (const auto& [name, value] : options) {
        if (Lists::Contains(names, name)) continue;
        throw UsageError(Format("unknown option --{0}; expected one of: --{1}", name, Text::Join(names, ", --")));
    }
}

}  // namespace duelgate
