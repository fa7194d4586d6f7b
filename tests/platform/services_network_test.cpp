/*
 * Tests HttpNetworkMonitor against a real HTTP server on a loopback port. The server runs on its
 * own thread and can be told to hold its answers back, while runUntil drives the network and the
 * stage from the test's thread. A monitor reports reachability through a callback, first after a
 * start and then when the state changes, and the tests compare the list of reports and the
 * server's count of requests.
 */
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/services/network_monitor.h"
#include "tests/platform/services_fixture.h"

namespace tamboril::testing {
namespace {

// A server on loopback that answers at once, or holds every answer back while `silent` is set.
class ProbeServer {
public:
    ProbeServer() {
        server_.Get("/", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before the wait, so held-back requests count too. httplib sends HEAD
            // requests to this GET handler as well.
            ++asked;
            while (silent && !stopping_) std::this_thread::sleep_for(5ms);
            response.set_content("here", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so port_ is set by the time url() can be
        // called. Waiting for is_running also means that the destructor's stop() finds a running
        // server.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~ProbeServer() {
        // Has to come first: it frees a handler still waiting on `silent`, which would otherwise
        // keep the server from finishing and join() from returning.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    std::atomic<bool> silent = false;
    std::atomic<int> asked = 0;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_ = false;
};

class NetworkMonitorTest : public ServicesTest {
protected:
    // With an interval of 0 the monitor does not repeat its probe by itself; 300 ms is how long
    // one probe may take.
    std::unique_ptr<HttpNetworkMonitor> monitor(const std::string& address, Milliseconds interval = 0ms) {
        return std::make_unique<HttpNetworkMonitor>(stage, *http, address, interval, 300ms);
    }

    // Lets real time pass, in steps of 10 ms, for the network and the stage alike, until `until` holds.
    template <typename Condition>
    bool runUntil(Condition until, Milliseconds limit = 5000ms) {
        // The limit counts steps of 10 ms, not measured time: 5000 ms allows 500 rounds. The
        // condition is evaluated once more at the end, so success in the last round is not lost.
        for (auto waited = 0ms; waited < limit && !until(); waited += 10ms) {
            http->poll(10ms);
            stage.advance(10ms);
        }
        return until();
    }
    void runFor(Milliseconds time) {
        runUntil([] { return false; }, time);
    }

    ProbeServer server;
    // Declared after the server, so it is destroyed before it.
    std::unique_ptr<Http> http = makeHttp(5000ms);
    std::vector<bool> reports;
    std::function<void(bool)> record = [this](bool reachable) { reports.push_back(reachable); };
};

TEST_F(NetworkMonitorTest, WithNoAddressItIsUnreachableOnTheNextTick) {
    auto probe = monitor("", 100ms);
    probe->start(scope, record);
    EXPECT_TRUE(reports.empty()) << "reported inside the call";
    EXPECT_FALSE(probe->reachable());
    stage.advance(0ms);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_EQ(probe->reachable(), false);
    // Probing again changes nothing, so nothing more is reported; starting again reports afresh.
    stage.advance(1000ms);
    // The 1000 ms before this cover ten intervals of 100 ms, and this adds a probe by hand; the
    // result stays false throughout.
    probe->probe();
    stage.advance(0ms);
    EXPECT_EQ(reports, std::vector<bool>{false});
    probe->start(scope, record);
    stage.advance(0ms);
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
}

TEST_F(NetworkMonitorTest, AHeadRequestThatIsAnsweredIsReachable) {
    auto probe = monitor(server.url());
    probe->start(scope, record);
    EXPECT_TRUE(runUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(server.asked, 1);

    // Any answer shows that the network works, a 404 too.
    std::vector<bool> missing;
    auto other = monitor(server.url("/missing"));
    other->start(scope, [&](bool reachable) { missing.push_back(reachable); });
    EXPECT_TRUE(runUntil([&] { return !missing.empty(); }));
    EXPECT_EQ(missing, std::vector<bool>{true});
}

TEST_F(NetworkMonitorTest, RefusedOrSilentIsUnreachable) {
    auto refused = monitor("http://127.0.0.1:1/");
    refused->start(scope, record);
    EXPECT_TRUE(runUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<bool>{false});

    server.silent = true;
    std::vector<bool> silent;
    auto probe = monitor(server.url());
    probe->start(scope, [&](bool reachable) { silent.push_back(reachable); });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(runUntil([&] { return !silent.empty(); }));
    EXPECT_EQ(silent, std::vector<bool>{false}) << "the time-out ends the probe";
    // Above the monitor's 300 ms but below the 5000 ms given to makeHttp, so passing shows that
    // the monitor's own limit ended the probe.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_FALSE(http->busy()) << "the probe was dropped";
    server.silent = false;
}

TEST_F(NetworkMonitorTest, ItReportsChangesAsItProbesAgain) {
    auto probe = monitor(server.url(), 50ms);
    probe->start(scope, record);
    EXPECT_TRUE(runUntil([&] { return reports.size() == 1; }));
    // Room for about six probes at 50 ms, while the check below asks for just three requests in
    // total.
    runFor(300ms);
    EXPECT_EQ(reports, std::vector<bool>{true}) << "no change, no report";
    EXPECT_GT(server.asked, 2) << "it kept probing";

    server.silent = true;
    EXPECT_TRUE(runUntil([&] { return reports.size() == 2; }));
    server.silent = false;
    EXPECT_TRUE(runUntil([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
}

TEST_F(NetworkMonitorTest, AProbeAskedForRunsAtOnceAndOnlyOnce) {
    auto probe = monitor(server.url());
    probe->start(scope, record);
    probe->probe();  // one is under way already
    EXPECT_TRUE(runUntil([&] { return !reports.empty(); }));
    runFor(100ms);
    EXPECT_EQ(server.asked, 1);
    server.silent = true;
    probe->probe();
    EXPECT_TRUE(runUntil([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(server.asked, 2);
    server.silent = false;
}

TEST_F(NetworkMonitorTest, NoReportAfterStopOrOnceTheScopeEnded) {
    auto stopped = monitor(server.url(), 50ms);
    stopped->start(scope, record);
    stopped->stop();
    auto ended = monitor(server.url(), 50ms);
    auto none = monitor("", 50ms);
    {
        Scope screen(stage);
        ended->start(screen, record);
        none->start(screen, record);
    }
    runFor(500ms);
    EXPECT_TRUE(reports.empty());
    // The monitors went quiet: the one whose listener is gone stopped after its probe.
    EXPECT_FALSE(http->busy());
    // At most one request got out between the two monitors that have an address. The count must
    // then stand still for another 300 ms, six intervals of 50 ms.
    const int asked = server.asked;
    EXPECT_LE(asked, 1);
    runFor(300ms);
    EXPECT_EQ(server.asked, asked);
}

}  // namespace
}  // namespace tamboril::testing
