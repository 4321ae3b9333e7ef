#pragma once

#include <filesystem>
#include <string_view>

namespace duelgate {

/// The phone's sheet that hands a text to another app. On the desktop the text is a line of a file of the open
/// `Profile`, where a player or a test can pick it up; without a profile it is dropped with a log line.
class ShareSheet {
public:
    static constexpr std::string_view kFileName = "shared.log";

    static void Share(std::string_view text);
    static std::filesystem::path File();
};

}  // namespace duelgate
