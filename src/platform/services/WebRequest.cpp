/*
 * Carries requests from the main thread to a single worker thread and their outcomes back again. A
 * sent request becomes a job in a mutex-guarded queue; the worker takes jobs in order, runs each
 * through libcurl into an outcome of its own, and puts that on a second guarded list. The caller's
 * request object is touched only on the main thread, when the pump moves the outcome into it. Jobs
 * and outcomes hold weak references, so dropping the request is how a caller abandons it.
 */
#include "services/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/Runtime.h"
#include "services/CurlLibrary.h"
#include "services/LinkPolicy.h"
#include "services/Log.h"

namespace engine {

namespace {

bool IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

bool IsLoopbackHttp(std::string_view url) {
    const auto parts = ParseUrl(url);
    return parts && parts->scheme == "http" && IsLoopbackHost(parts->host);
}

// Joins pairs with '&', so a=1 and an empty b give "a=1&b=". Even an empty name and value add "=",
// so a non-empty body reliably means that a separator is due.
std::string FormEncode(const std::vector<FormField>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += EncodeQueryValue(name) + '=' + EncodeQueryValue(value);
    }
    return body;
}

struct Sink {
    std::string* body;
    std::size_t maxBytes;
    bool overflowed = false;
};

// libcurl calls this for each chunk received. With a cap of 1000 and 900 bytes held, a chunk of
// 100 is kept, while one of 101 is dropped whole and sets the flag. Transfer needs that flag to
// tell this abort from other write errors.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // Returning short aborts the transfer: a streamed body has no declared size to refuse up front.
    if (sink.body->size() + bytes > sink.maxBytes) {
        sink.overflowed = true;
        return 0;
    }
    sink.body->append(data, bytes);
    return bytes;
}

// A nonzero return makes libcurl abort the transfer, which lets the destructor's join finish
// without waiting for the time limits.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

bool WebClient::IsAllowedUrl(std::string_view url) {
    const auto parts = ParseUrl(url);
    if (!parts || parts->host.empty()) return false;
    return parts->scheme == "https" || (parts->scheme == "http" && IsLoopbackHost(parts->host));
}

std::string WebClient::Printable(std::string_view url) {
    const auto parts = ParseUrl(url);
    if (!parts) return "<unparsable URL>";
    std::string text = parts->scheme + "://" + parts->host;
    if (!parts->port.empty()) text += ":" + parts->port;
    return Excerpt(text + parts->path, 120);
}

WebClient::WebClient() {
    // Here, on the main thread, before any transfer: libcurl's global set-up is not thread-safe.
    if (const CurlFunctions* curl = TryLoad<CurlFunctions>()) curl->global_init(CURL_GLOBAL_DEFAULT);
    // Started last, since the worker may call libcurl as soon as it runs.
    worker_ = std::thread([this] { Work(); });
}

WebClient::~WebClient() {
    {
        // Set under the mutex although it is atomic: otherwise the worker could test its wait
        // condition, miss the notification and sleep on, and the join would hang.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::shared_ptr<WebRequest> WebClient::PostForm(std::string url, const std::vector<FormField>& fields,
                                                std::vector<Header> headers) {
    Job job;
    job.url = std::move(url);
    job.post = true;
    job.postBody = FormEncode(fields);
    job.headers = std::move(headers);
    return Enqueue(std::move(job));
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, std::size_t maxBytes) {
    Job job;
    job.url = std::move(url);
    job.maxBytes = maxBytes;
    return Enqueue(std::move(job));
}

// A refusal here returns a request that is already done, without queueing or pumping. Otherwise
// the job takes a copy of the limits, so the worker never reads the member the main thread may
// change.
std::shared_ptr<WebRequest> WebClient::Enqueue(Job job) {
    auto request = std::make_shared<WebRequest>();
    if (!TryLoad<CurlFunctions>(&request->error)) {
        request->result = WebRequest::Result::ConnectionError;
        return request;
    }
    if (!IsAllowedUrl(job.url)) {
        request->result = WebRequest::Result::ConnectionError;
        request->error = "refused: only https URLs are fetched";
        Log::Error("web: refused {} (only https)", Printable(job.url));
        return request;
    }
    job.owner = request;
    job.limits = limits;
    if (job.maxBytes == 0) job.maxBytes = limits.maxBodyBytes;
    Log::Info("web: {} {}", job.post ? "POST" : "GET", Printable(job.url));
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    KeepPumped();
    return request;
}

void WebClient::KeepPumped() {
    // An unexpired token means a living runtime already pumps this client, and adding a second
    // system would pump twice a frame. With no runtime nothing is attached, and Pump has to be
    // called by hand.
    if (!Runtime::Exists() || !attachedRuntime_.expired()) return;
    // The token lives inside the runtime's systems, so a later runtime attaches afresh.
    auto token = std::make_shared<char>(0);
    attachedRuntime_ = token;
    // The system can outlive the client, so it checks the weak `alive` before using the raw
    // pointer.
    Runtime::Current().AddRealTimeSystem([token, client = this, alive = std::weak_ptr<char>(alive_)](double) {
        if (!alive.expired()) client->Pump();
    });
}

void WebClient::Pump() {
    std::vector<Finished> due;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short: logging and handing over happen without holding up the
        // worker.
        due.swap(finished_);
    }
    for (auto& finished : due) {
        if (finished.outcome.result != WebRequest::Result::Success) {
            Log::Error("web: {} failed: {}", finished.printableUrl, Excerpt(finished.outcome.error, 120));
        }
        // Replaces the whole request at once, so done() turns true together with the body, status
        // and error.
        if (auto request = finished.owner.lock()) *request = std::move(finished.outcome);
    }
}

void WebClient::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue is used, so jobs still waiting at shutdown are dropped, not
            // sent.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An owner that already let go needs no transfer.
        if (job.owner.expired()) continue;
        // Runs without the lock, so sending and pumping never wait for the network.
        WebRequest outcome = Transfer(job);
        std::lock_guard lock(mutex_);
        finished_.push_back({job.owner, Printable(job.url), std::move(outcome)});
    }
}

WebRequest WebClient::Transfer(const Job& job) {
    WebRequest outcome;
    const CurlFunctions& lib = Curl();
    CURL* curl = lib.easy_init();
    if (!curl) {
        outcome.result = WebRequest::Result::ConnectionError;
        outcome.error = "cannot start a transfer";
        return outcome;
    }
    Sink sink{&outcome.body, job.maxBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : job.headers)
        headers = lib.slist_append(headers, (name + ": " + value).c_str());

    lib.easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Plain http is enabled only when the job's own URL is a loopback one. Redirects are limited
    // to https even then.
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, IsLoopbackHttp(job.url) ? "http,https" : "https");
    lib.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easy_setopt(curl, CURLOPT_MAXREDIRS, job.limits.maxRedirects);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.limits.totalTimeoutMs);
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, job.limits.lowSpeedBytes);
    lib.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, job.limits.lowSpeedSeconds);
    lib.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBytes));
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // libcurl calls the progress function only when this is 0.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    if (headers) lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (job.post) {
        // libcurl keeps the pointer and does not copy the body, so `job` must stay unchanged until
        // the transfer ends. The explicit size below spares it from looking for a terminating NUL.
        lib.easy_setopt(curl, CURLOPT_POSTFIELDS, job.postBody.c_str());
        lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.postBody.size()));
    }

    const CURLcode code = lib.easy_perform(curl);
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.responseCode);
    // Checked first because an overflow also ends with an error code and would otherwise be
    // reported as a connection error. Both branches clear the partial body, while an HTTP error of
    // 400 or above keeps its body for the caller to read.
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.result = WebRequest::Result::DataProcessingError;
        outcome.error = "response larger than " + std::to_string(job.maxBytes) + " bytes";
        outcome.body.clear();
    } else if (code != CURLE_OK) {
        outcome.result = WebRequest::Result::ConnectionError;
        outcome.error = errorText[0] ? errorText : lib.easy_strerror(code);
        outcome.body.clear();
    } else if (outcome.responseCode >= 400) {
        outcome.result = WebRequest::Result::ProtocolError;
        outcome.error = "HTTP " + std::to_string(outcome.responseCode);
    } else {
        outcome.result = WebRequest::Result::Success;
    }
    lib.slist_free_all(headers);
    lib.easy_cleanup(curl);
    return outcome;
}

// The condition owns a reference to the request, so the job's weak owner stays valid while a
// routine waits, even if the caller kept no copy.
WaitFor AwaitResponse(std::shared_ptr<WebRequest> request) {
    return WaitUntil([request = std::move(request)] { return request->done(); });
}

}  // namespace engine
