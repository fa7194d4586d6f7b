/*
 * Runs the Http client against a real server in the same process and checks what its callers get:
 * the answer, the progress, the failures and the effect of cancelling. Callbacks come from inside
 * poll(), so a test starts a transfer with get(), keeps the handle it returns and polls until the
 * callback has filled a local variable. The server runs on its own thread and shares only atomics
 * and constant data with the test. Failures of the transfer itself are told by status 0 and an
 * error text, while an HTTP error keeps its status.
 */
#include "platform/http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace tamboril {
namespace {

using Clock = std::chrono::steady_clock;

// 300000 bytes, far above the 1000-byte limit tested below. The running alphabet makes a lost or
// misplaced piece show up in a comparison, which a single repeated letter would not. It is
// constant, so the server's thread may read it without a lock.
const std::string payload = [] {
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>('a' + i % 26);
    return bytes;
}();

// A real server on loopback, on a thread of its own.
class Server {
public:
    Server() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(payload, "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            // The text is there to be dropped: the client must report an empty body for an error
            // status.
            response.status = 404;
            response.set_content("no such package here", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        server_.Get("/moved",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/ok"); });
        server_.Get("/circle",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/circle"); });
        server_.Get("/elsewhere", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        // Sends a little, then nothing until the test ends.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            // The provider is called again with a growing offset until 1000 bytes are out. The
            // first call writes 10; the next, at offset 10, holds the connection open in silence.
            // Returning false then ends the answer unfinished.
            response.set_content_provider(1000, "text/plain", [this](std::size_t offset, std::size_t, auto& sink) {
                if (offset == 0) return sink.write("0123456789", 10);
                while (!stopping_) std::this_thread::sleep_for(10ms);
                return false;
            });
        });
        // Promises 1000 bytes and hangs up after 100.
        server_.Get("/drop", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(1000, "text/plain", [](std::size_t offset, std::size_t, auto& sink) {
                if (offset == 0) return sink.write(std::string(100, 'x').data(), 100);
                return false;
            });
        });
        // Without a length, in chunks for as long as anyone reads.
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            // A chunked answer declares no length, so the client can only find out that it is too
            // large by counting what arrives.
            response.set_chunked_content_provider("text/plain", [this](std::size_t, auto& sink) {
                std::string chunk(16384, 'z');
                // Counted before the write, so the sum includes a chunk that the socket may not
                // take.
                sent_ += chunk.size();
                return !stopping_ && sink.write(chunk.data(), chunk.size());
            });
        });
        // Binding comes before the thread starts, so that port_ is set before url() or the thread
        // can need it. The system picks a free port, which lets several servers run side by side.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }

    ~Server() {
        // The flag has to be raised first: a /stall handler loops until it sees it, and join()
        // would otherwise wait for that handler forever.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::size_t sent() const { return sent_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Written by the test's thread and read by the handlers, hence atomic; sent_ goes the other
    // way.
    std::atomic<bool> stopping_ = false;
    std::atomic<std::size_t> sent_ = 0;
};

class HttpTest : public testing::Test {
protected:
    // Polls until `until` holds or ten seconds have passed.
    template <typename Condition>
    void pollUntil(Condition until) {
        // Running out of time is not reported here, so the caller has to check its own condition
        // afterwards. The condition is tested before the first poll, so one that already holds
        // costs nothing.
        auto deadline = Clock::now() + 10s;
        while (!until() && Clock::now() < deadline) http->poll(10ms);
    }

    // Fetches one address to its end.
    HttpResponse fetch(HttpRequest request) {
        // Declared before the handle, so it is destroyed after it: no callback can write to it
        // once it is gone. Any done callback in the request is overwritten.
        std::optional<HttpResponse> answer;
        request.done = [&](const HttpResponse& response) { answer = response; };
        auto transfer = http->get(std::move(request));
        pollUntil([&] { return answer.has_value(); });
        EXPECT_TRUE(answer) << "no answer in time";
        // A finished transfer no longer counts as busy, even while its handle is still held. This
        // also means that fetch() must not be used while another transfer runs.
        EXPECT_FALSE(http->busy());
        // After a timeout the test goes on with an empty response; the failure is already
        // recorded.
        return answer.value_or(HttpResponse{});
    }

    // The order matters: members are destroyed in reverse, so the client closes its connections
    // before the server stops and joins its thread.
    Server server;
    // One second without data counts as a stall, short enough to test and well below the ten
    // seconds of pollUntil.
    std::unique_ptr<Http> http = makeHttp(1000ms);
};

TEST_F(HttpTest, WholeAnswerWithProgress) {
    std::vector<std::pair<std::int64_t, std::int64_t>> steps;
    auto response = fetch({.url = server.url("/ok"), .progress = [&](std::int64_t received, std::int64_t total) {
                               steps.emplace_back(received, total);
                           }});
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.ok());
    EXPECT_EQ(response.body, payload);
    ASSERT_FALSE(steps.empty());
    // Each step must bring new bytes; a repeated count would fail here. The total is compared only
    // on the last step, where both numbers are 300000.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].first, steps[i - 1].first);
    EXPECT_EQ(steps.back().first, static_cast<std::int64_t>(payload.size()));
    EXPECT_EQ(steps.back().second, static_cast<std::int64_t>(payload.size()));
}

TEST_F(HttpTest, ErrorStatusesComeWithoutBody) {
    // No handler is registered for /nowhere, so that 404 comes from the server library itself.
    for (auto [path, status] : {std::pair{"/missing", 404}, std::pair{"/broken", 500}, std::pair{"/nowhere", 404}}) {
        auto response = fetch({.url = server.url(path)});
        EXPECT_EQ(response.status, status) << path;
        EXPECT_FALSE(response.ok()) << path;
        EXPECT_EQ(response.body, "") << path;
    }
}

TEST_F(HttpTest, HeadAsksForNoBody) {
    // The library answers HEAD through the handlers registered with Get, so /ok needs no handler
    // of its own for it.
    auto response = fetch({.url = server.url("/ok"), .headOnly = true});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "");
    EXPECT_EQ(fetch({.url = server.url("/missing"), .headOnly = true}).status, 404);
}

TEST_F(HttpTest, RedirectsAreFollowedWithinLimits) {
    auto moved = fetch({.url = server.url("/moved")});
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, payload);

    // A redirect that cannot be followed is a failed transfer, so the status is 0 and not the
    // redirect's own. The error has to name the cause: too many redirects, or the scheme that was
    // refused.
    for (auto [path, says] : {std::pair{"/circle", "redirects"}, std::pair{"/elsewhere", "file"}}) {
        auto response = fetch({.url = server.url(path)});
        EXPECT_EQ(response.status, 0) << path;
        EXPECT_NE(response.error.find(says), std::string::npos) << path << ": " << response.error;
    }
}

// Each of these fails with status 0 and says why.
TEST_F(HttpTest, IncompleteAnswersFail) {
    struct Case {
        const char* path;
        std::size_t maxBytes;
        const char* says;
    };
    // The first two limits are 1048576 bytes, out of reach, so something other than size must end
    // those transfers. /ok announces its length and /endless does not, so the size limit is tried
    // both ways. An empty text is found in every string, so for /drop only the check for a
    // non-empty error counts.
    for (auto [path, maxBytes, says] : {Case{"/stall", 1 << 20, "nothing received"},  //
                                        Case{"/drop", 1 << 20, ""},                   //
                                        Case{"/ok", 1000, "larger than 1000"},        //
                                        Case{"/endless", 100000, "larger than 100000"}}) {
        auto started = Clock::now();
        auto response = fetch({.url = server.url(path), .maxBytes = maxBytes});
        EXPECT_EQ(response.status, 0) << path;
        EXPECT_EQ(response.body, "") << path;
        EXPECT_NE(response.error, "") << path;
        EXPECT_NE(response.error.find(says), std::string::npos) << path << ": " << response.error;
        // Leaves room for the one-second stall limit, yet lies below the ten seconds after which
        // pollUntil gives up.
        EXPECT_LT(Clock::now() - started, 5s) << path;
    }
    // It stopped reading: the server could not push much more than the limit into the socket.
    EXPECT_LT(server.sent(), std::size_t{20} << 20);
}

// The game stops polling for longer than the stall limit (it builds a level, or lies in the background):
// a transfer that could not be served meanwhile has not stalled, and its answer still comes.
TEST_F(HttpTest, APauseOfTheGameIsNoStall) {
    std::optional<HttpResponse> answer;
    auto transfer =
        http->get({.url = server.url("/ok"), .done = [&](const HttpResponse& response) { answer = response; }});
    // Half a second more than the stall limit, with no poll in between.
    std::this_thread::sleep_for(1500ms);
    pollUntil([&] { return answer.has_value(); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->error;
    EXPECT_EQ(answer->body, payload);
}

TEST_F(HttpTest, BadAddressesFailOnALaterPoll) {
    for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/hostname", "127.0.0.1/ok", "gopher://x"}) {
        std::optional<HttpResponse> answer;
        auto transfer = http->get({.url = url, .done = [&](const HttpResponse& response) { answer = response; }});
        // A callback from inside get() would run before the caller holds the handle, so even an
        // address that is refused at once must wait for a poll.
        EXPECT_FALSE(answer) << "called back inside get() for " << url;
        // A single poll has to be enough to deliver the refusal.
        http->poll();
        ASSERT_TRUE(answer) << url;
        EXPECT_EQ(answer->status, 0) << url;
        EXPECT_NE(answer->error, "") << url;
    }
    EXPECT_EQ(fetch({.url = "HTTP://127.0.0.1:1/"}).status, 0) << "an upper-case scheme is fine, the port is not";
}

TEST_F(HttpTest, DroppingTheHandleCancels) {
    int calls = 0;
    auto transfer = http->get({.url = server.url("/ok"), .done = [&](const HttpResponse&) { ++calls; }});
    // The transfer counts from get() on, before any poll.
    EXPECT_TRUE(http->busy());
    transfer.reset();
    EXPECT_FALSE(http->busy());
    // Polling goes on for a while after the cancel, so that a late callback would have time to
    // show itself.
    auto until = Clock::now() + 300ms;
    while (Clock::now() < until) http->poll(10ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, CancelFromInsideItsOwnProgress) {
    int progressCalls = 0, doneCalls = 0;
    // Declared on its own line because the progress callback refers to it. That callback runs only
    // during a poll, when the handle has long been assigned.
    std::unique_ptr<HttpTransfer> transfer;
    transfer = http->get({.url = server.url("/endless"),
                          .done = [&](const HttpResponse&) { ++doneCalls; },
                          .progress =
                              [&](std::int64_t, std::int64_t) {
                                  ++progressCalls;
                                  // Destroys the handle while one of its own callbacks is still on
                                  // the stack; neither progress nor done may follow.
                                  transfer.reset();
                              },
                          .maxBytes = 64 << 20});
    pollUntil([&] { return progressCalls > 0; });
    auto until = Clock::now() + 300ms;
    while (Clock::now() < until) http->poll(10ms);
    EXPECT_EQ(progressCalls, 1);
    EXPECT_EQ(doneCalls, 0);
    EXPECT_FALSE(http->busy());
}

// A done callback may replace its own handle with the next request, and drop another one.
TEST_F(HttpTest, CallbacksMayStartAndDropTransfers) {
    std::unique_ptr<HttpTransfer> first, second;
    std::optional<HttpResponse> nextAnswer;
    int firstCalls = 0, secondCalls = 0;
    first = http->get({.url = "", .done = [&](const HttpResponse&) {
                           ++firstCalls;
                           // Both addresses are refused on a later poll. The first transfer is
                           // answered first, so the second is still waiting when it is dropped
                           // here and its callback must stay silent.
                           second.reset();
                           // The assignment destroys the handle whose callback is running, and the
                           // new transfer must survive that.
                           first = http->get({.url = server.url("/moved"),
                                              .done = [&](const HttpResponse& response) { nextAnswer = response; }});
                       }});
    second = http->get({.url = "", .done = [&](const HttpResponse&) { ++secondCalls; }});
    pollUntil([&] { return nextAnswer.has_value(); });
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    ASSERT_TRUE(nextAnswer);
    EXPECT_EQ(nextAnswer->status, 200);
    EXPECT_EQ(nextAnswer->body, payload);
}

TEST_F(HttpTest, DroppingTheHttpFirstIsSafe) {
    auto transfer = http->get({.url = server.url("/stall")});
    http->poll(10ms);
    // The client goes while a transfer is under way; the handle outlives it, and its destructor
    // must cope with that.
    http.reset();
    transfer.reset();
}

// The server's certificate is its own, trusted by nobody: the transfer must not go through.
TEST_F(HttpTest, UntrustedCertificateFails) {
    httplib::SSLServer secure(TAMBORIL_TEST_DATA "/loopback-cert.pem", TAMBORIL_TEST_DATA "/loopback-key.pem");
    // Stands before the thread starts: a fatal assertion returns from the test, and destroying a
    // std::thread that was not joined ends the program. For the same reason the checks after the
    // start are of the EXPECT kind.
    ASSERT_TRUE(secure.is_valid());
    secure.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secret", "text/plain");
    });
    int port = secure.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { secure.listen_after_bind(); });
    while (!secure.is_running()) std::this_thread::sleep_for(1ms);

    auto response = fetch({.url = "https://127.0.0.1:" + std::to_string(port) + "/ok"});
    EXPECT_EQ(response.status, 0);
    // The handler would answer with a body, so an empty one shows that nothing of it was passed
    // on.
    EXPECT_EQ(response.body, "");
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;

    secure.stop();
    thread.join();
}

}  // namespace
}  // namespace tamboril
