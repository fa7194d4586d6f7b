/*
 * Serves canned answers over HTTP so that a test can decide, path by path, what a download meets.
 * One catch-all handler looks up the path in a table that the test fills through set() and
 * remove(), even while the server runs. The table and the list of requests are shared between the
 * test and the server's threads and guarded by one mutex; the stop flag is atomic. The constructor
 * returns once the server is running, and the destructor ends open answers before it joins the
 * thread.
 */
#pragma once

// A web server on this machine, on a thread of its own, told per path how to answer: whole, stalled
// after its first bytes, dropped after them, or without end; what it does not hold answers 404. It
// notes every path asked. The tests of downloads fetch from it.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tamboril::loopback {

using namespace std::chrono_literals;

// How the server answers one path.
struct Answer {
    enum Kind { Whole, Stall, Drop, Endless };
    int status = 200;
    // Stall and Drop announce its full size but send only the first 100 bytes, so for them it must
    // be longer than that. Endless ignores it.
    std::string body;
    Kind kind = Whole;
};

class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Answer answer;
            {
                // The lock covers only the lookup and the copy. Held while sending, it would block
                // set() and asked() for as long as an answer stalls.
                std::lock_guard lock(mutex_);
                // Noted before the lookup, so paths that end in a 404 are listed too.
                asked_.push_back(request.path);
                auto found = answers_.find(request.path);
                if (found == answers_.end()) {
                    response.status = 404;
                    response.set_content("not here", "text/plain");
                    return;
                }
                // A copy, so a later set() or remove() does not disturb an answer already under
                // way.
                answer = found->second;
            }
            response.status = answer.status;
            switch (answer.kind) {
                case Answer::Whole:
                    response.set_content(answer.body, "application/octet-stream");
                    break;
                case Answer::Stall:
                    // The provider runs after this handler has returned, so it captures the answer
                    // by value.
                    response.set_content_provider(answer.body.size(), "application/octet-stream",
                                                  [this, answer](std::size_t offset, std::size_t, auto& sink) {
                                                      if (offset == 0) return sink.write(answer.body.data(), 100);
                                                      while (!stopping_) std::this_thread::sleep_for(10ms);
                                                      return false;
                                                  });
                    break;
                case Answer::Drop:
                    response.set_content_provider(answer.body.size(), "application/octet-stream",
                                                  [answer](std::size_t offset, std::size_t, auto& sink) {
                                                      if (offset == 0) return sink.write(answer.body.data(), 100);
                                                      // Ends the answer short of the announced size, which
                                                      // the client sees as a broken transfer.
                                                      return false;
                                                  });
                    break;
                case Answer::Endless:
                    response.set_chunked_content_provider("application/octet-stream", [this](std::size_t, auto& sink) {
                        std::string chunk(1 << 16, 'z');
                        // The flag is tested before each chunk, so the answer ends at shutdown
                        // even if the client keeps reading.
                        return !stopping_ && sink.write(chunk.data(), chunk.size());
                    });
                    break;
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // Must come before the join: a stalled answer waits for this flag, and its thread would
        // not finish without it.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    // The handlers and the thread hold the address of this object, so it must not be copied.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Replaces an earlier answer for the path and takes effect from the next request.
    void set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    void remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        answers_.erase(path);
    }
    // Returns a copy, since requests may add to the list as soon as the lock is released.
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    int count(const std::string& path) {
        // Takes the lock inside asked(); holding it here as well would deadlock, as the mutex is
        // not recursive.
        auto all = asked();
        return static_cast<int>(std::count(all.begin(), all.end(), path));
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> asked_;
};

}  // namespace tamboril::loopback
