/*
 * Speaks a line protocol with the driver process: Send writes one step and reads lines up to its
 * verdict, which Do turns into an exception and Refusal into a return value.
 */
#include "journeys/Client.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "platform/text/Text.h"

namespace duelgate::test {
namespace {

// Every step has its own limit in the driver; this one is for a driver that hangs.
constexpr Limit kReplyLimit = std::chrono::seconds(240);

}  // namespace

void Client::Shot(std::string_view name) {
    Do({"shot", (shotFolder / name).string() + ".png"});
}

std::string Client::Do(const std::vector<std::string_view>& words) {
    const Reply reply = Send(words);
    if (!reply.failure) return reply.printed;
    // Goes through Send, not Do: a screenshot that fails too would otherwise call Do again without
    // end, and the first failure would never be reported.
    Send({"shot", (shotFolder / "failure.png").string()});
    throw std::runtime_error(Format("{0}: {1}\n{2}", duelgate::Text::Join(words, " "), *reply.failure, reply.printed));
}

std::optional<std::string> Client::Refusal(std::vector<std::string_view> words, double seconds) {
    const std::string limit = std::to_string(seconds);
    // The words only view `limit`, so it has to live until Send returns.
    words.insert(words.end(), {"within", limit});
    return Send(words).failure;
}

void Client::Quit() {
    process->CloseInput();
    if (!process->Wait()) throw std::runtime_error("the client does not quit");
}

Client::Reply Client::Send(const std::vector<std::string_view>& words) {
    std::ostringstream step;
    // Quoting keeps a word that has spaces in one piece.
    for (const std::string_view word : words) step << std::quoted(word) << ' ';
    process->WriteLine(step.str());

    std::vector<std::string> printed;
    while (const auto line = process->ReadLine(kReplyLimit)) {
        // The prefix keeps printed text apart from the verdict: a shown "ok" arrives as "| ok" and
        // does not end the loop.
        if (line->starts_with("| ")) printed.push_back(line->substr(2));
        if (*line == "ok") return {duelgate::Text::Join(printed, "\n")};
        if (line->starts_with("fail: ")) return {duelgate::Text::Join(printed, "\n"), line->substr(6)};
    }
    throw std::runtime_error(Format("The client gave no answer to {0}. Its log:\n{1}", step.str(), process->Errors()));
}

}  // namespace duelgate::test
