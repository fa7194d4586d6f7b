#pragma once

#include <functional>
#include <string>

#include "platform/scope.h"

namespace tamboril {

// The referrer text that the store handed to this installation. It comes on a later tick of the stage,
// and not at all once the caller's scope has ended.
class InstallReferrer {
public:
    virtual ~InstallReferrer() = default;

    virtual void fetch(Scope& scope, std::function<void(const std::string& referrer)> done) = 0;
};

// Answers with a fixed text, often empty.
class LocalInstallReferrer : public InstallReferrer {
public:
    LocalInstallReferrer(Stage& stage, std::string referrer) : referrer_(std::move(referrer)), scope_(stage) {}

    void fetch(Scope& scope, std::function<void(const std::string& referrer)> done) override;

private:
    std::string referrer_;
    Scope scope_;
};

}  // namespace tamboril
