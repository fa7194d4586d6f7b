/*
 * Runs HTTP and HTTPS downloads through libcurl's multi interface, on whichever thread calls
 * poll(). A Transfer is shared between the list in CurlHttp and the Handle the caller holds, and
 * its `owner` and `cancelled` fields let either side go first. The libcurl callbacks only record
 * bytes, times and reasons to stop. After the network work, poll() turns finished and stalled
 * transfers into outcomes and then delivers them, so the caller's callbacks do not run inside
 * libcurl.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tamboril {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long maxRedirects = 5;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

bool isWebAddress(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

class CurlHttp;

// One request from get() until its outcome is handed over or its handle is dropped.
struct Transfer {
    HttpRequest request;
    CURL* easy = nullptr;
    CurlHttp* owner = nullptr;  // null once the Http is gone
    // libcurl writes here for as long as `easy` lives, so the Transfer must stay at one address;
    // the shared pointer sees to that.
    std::array<char, CURL_ERROR_SIZE> errorText{};

    std::string body;
    std::int64_t received = 0;
    // Stays 0 when the server announces no length.
    std::int64_t total = 0;
    std::int64_t reported = 0;  // what progress last told
    Clock::time_point lastActivity = Clock::now();
    bool bodyStarted = false;

    // Set by the write callback when it stops the transfer itself.
    int stoppedWithStatus = 0;
    std::string stopReason;

    // Set when the handle is dropped and also just before `done` runs; either way deliver() passes
    // the transfer over from then on.
    bool cancelled = false;
    std::optional<HttpResponse> outcome;  // ready for the next poll
};

int responseCode(CURL* easy) {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

// The header itself is ignored, but its arrival counts as activity for the stall limit. Returning
// the full size tells libcurl to go on.
std::size_t onHeader(char*, std::size_t size, std::size_t count, void* data) {
    static_cast<Transfer*>(data)->lastActivity = Clock::now();
    return size * count;
}

// Collects the body. Returning CURL_WRITEFUNC_ERROR ends the transfer with an error code, and
// collectFinished() learns the real reason from `stoppedWithStatus` or `stopReason`, so one of
// them is set first.
std::size_t onBody(char* bytes, std::size_t size, std::size_t count, void* data) {
    auto& transfer = *static_cast<Transfer*>(data);
    std::size_t length = size * count;
    transfer.lastActivity = Clock::now();
    int status = responseCode(transfer.easy);
    if (!transfer.bodyStarted) {
        transfer.bodyStarted = true;
        curl_off_t announced = -1;
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // libcurl reports -1 for an unknown length, which becomes 0 here.
        transfer.total = announced > 0 ? announced : 0;
        // Nobody reads the body of an error, so there is no need to wait for it.
        if (status < 200 || status >= 300) {
            transfer.stoppedWithStatus = status;
            return CURL_WRITEFUNC_ERROR;
        }
        // Refuses an oversized answer before storing any of it. The cast to unsigned is sound only
        // after the test for a positive number.
        if (announced > 0 && static_cast<std::uint64_t>(announced) > transfer.request.maxBytes) {
            transfer.stopReason = "the answer is larger than " + std::to_string(transfer.request.maxBytes) + " bytes";
            return CURL_WRITEFUNC_ERROR;
        }
    }
    // Needed even after the check above, since the length may not have been announced. A body of
    // exactly maxBytes passes: with a limit of 10, 8 + 2 is kept and 8 + 3 stops before it is
    // appended.
    if (transfer.body.size() + length > transfer.request.maxBytes) {
        transfer.stopReason = "the answer is larger than " + std::to_string(transfer.request.maxBytes) + " bytes";
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.body.append(bytes, length);
    transfer.received = static_cast<std::int64_t>(transfer.body.size());
    return length;
}

class Handle final : public HttpTransfer {
public:
    explicit Handle(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
    ~Handle() override;

private:
    std::shared_ptr<Transfer> transfer_;
};

class CurlHttp final : public Http {
public:
    // If curl_multi_init() returns null, adding a transfer fails, so get() records an error and
    // poll() skips the network but still delivers it.
    explicit CurlHttp(Milliseconds stallLimit) : stallLimit_(stallLimit), multi_(curl_multi_init()) {}

    ~CurlHttp() override {
        // The easy handles must leave the multi handle before it is cleaned up. Clearing `owner`
        // keeps a Handle that outlives this object from calling drop() on it.
        for (auto& transfer : transfers_) {
            release(*transfer);
            transfer->owner = nullptr;
        }
        curl_multi_cleanup(multi_);
    }

    // A request that cannot start is still listed, with its outcome already filled in, so the
    // caller hears of the failure through `done` in a later delivery and not from inside this
    // call.
    std::unique_ptr<HttpTransfer> get(HttpRequest request) override {
        auto transfer = std::make_shared<Transfer>();
        transfer->request = std::move(request);
        transfer->owner = this;
        transfers_.push_back(transfer);
        if (!isWebAddress(transfer->request.url)) {
            fail(*transfer, "not an http or https address: \"" + transfer->request.url + "\"");
        } else if (!start(*transfer)) {
            fail(*transfer, "the transfer could not be set up");
        }
        return std::make_unique<Handle>(transfer);
    }

    void poll(Milliseconds patience) override {
        if (polling_) return;  // a callback that polls again gets nothing new
        polling_ = true;
        // Clears the flag on every way out, also when a callback throws; otherwise later polls
        // would return at once.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{polling_};

        // A transfer is silent only while it is being served. Time in which the game did not poll (it was
        // building a level, or lay in the background) is nobody's stall, so it is not counted.
        const auto now = Clock::now();
        // Shifts the activity times by the whole gap, which preserves the silence from before it.
        // Last poll at 1000 ms, last activity at 900 and now 5000 gives 4900, so 100 ms still
        // count. The minimum caps a transfer started during the gap, whose time would otherwise
        // lie in the future.
        if (now - lastPoll_ > unservedGap) {
            for (auto& transfer : transfers_) {
                transfer->lastActivity = std::min(transfer->lastActivity + (now - lastPoll_), now);
            }
        }
        lastPoll_ = now;

        // An outcome that already waits, such as a refused address, must not be held up by the
        // network wait below.
        bool ready = std::any_of(transfers_.begin(), transfers_.end(), [](auto& t) { return t->outcome.has_value(); });
        if (multi_) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            // curl_multi_poll() sits out its timeout even with nothing to watch, hence the test
            // for running transfers. The second perform handles what arrived during the wait.
            if (!ready && running > 0 && patience > 0ms) {
                curl_multi_poll(multi_, nullptr, 0, static_cast<int>(patience.count()), nullptr);
                curl_multi_perform(multi_, &running);
            }
            // Finished transfers are collected first, so one that completed after a long silence
            // is not failed as stalled.
            collectFinished();
            failStalled();
        }
        deliver();
    }

    // A transfer stays listed until its outcome is delivered or its handle is dropped, so this is
    // true even when only delivery remains.
    bool busy() const override { return !transfers_.empty(); }

    // The handle was dropped: nothing of this transfer happens any more.
    void drop(Transfer& transfer) {
        release(transfer);
        // The reference stays valid after the erase, because the Handle being destroyed still owns
        // a share.
        std::erase_if(transfers_, [&](auto& t) { return t.get() == &transfer; });
    }

private:
    bool start(Transfer& transfer) {
        CURL* easy = curl_easy_init();
        if (!easy) return false;
        transfer.easy = easy;
        const auto& request = transfer.request;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        // The way back from a libcurl message to its Transfer in collectFinished().
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data());
        // Keeps libcurl from using signals, which affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same two protocols, so a server cannot lead the transfer to
        // another kind of address.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // A HEAD request has no body, so onBody() does not run and the status is read in
        // collectFinished().
        curl_easy_setopt(easy, CURLOPT_NOBODY, request.headOnly ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        transfer.lastActivity = Clock::now();
        // Cleaned up here and not through release(), since the handle never joined the multi
        // handle.
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            transfer.easy = nullptr;
            return false;
        }
        return true;
    }

    // Removal must come before cleanup. The null pointer makes a second call do nothing, so
    // drop(), fail() and the destructor need not know how far the transfer got.
    void release(Transfer& transfer) {
        if (!transfer.easy) return;
        curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    void fail(Transfer& transfer, std::string error) {
        release(transfer);
        transfer.outcome = HttpResponse{.status = 0, .body = {}, .error = std::move(error)};
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (!transfer) continue;
            // Copied before anything is released, because the message does not outlive its easy
            // handle.
            CURLcode result = message->data.result;
            // A transfer that onBody() stopped for its status ends with a write error, yet the
            // server did answer: a 404 with a body is reported as 404, not as a failed connection.
            // The status is read before release() destroys the handle.
            if (result == CURLE_OK || transfer->stoppedWithStatus != 0) {
                HttpResponse response;
                response.status =
                    transfer->stoppedWithStatus != 0 ? transfer->stoppedWithStatus : responseCode(transfer->easy);
                if (response.ok()) {
                    response.body = std::move(transfer->body);
                } else {
                    response.error = "the server answered " + std::to_string(response.status);
                }
                release(*transfer);
                transfer->outcome = std::move(response);
            } else if (!transfer->stopReason.empty()) {
                fail(*transfer, transfer->stopReason);
            } else {
                // libcurl does not fill the buffer for every error, so its general text for the
                // code stands in.
                std::string detail =
                    transfer->errorText[0] != '\0' ? transfer->errorText.data() : curl_easy_strerror(result);
                fail(*transfer, detail);
            }
        }
    }

    void failStalled() {
        auto now = Clock::now();
        for (auto& transfer : transfers_) {
            if (transfer->easy && !transfer->outcome && now - transfer->lastActivity > stallLimit_) {
                fail(*transfer, "nothing received for " + std::to_string(stallLimit_.count()) + " ms");
            }
        }
    }

    // Callbacks may get, drop or replace any handle, so they run over a copy of the list, and each
    // checks again whether its transfer is still wanted.
    void deliver() {
        // The copied pointers also keep each Transfer alive while its own callback drops the
        // handle. Transfers started by a callback are not in the copy and wait for the next poll.
        auto snapshot = transfers_;
        for (auto& transfer : snapshot) {
            if (transfer->cancelled) continue;
            // Progress is told at most once per poll, and before `done`, so the final byte count
            // arrives first.
            if (transfer->received != transfer->reported) {
                transfer->reported = transfer->received;
                if (transfer->request.progress) transfer->request.progress(transfer->received, transfer->total);
                // The progress callback may have dropped this very handle.
                if (transfer->cancelled) continue;
            }
            if (transfer->outcome) {
                // The response is moved out and the transfer delisted before `done` runs, so
                // busy() no longer counts it there and the callback may start a new request or
                // drop the handle.
                HttpResponse response = std::move(*transfer->outcome);
                transfer->outcome.reset();
                transfer->cancelled = true;  // it has ended: nothing more is told
                std::erase_if(transfers_, [&](auto& t) { return t == transfer; });
                if (transfer->request.done) transfer->request.done(response);
            }
        }
    }

    // Polls further apart than this are a pause of the game's, not of the server's.
    static constexpr Milliseconds unservedGap{250};
    Milliseconds stallLimit_;
    Clock::time_point lastPoll_ = Clock::now();
    CURLM* multi_;
    std::vector<std::shared_ptr<Transfer>> transfers_;
    bool polling_ = false;
};

Handle::~Handle() {
    // Marked first, and even without an owner, because deliver() may still hold this transfer in
    // its copy.
    transfer_->cancelled = true;
    if (transfer_->owner) transfer_->owner->drop(*transfer_);
}

}  // namespace

std::unique_ptr<Http> makeHttp(Milliseconds stallLimit) {
    // The global set-up of libcurl must happen once per process, before its handles are made;
    // call_once also makes concurrent first callers wait for it.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::make_unique<CurlHttp>(stallLimit);
}

}  // namespace tamboril
