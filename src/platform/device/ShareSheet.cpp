#include "platform/device/ShareSheet.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Profile.h"

namespace duelgate {

void ShareSheet::Share(std::string_view text) {
    if (!Profile::IsOpen()) return Log::Warning("ShareSheet : no profile, the text is not shared");
    std::string lines = ReadFile(File()).value_or("");
    lines.append(text);
    lines += '\n';
    if (!SaveFile(File(), lines)) Log::Warning("ShareSheet : the text is not shared");
}

std::filesystem::path ShareSheet::File() {
    return Profile::DataFolder() / kFileName;
}

}  // namespace duelgate
