#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scope.h"

namespace tamboril {

// The platform's in-app review.
class Review {
public:
    virtual ~Review() = default;

    // At start-up, with the id of the app's own store page.
    virtual void setUp(std::string_view appId) = 0;
    virtual bool supported() const = 0;
    // The platform decides whether it shows anything, and never says: `done` only reports that the
    // request has ended, on a later tick of the stage, and not at all once the caller's scope has ended.
    virtual void requestReview(Scope& scope, std::function<void()> done = {}) = 0;
};

// Counts the requests and says so on the log; it shows nothing.
class LocalReview : public Review {
public:
    explicit LocalReview(Stage& stage) : scope_(stage) {}

    void setUp(std::string_view appId) override { appId_ = appId; }
    bool supported() const override { return !appId_.empty(); }
    void requestReview(Scope& scope, std::function<void()> done = {}) override;

    int requests() const { return requests_; }

private:
    std::string appId_;
    int requests_ = 0;
    Scope scope_;
};

}  // namespace tamboril
