#include "journeys/LocalBackend.h"

#include <chrono>
#include <stdexcept>

#include "platform/text/Format.h"
#include "platform/text/Text.h"
#include "support/Folders.h"
#include "support/FreePort.h"

namespace duelgate::test {

LocalBackend::LocalBackend(Journey& journey)
    : journey(&journey), port(FreePort()), bundleFolder(journey.Folder() / "bundles") {
    std::filesystem::copy(TestPackFolder() / "bundles", bundleFolder, std::filesystem::copy_options::recursive);
    journey.Set("backend.port", ToText(port));
    journey.Set("devserver.database", (journey.Folder() / "backend.sqlite").string());
    journey.Set("devserver.bundles", bundleFolder.string());
}

Process& LocalBackend::Start(std::vector<std::string> arguments) {
    // In the journey's folder, where the match servers that its fleet starts write their log folders.
    running = &journey->Start("duelgate-devserver", std::move(arguments), {.workingFolder = journey->Folder().Path()});
    if (!running->ReadLineWith("listens on"))
        throw std::runtime_error("The backend did not start.\n" + running->Errors());
    return *running;
}

void LocalBackend::Kill() {
    if (running) running->Kill();
    running = nullptr;
}

void LocalBackend::ChangeBundle(std::string_view name) const {
    // The same bytes, so that the game can still open it, with a new date.
    const std::filesystem::path file = bundleFolder / name;
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::minutes(1));
}

int CountLines(const Process& program, std::string_view text) {
    int count = 0;
    for (const std::string& line : Text::Split(program.Errors(), '\n')) count += Text::Contains(line, text) ? 1 : 0;
    return count;
}

std::string SignedInId(const Process& client) {
    constexpr std::string_view kMark = R"(userInfoData : {"ID":")";
    const std::string log = client.Errors();
    const size_t start = log.rfind(kMark);
    if (start == std::string::npos) return {};
    const size_t from = start + kMark.size();
    return log.substr(from, log.find('"', from) - from);
}

}  // namespace duelgate::test
