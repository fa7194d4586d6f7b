/*
 * Runs one package download from request to stored file. `request` picks the host, `answered`
 * moves to the mirror or checks and writes the body, and each finished fetch ends in one handler,
 * `stored` or `failed`. Callbacks carry the generation they were made under and do nothing once
 * `start` or `cancel` has raised it.
 */
#include "levels/select/packages/package_fetch.h"

#include <utility>

#include "levels/select/packages/level_versions.h"
#include "levels/select/packages/package_store.h"
#include "platform/package.h"

namespace tamboril {

namespace {

constexpr int notFound = 404;

}  // namespace

std::string LevelServer::folder(std::string address) {
    // An empty address stays empty, since `request` and `answered` take that to mean no such host.
    if (!address.empty() && address.back() != '/') address += '/';
    return address;
}

void PackageFetch::start(int level, Handlers handlers) {
    cancel();
    level_ = level;
    handlers_ = std::move(handlers);
    load_error_ = false;
    request();
}

void PackageFetch::cancel() {
    ++generation_;
    transfer_.reset();
    handlers_ = {};
}

void PackageFetch::request() {
    const std::string& base = load_error_ ? server_.new_srcUrl : server_.srcUrl;
    if (server_.srcUrl.empty()) {
        // Reported on a later tick, as every outcome is, through a request that cannot succeed.
        transfer_ = server_.http.get({.url = "", .done = [this, generation = generation_](const HttpResponse&) {
                                          if (generation == generation_) fail(FetchFailure::NoServer);
                                      }});
        return;
    }
    transfer_ = server_.http.get({
        .url = base + packageName(level_),
        .done =
            [this, generation = generation_](const HttpResponse& response) {
                if (generation == generation_) answered(response);
            },
        .progress =
            [this, generation = generation_](std::int64_t received, std::int64_t total) {
                if (generation == generation_ && handlers_.progress) handlers_.progress(received, total);
            },
        .maxBytes = LevelServer::maxPackageSize,
    });
}

void PackageFetch::answered(const HttpResponse& response) {
    // `load_error_` allows one move only: a 404 from the mirror falls through to `ServerError`.
    if (response.status == notFound && !load_error_ && !server_.new_srcUrl.empty()) {
        load_error_ = true;
        request();
        return;
    }
    // Status 0 means no whole answer came, and is told apart here from an answer with an error
    // status.
    if (response.status == 0) return fail(FetchFailure::Unreachable);
    if (!response.ok()) return fail(FetchFailure::ServerError);
    const std::string name = packageName(level_);
    if (!server_.packages.isAuthentic(name, response.body)) return fail(FetchFailure::NotAuthentic);
    if (!server_.store.write(level_, response.body)) return fail(FetchFailure::NotWritten);
    // Recorded only after the write succeeded, so a failed write leaves the installed version as
    // it was.
    server_.versions.recordDownload(level_);
    const bool fromMirror = load_error_;
    load_error_ = false;
    // Handlers are moved out and the transfer dropped before the call, so a handler sees `busy()`
    // as false and can start this fetch again without its new handlers being wiped.
    Handlers handlers = std::exchange(handlers_, {});
    transfer_.reset();
    if (handlers.stored) handlers.stored(level_, fromMirror);
}

void PackageFetch::fail(FetchFailure failure) {
    Handlers handlers = std::exchange(handlers_, {});
    transfer_.reset();
    load_error_ = false;
    if (handlers.failed) handlers.failed(level_, failure);
}

}  // namespace tamboril
