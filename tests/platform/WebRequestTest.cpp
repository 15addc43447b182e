// Web requests against the loopback server: answers arrive on the main thread through the pump, and
// every way a server can misbehave ends in a bounded time with a reason, never a hung frame.
#include "services/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Routine.h"
#include "services/Log.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace engine {
namespace {

using Behaviour = testing_support::LoopbackServer::Behaviour;
using Route = testing_support::LoopbackServer::Route;
using Clock = std::chrono::steady_clock;

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All limits are small so that each failure is reached quickly; the longest, 1500 ms, ends
        // well inside the five seconds Finish waits.
        client.limits.connectTimeoutMs = 1000;
        client.limits.lowSpeedSeconds = 1;
        client.limits.lowSpeedBytes = 64;
        client.limits.totalTimeoutMs = 1500;
        client.limits.maxBodyBytes = 4096;
    }

    /// Pumps the client until `request` is done or five seconds pass.
    void Finish(const std::shared_ptr<WebRequest>& request) {
        // Reaching the deadline is not reported here, so a caller has to check done() or the
        // result afterwards.
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (!request->done() && Clock::now() < until) {
            client.Pump();
            // Gives the worker time to move the transfer on instead of spinning on Pump.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Declared before the client so that it is destroyed after it: members go in reverse order,
    // and the client's transfers end while the server is still there.
    testing_support::LoopbackServer server;
    WebClient client;
};

TEST_F(WebRequestTest, FormPostCarriesEncodedFieldsAndHeaders) {
    server.Serve("/api/list", R"({"ok":true})");
    auto request = client.PostForm(server.Url("/api/list"), {{"package", "com.a b&c"}, {"header", "0"}},
                                   {{"Authorization", "Bearer 1|abc"}});
    Finish(request);

    ASSERT_EQ(request->result, WebRequest::Result::Success) << request->error;
    EXPECT_EQ(request->body, R"({"ok":true})");
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // Fields keep the order they were given in, and reserved characters are escaped: the space
    // becomes %20 and the ampersand %26, so the latter can't be taken for a field separator.
    EXPECT_EQ(received[0].body, "package=com.a%20b%26c&header=0");
    // The server records header names in lower case, so they are looked up that way.
    EXPECT_EQ(received[0].headers.at("authorization"), "Bearer 1|abc");
    EXPECT_EQ(received[0].headers.at("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, ResultIsHandedOverOnlyByThePump) {
    server.Serve("/p", "picture");
    auto request = client.Get(server.Url("/p"));
    // Long enough for the transfer to finish on the worker: still not visible without a pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(request->done());
    Finish(request);
    EXPECT_EQ(request->body, "picture");
}

struct FailureCase {
    const char* name;
    // Filled in order: behaviour, status, content type, body and redirect target; cases leave out
    // the trailing parts they don't need.
    Route route;
    WebRequest::Result expected;
    /// Cases the client can tell at once end long before the time limit.
    bool endsAtOnce;
};

using testing_support::PrintTo;

// Joins the fixture's server, client and short limits with GetParam, so each failure case runs as
// a test of its own.
class WebFailureTest : public WebRequestTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebFailureTest, EndsWithinTheLimitWithAReason) {
    server.Set("/x", GetParam().route);
    // The target of one redirect case really answers, so a client that followed the redirect would
    // succeed and fail the check on the result.
    server.Serve("/ok", "followed");
    const auto start = Clock::now();
    auto request = client.Get(server.Url("/x"));
    Finish(request);
    const auto took = Clock::now() - start;

    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->result, GetParam().expected) << request->error;
    EXPECT_FALSE(request->error.empty());
    // A protocol error is a complete answer with a bad status, such as the 404, so its body may be
    // kept.
    if (GetParam().expected != WebRequest::Result::ProtocolError) {
        EXPECT_TRUE(request->body.empty()) << "a failed transfer hands over no partial body";
    }
    // Cases that only a time limit can end get 1500 + 1000 = 2500 ms; the others must be over in
    // 500 ms, which shows that no limit had to run out.
    EXPECT_LT(took,
              std::chrono::milliseconds(GetParam().endsAtOnce ? 500 : client.limits.totalTimeoutMs + 1000));
}

// Well over the client's limit of 4096 bytes, whereas the 100 bytes of "trickles" are under it, so
// that case ends through its slowness and not its size.
const std::string kBig(10000, 'x');
INSTANTIATE_TEST_SUITE_P(
    Misbehaving, WebFailureTest,
    ::testing::Values(FailureCase{"refuses", {Behaviour::Refuse}, WebRequest::Result::ConnectionError, true},
                      FailureCase{"hangs", {Behaviour::Hang}, WebRequest::Result::ConnectionError, false},
                      FailureCase{"trickles",
                                  {Behaviour::Trickle, 200, "text/plain", std::string(100, 'y')},
                                  WebRequest::Result::ConnectionError,
                                  false},
                      FailureCase{
                          "floods", {Behaviour::Flood}, WebRequest::Result::DataProcessingError, true},
                      FailureCase{"declares too much",
                                  {Behaviour::Serve, 200, "text/plain", kBig},
                                  WebRequest::Result::DataProcessingError,
                                  true},
                      FailureCase{"redirects to http",
                                  {Behaviour::Redirect, 302, "text/plain", "", "/ok"},
                                  WebRequest::Result::ConnectionError,
                                  true},
                      FailureCase{"redirects to a file",
                                  {Behaviour::Redirect, 302, "text/plain", "", "file:///etc/passwd"},
                                  WebRequest::Result::ConnectionError,
                                  true},
                      FailureCase{"not found",
                                  {Behaviour::Serve, 404, "text/plain", "nope"},
                                  WebRequest::Result::ProtocolError,
                                  true}),
    [](const auto& testInfo) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique; "not found" becomes "not_found".
        std::string name = testInfo.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(WebRequestTest, OnlyHttpsOrLoopbackHttpIsFetched) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The host has to match as a whole: a name that merely begins with the loopback address is
    // refused, and so is any scheme but http and https, even on loopback.
    const Case cases[] = {
        {"https://example.com/api", true},
        {"http://127.0.0.1:8080/api", true},
        {"http://localhost/api", true},
        {"http://example.com/api", false},
        {"http://127.0.0.1.example.com/api", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/x", false},
        {"gopher://127.0.0.1/", false},
        {"not a url", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WebClient::IsAllowedUrl(c.url), c.allowed) << c.url;

    LogCapture log;
    auto request = client.Get("http://example.com/api");
    // The result is read without Finish or a pump, because the refusal is settled inside Get.
    EXPECT_EQ(request->result, WebRequest::Result::ConnectionError) << "refused at once, nothing sent";
    EXPECT_TRUE(log.ContainsError("refused"));
}

TEST_F(WebRequestTest, HeaderValuesAndQueriesNeverReachTheLog) {
    const std::string token = "7|SecretTokenSecretTokenSecretTokenSecretTok";
    // The failure makes the client log something about this request, which is what the checks
    // below need.
    server.Set("/x", {Behaviour::Refuse});
    // Starts capturing before the request is made, so lines written while it is being set up are
    // checked too.
    LogCapture log;
    auto request =
        client.PostForm(server.Url("/x?key=hidden"), {{"a", "b"}}, {{"Authorization", "Bearer " + token}});
    Finish(request);
    ASSERT_TRUE(request->done());
    // With no lines the loop below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("hidden"), std::string::npos) << line.text;
    }
}

TEST_F(WebRequestTest, RequestWhoseOwnerLetGoCompletesIntoNothing) {
    server.Serve("/p", "late");
    // Observes the request without keeping it alive, so it can tell when the last owner has let
    // go.
    std::weak_ptr<WebRequest> watched;
    {
        auto request = client.Get(server.Url("/p"));
        watched = request;
    }
    // Leaves time for the answer to arrive; the single pump after it must then drop whatever
    // reference the client still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.Pump();
    EXPECT_TRUE(watched.expired());
}

TEST(WebClientShutdownTest, DestroyingTheClientEndsATransferInFlight) {
    testing_support::LoopbackServer server;
    server.Set("/x", {Behaviour::Hang});
    // Declared outside the client's scope so that it can still be examined after the client is
    // destroyed.
    std::shared_ptr<WebRequest> request;
    const auto start = Clock::now();
    {
        WebClient client;  // default limits: the hang alone would last many seconds
        request = client.Get(server.Url("/x"));
        // Lets the transfer get under way, so that the destructor at the end of this scope has to
        // break off a live one.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(request->done()) << "no completion is handed over after the client is gone";
}

class WebRoutineTest : public testing_support::EngineFixture {};
// The base is qualified because plain Behaviour is the alias for the server's type here.
struct Waiter : engine::Behaviour {};

TEST_F(WebRoutineTest, RoutineAwaitsTheAnswerWhileFramesRun) {
    testing_support::LoopbackServer server;
    server.Serve("/p", "hello");
    WebClient client;
    GameObject& object = GameObject::Create("waiter");
    auto& waiter = object.AddComponent<Waiter>();
    std::string seen;
    int framesWaited = 0;
    // The lambda takes parameters and captures nothing: parameters are kept in the coroutine's
    // frame, while captures would die with the temporary lambda. The URL is taken by value for the
    // same reason; the client and seen are references and must outlive the routine.
    waiter.StartCoroutine("fetch", [](WebClient& c, std::string url, std::string& out) -> Routine {
        auto request = c.Get(url);
        co_await AwaitResponse(request);
        out = request->body;
    }(client, server.Url("/p"), seen));
    const auto until = Clock::now() + std::chrono::seconds(5);
    // Only frames run here, with no call to Pump, and the non-empty text ends the loop.
    while (seen.empty() && Clock::now() < until) {
        Frames(1);
        ++framesWaited;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(seen, "hello");
    EXPECT_GT(framesWaited, 1) << "the frame that sent did not wait for the answer";
}

}  // namespace
}  // namespace engine
