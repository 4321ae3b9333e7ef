#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace duelgate {

class FileDownload;

/// Downloads one file at a time, for a caller that polls it once a frame. A download has succeeded when it
/// `IsCompleted` with neither an `Error` nor `Cancelled`; one that ends with fewer bytes than the server announced is
/// `Cancelled`.
class WebClient2 {
public:
    WebClient2();
    ~WebClient2();
    WebClient2(const WebClient2&) = delete;
    WebClient2& operator=(const WebClient2&) = delete;

    /// Forgets the last download and starts this one, into a file that a whole answer replaces. Start the next only
    /// after `IsCompleted`.
    void DownloadFileAsync(std::string url, std::filesystem::path filePath);

    int64_t BytesReceived() const;
    int64_t TotalBytesToReceive() const;
    /// The download has ended, well or not. Read the other results only after this.
    bool IsCompleted() const;
    bool Cancelled() const { return IsCompleted() && cancelled; }
    /// What ended it, if it failed.
    const std::optional<std::string>& Error() const { return error; }

    /// Ends a download that runs; the client can still be used.
    void Dispose();

private:
    /// What the download's end tells. Runs once, on the thread that polls.
    void Complete() const;

    std::unique_ptr<FileDownload> client;
    mutable int64_t bytesReceived = 0;
    mutable int64_t totalBytesToReceive = 0;
    mutable std::optional<std::string> error;
    mutable bool cancelled = false;
    mutable bool isCompleted = false;
};

}  // namespace duelgate
