#pragma once
// Web requests over libcurl, safe by default: TLS verified, https only (plain http only to the
// loopback host, for tests), redirects few and https-only, connect, low-speed and overall time limits,
// and the body capped while it streams in. Transfers run one at a time on a worker thread; their
// results are handed over on the main thread when the frame loop pumps the client, so a frame never
// waits on the network. A routine awaits one with `co_await AwaitResponse(request)`.
//
// Header values are never logged (the Authorization header carries a bearer token), nor is a URL's
// query. Reached as `Services::Get<engine::WebClient>()`. libcurl is loaded by the first client; where it
// cannot be, every request ends at once as a ConnectionError that says why.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/Routine.h"

namespace engine {

struct WebLimits {
    long connectTimeoutMs = 10'000;
    /// A transfer slower than lowSpeedBytes per second for lowSpeedSeconds is ended.
    long lowSpeedBytes = 64;
    long lowSpeedSeconds = 10;
    long totalTimeoutMs = 30'000;
    long maxRedirects = 3;
    std::size_t maxBodyBytes = 1 << 20;
};

/// One request: filled in by the client, read by its owner once done(). Main thread only.
class WebRequest final {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    bool done() const { return result != Result::InProgress; }

    Result result = Result::InProgress;
    /// HTTP status of the last response, 0 when none arrived.
    long responseCode = 0;
    std::string body;
    /// Why the request failed; empty on success.
    std::string error;
};

using Header = std::pair<std::string, std::string>;
using FormField = std::pair<std::string, std::string>;

class WebClient final {
public:
    WebClient();
    /// Ends any transfer in flight and joins the worker: no thread outlives the client.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// POSTs `fields` form-encoded (application/x-www-form-urlencoded) with `headers`.
    std::shared_ptr<WebRequest> PostForm(std::string url, const std::vector<FormField>& fields,
                                         std::vector<Header> headers = {});
    /// GETs `url`, its body capped at `maxBytes` (0: limits.maxBodyBytes).
    std::shared_ptr<WebRequest> Get(std::string url, std::size_t maxBytes = 0);

    /// Hands finished transfers to their requests (main thread), logging each failure. A request whose
    /// owner let it go completes into nothing. The current Runtime pumps the client every frame once it has
    /// sent.
    void Pump();

    /// Applies to requests sent after the change.
    WebLimits limits;

    /// Whether `url` may be fetched: https, or http to 127.0.0.1, ::1 or localhost. Parsed with
    /// libcurl's URL parser, so what is checked is what would be fetched.
    static bool IsAllowedUrl(std::string_view url);
    /// `url` as it may appear in a log line: scheme, host, port and path, no credentials or query.
    static std::string Printable(std::string_view url);

private:
    struct Job {
        std::weak_ptr<WebRequest> owner;
        std::string url;
        std::string postBody;
        bool post = false;
        std::vector<Header> headers;
        WebLimits limits;
        std::size_t maxBytes = 0;
    };
    struct Finished {
        std::weak_ptr<WebRequest> owner;
        std::string printableUrl;
        WebRequest outcome;
    };

    std::shared_ptr<WebRequest> Enqueue(Job job);
    void KeepPumped();
    void Work();
    WebRequest Transfer(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Finished> finished_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
    std::weak_ptr<char> attachedRuntime_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

/// Waits (checked once per frame) until `request` is done.
WaitFor AwaitResponse(std::shared_ptr<WebRequest> request);

}  // namespace engine
