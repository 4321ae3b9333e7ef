#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duelgate {

/// A mistake in a program's arguments, worded for whoever typed them.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A program's arguments: options (`--name value` or `--name=value`), flags (`--name`) and, by position, all the rest,
/// including everything after a lone `--`. Names are given without their dashes.
class CommandLine {
public:
    using Names = std::initializer_list<std::string_view>;

    CommandLine() = default;

    /// The first word is the program. `flags` are the names that take no value; any other throws `UsageError` without
    /// one.
    explicit CommandLine(const std::vector<std::string>& words, Names flags = {});
    CommandLine(int argc, const char* const* argv, Names flags = {});

    bool Has(std::string_view name) const;

    /// The last value given for an option, and all of them in order.
    std::optional<std::string> Option(std::string_view name) const;
    std::vector<std::string> Options(std::string_view name) const;

    /// The words that are neither options nor flags. Position 0 is the program.
    std::optional<std::string> Positional(int position) const;
    const std::vector<std::string>& Positionals() const { return positionals; }

    /// Throws `UsageError` if any other option or flag was given.
    void AllowOnly(Names names) const;

private:
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> positionals;
};

}  // namespace duelgate
