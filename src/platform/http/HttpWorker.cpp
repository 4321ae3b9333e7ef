/*
 * Runs all HTTP requests on one thread with libcurl's multi interface. A submitted job waits in a
 * locked queue until the loop wraps it in a transfer, which configures a curl handle, collects the
 * answer in memory or in a partial file, and settles on a single outcome. Ending and publishing
 * are separate steps: callbacks and checks only record the outcome, and the loop later fills in
 * the response, runs the completion, sets `isDone` and destroys the transfer.
 */
#include "platform/http/HttpWorker.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "platform/http/PartialFile.h"
#include "platform/log/Log.h"

namespace duelgate {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
// Counted over the whole transfer, so the headers of redirects add up.
constexpr size_t kMaxHeaderBytes = size_t{256} << 10;
/// How long a cancelled or stalled transfer can go unnoticed.
constexpr int kBusyWaitMs = 50;
// May be long, since a new job and a stop both wake the poll.
constexpr int kIdleWaitMs = 60'000;

struct CurlDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Codes that are not listed count as an interruption.
HttpOutcome OutcomeOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpOutcome::BadAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR: return HttpOutcome::NoConnection;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE: return HttpOutcome::Untrusted;
        case CURLE_OPERATION_TIMEDOUT: return HttpOutcome::TimedOut;
        default: return HttpOutcome::Interrupted;
    }
}

/// One job while the worker has it.
class Transfer {
public:
    Transfer(std::shared_ptr<HttpJob> job, CURLM* multi) : job(std::move(job)), multi(multi) {}
    // Runs before the members are destroyed, so the handle leaves the multi handle while both
    // exist. Curl accepts a handle that was never added, as after an early end in `Begin`.
    ~Transfer() { curl_multi_remove_handle(multi, easy.get()); }
    // Curl holds pointers to this object and its error buffer, so it must not move.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* Handle() const { return easy.get(); }
    bool HasEnded() const { return outcome.has_value(); }

    void Begin() {
        const std::string& url = job->request.url;
        if (job->isCancelled) return EndIfAbandoned();
        // Curl reads the address as a C string and would stop at a null character, using a shorter
        // address than the one given.
        if (!(url.starts_with("http://") || IsSecure()) || url.find('\0') != std::string::npos) {
            return End(HttpOutcome::BadAddress, "Not an http or https address");
        }
        // Opened only for an acceptable address, so a bad one leaves the disk alone.
        if (job->file && !UseFile([&] { file.emplace(*job->file); })) return;
        Configure();
        if (const CURLMcode code = curl_multi_add_handle(multi, easy.get()); code != CURLM_OK) {
            End(HttpOutcome::NoConnection, curl_multi_strerror(code));
        }
    }

    // Only downloads are timed here; other requests have curl's limit on the total time. With a
    // timeout of 15 s, a download that gets some bytes every 10 s goes on, and one that gets none
    // for over 15 s ends. Connecting counts as silence too.
    void EndIfAbandoned() {
        if (job->isCancelled) {
            End(HttpOutcome::Cancelled, "Cancelled");
        } else if (job->file && Clock::now() - lastReceived > job->request.timeout) {
            End(HttpOutcome::TimedOut, "The download stands still");
        }
    }

    void EndWith(CURLcode code) {
        // When a callback refused data, curl reports a write error, but the true cause is already
        // recorded.
        if (HasEnded()) return;
        if (code != CURLE_OK) return End(OutcomeOf(code), errorText[0] ? errorText.data() : curl_easy_strerror(code));
        // An answer without a body never reached `ReceiveBody`, so its status is checked here. The
        // file takes its final name only after that.
        if (!CheckStatus() || (file && !UseFile([&] { file->Commit(); }))) return;
        End(HttpOutcome::Succeeded, "");
    }

    /// Hands the response over, once it has ended.
    void Publish() {
        // Removes an uncommitted partial file before the completion or a waiting caller can start
        // another download for the same target.
        file.reset();
        HttpResponse& response = job->response;
        response.outcome = outcome.value_or(HttpOutcome::Interrupted);
        response.status = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE));
        response.wasSent = Info<long>(CURLINFO_REQUEST_SIZE) > 0;
        if (response.Succeeded()) response.body = std::move(body);
        // The -1 picks the last answer, so fields of the redirects before it are left out.
        for (curl_header* field = nullptr; (field = curl_easy_nextheader(easy.get(), CURLH_HEADER, -1, field));) {
            response.headers.Set(field->name, field->value);
        }
        try {
            // Taken out of the job, so that what it captured is released before `isDone` is set,
            // not when the last handle goes.
            if (const auto completion = std::exchange(job->completion, {})) completion(response);
        } catch (const std::exception& error) {
            // An exception that left the thread would end the process.
            Log::Exception(error, "the completion of an HTTP request");
        }
        // Must be the last write: once another thread sees it, that thread reads the response
        // without a lock.
        job->isDone = true;
    }

private:
    bool IsSecure() const { return job->request.url.starts_with("https://"); }

    // The curl function is variadic and cannot convert its argument, so numbers must have the
    // exact type, such as `1L` for a long.
    void Set(CURLoption option, auto value) { curl_easy_setopt(easy.get(), option, value); }

    template <class T>
    T Info(CURLINFO what) const {
        // Stays zero if curl has no answer.
        T value{};
        curl_easy_getinfo(easy.get(), what, &value);
        return value;
    }

    void Configure() {
        const HttpRequest& request = job->request;
        Set(CURLOPT_URL, request.url.c_str());
        // Holds for redirects as well: https cannot lead to http, but http may lead to https.
        Set(CURLOPT_PROTOCOLS_STR, IsSecure() ? "https" : "http,https");
        // The real-time channel and the match connect directly, and so does this.
        Set(CURLOPT_PROXY, "");
        Set(CURLOPT_NOSIGNAL, 1L);
        // Otherwise, ending a transfer waits for its name look-up and holds up all the others.
        Set(CURLOPT_QUICK_EXIT, 1L);
        Set(CURLOPT_ERRORBUFFER, errorText.data());
        Set(CURLOPT_HEADERFUNCTION, &Deliver<&Transfer::ReceiveHeader>);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Deliver<&Transfer::ReceiveBody>);
        Set(CURLOPT_WRITEDATA, this);
        // Curl takes 0 as no limit, so anything below 1 becomes 1 ms.
        if (!job->file) Set(CURLOPT_TIMEOUT_MS, std::max<long>(request.timeout.count(), 1));
        // This takes the place of the system's bundle, but the system's folder of authorities still counts.
        if (!request.extraCaFile.empty()) Set(CURLOPT_CAINFO, request.extraCaFile.c_str());

        if (request.method == HttpMethod::Post) {
            // Curl does not copy the body; the job keeps it alive and unchanged during the
            // transfer.
            Set(CURLOPT_POSTFIELDS, request.body.data());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            // When a reused connection drops, libcurl sends the request again, although the server may have acted.
            Set(CURLOPT_FRESH_CONNECT, 1L);
            Set(CURLOPT_FORBID_REUSE, 1L);
        } else {
            Set(CURLOPT_FOLLOWLOCATION, 1L);
            Set(CURLOPT_MAXREDIRS, kMaxRedirects);
        }

        // A field without a value keeps libcurl from sending its own.
        headers.reset(curl_slist_append(nullptr, "Expect:"));
        // Appending to an existing list returns the same head, so the result can be ignored. With
        // an empty content type, this too is a field without a value, and none is sent.
        if (headers) curl_slist_append(headers.get(), ("Content-Type: " + request.contentType).c_str());
        Set(CURLOPT_HTTPHEADER, headers.get());
    }

    template <bool (Transfer::*receive)(std::string_view)>
    static size_t Deliver(char* data, size_t size, size_t count, void* self) {
        // Turns a member function into the plain callback that curl needs. Returning the error
        // value makes curl abort the transfer.
        auto& transfer = *static_cast<Transfer*>(self);
        transfer.lastReceived = Clock::now();
        return (transfer.*receive)({data, size * count}) ? size * count : CURL_WRITEFUNC_ERROR;
    }

    bool ReceiveHeader(std::string_view line) {
        headerBytes += line.size();
        if (headerBytes > kMaxHeaderBytes) End(HttpOutcome::TooLarge, "The header is too large");
        return !HasEnded();
    }

    bool ReceiveBody(std::string_view bytes) {
        // Checked before a byte is kept, so an error page never lands in the file or in memory.
        if (!CheckStatus()) return false;
        if (file) {
            UseFile([&] { file->Append(bytes); });
        } else if (body.size() + bytes.size() > job->request.maxBodyBytes) {
            // An answer of exactly the limit passes: with 16777216 bytes allowed, the next byte
            // ends it.
            End(HttpOutcome::TooLarge, Format("The answer has more than {0} bytes", job->request.maxBodyBytes));
        } else {
            body += bytes;
        }
        // Curl reports -1 for an unknown length, which becomes 0.
        job->totalBytes = std::max<int64_t>(Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T), 0);
        job->receivedBytes += std::ssize(bytes);
        return !HasEnded();
    }

    bool CheckStatus() {
        const long status = Info<long>(CURLINFO_RESPONSE_CODE);
        if (status < 200 || status > 299) End(HttpOutcome::ErrorStatus, Format("HTTP status {0}", status));
        return !HasEnded();
    }

    // File system errors derive from `std::system_error`, so failures to make folders or to rename
    // end up here too.
    bool UseFile(const auto& action) {
        try {
            action();
        } catch (const std::system_error& error) {
            End(HttpOutcome::CannotSave, error.what());
        }
        return !HasEnded();
    }

    /// The first cause counts.
    void End(HttpOutcome how, std::string error) {
        if (HasEnded()) return;
        outcome = how;
        job->response.error = std::move(error);
    }

    std::shared_ptr<HttpJob> job;
    CURLM* multi;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    // Declared before `easy` and so destroyed after it, because curl uses the list without copying
    // it.
    std::unique_ptr<curl_slist, CurlDeleter> headers;
    std::unique_ptr<CURL, CurlDeleter> easy{curl_easy_init()};

    std::optional<HttpOutcome> outcome;
    Clock::time_point lastReceived = Clock::now();
    size_t headerBytes = 0;
    std::string body;
    std::optional<PartialFile> file;
};

// Other threads touch only the queue, under the mutex, and wake the multi handle; the transfers
// belong to the worker thread alone.
class Worker {
public:
    Worker() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) multi.reset(curl_multi_init());
        // The exception reaches whoever submitted the job, and the next submission tries to build
        // the worker again.
        if (!multi) throw std::runtime_error("Cannot start libcurl");
        thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }

    void Submit(std::shared_ptr<HttpJob> job) {
        const std::scoped_lock lock(mutex);
        submitted.push_back(std::move(job));
        // A wake-up that comes before the poll is not lost: the next poll returns at once.
        curl_multi_wakeup(multi.get());
    }

private:
    void Run(const std::stop_token& stop) {
        const std::stop_callback wake(stop, [this] { curl_multi_wakeup(multi.get()); });
        while (!stop.stop_requested()) {
            // In this order, a cancelled download has let go of its file before the one that replaces it begins.
            auto jobs = TakeSubmitted();
            for (const auto& transfer : transfers) transfer->EndIfAbandoned();
            PublishEnded();
            for (auto& job : jobs) {
                transfers.push_back(std::make_unique<Transfer>(std::move(job), multi.get()));
                transfers.back()->Begin();
            }
            Advance();
            // A second time, so that what has just finished does not wait for the poll.
            PublishEnded();
            curl_multi_poll(multi.get(), nullptr, 0, transfers.empty() ? kIdleWaitMs : kBusyWaitMs, nullptr);
        }
    }

    std::vector<std::shared_ptr<HttpJob>> TakeSubmitted() {
        const std::scoped_lock lock(mutex);
        // The lock covers only the swap, so submitting never waits for a transfer to begin.
        return std::exchange(submitted, {});
    }

    void Advance() {
        int count = 0;
        curl_multi_perform(multi.get(), &count);
        while (const CURLMsg* message = curl_multi_info_read(multi.get(), &count)) {
            const auto transfer = std::ranges::find(transfers, message->easy_handle, &Transfer::Handle);
            if (message->msg == CURLMSG_DONE && transfer != transfers.end()) (*transfer)->EndWith(message->data.result);
        }
    }

    void PublishEnded() {
        for (const auto& transfer : transfers) {
            // A completion may submit a new job: that goes into the queue, not into the list
            // walked here, and the mutex is free.
            if (transfer->HasEnded()) transfer->Publish();
        }
        std::erase_if(transfers, [](const auto& transfer) { return transfer->HasEnded(); });
    }

    // Declared before the transfers, which must still find it when they remove their handles.
    std::unique_ptr<CURLM, MultiDeleter> multi;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::mutex mutex;
    std::vector<std::shared_ptr<HttpJob>> submitted;
    /// Last, so that it stops before the rest is destroyed.
    std::jthread thread;
};

}  // namespace

void SubmitToHttpWorker(std::shared_ptr<HttpJob> job) {
    // Built once, even if two threads submit their first jobs together.
    static Worker worker;
    worker.Submit(std::move(job));
}

}  // namespace duelgate
