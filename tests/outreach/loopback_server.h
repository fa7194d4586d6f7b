#pragma once

// The loopback web server as the outreach's tests speak to it: whole files put at paths, and the requests
// for each path counted. Queries are not part of the path.
#include <string>
#include <utility>

#include "tests/platform/loopback_server.h"

namespace tamboril::outreachtest {

class LoopbackServer : public loopback::LoopbackServer {
public:
    // The address of a folder of the server.
    std::string host(const std::string& folder = "") const { return url(folder); }
    void put(const std::string& path, std::string bytes) { set(path, {.body = std::move(bytes)}); }
    void drop(const std::string& path) { remove(path); }
    int hits(const std::string& path) { return count(path); }
};

}  // namespace tamboril::outreachtest
