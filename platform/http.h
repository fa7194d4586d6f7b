#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scope.h"

namespace tamboril {

struct HttpResponse {
    int status = 0;     // 0 when no whole answer came: refused, dropped, stalled or too large
    std::string body;   // only with a 2xx status
    std::string error;  // for the log

    bool ok() const { return status >= 200 && status < 300; }
};

struct HttpRequest {
    std::string url;  // http or https; anything else, the empty text too, fails on a later tick
    std::function<void(const HttpResponse&)> done = {};
    std::function<void(std::int64_t received, std::int64_t total)> progress = {};  // total 0: unknown
    std::size_t maxBytes = std::size_t{1} << 20;
    bool headOnly = false;
};

// Dropping the handle cancels the transfer; none of its callbacks runs after that. It may be dropped or
// replaced from inside them.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
};

class Http {
public:
    virtual ~Http() = default;

    // Never blocks, and never calls back before it has returned.
    [[nodiscard]] virtual std::unique_ptr<HttpTransfer> get(HttpRequest request) = 0;
    // Moves the transfers on and runs their callbacks, waiting at most that long for the network.
    virtual void poll(Milliseconds patience = 0ms) = 0;
    virtual bool busy() const = 0;
};

// A transfer that receives nothing for `stallLimit` fails.
std::unique_ptr<Http> makeHttp(Milliseconds stallLimit);

}  // namespace tamboril
