#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scope.h"

namespace tamboril {

// The realtime database: a tree of nodes named by paths of parts joined by "/", each part made of
// letters, digits, "-" and "_". Every answer comes on a later tick of the stage, and not at all once the
// caller's scope has ended; a path of any other form fails.
class RealtimeDatabase {
public:
    virtual ~RealtimeDatabase() = default;

    virtual bool available() const = 0;
    virtual void setAddress(std::string_view address) = 0;
    // The node's text, or nothing when it holds none; `ok` false when it could not be read.
    virtual void readOnce(Scope& scope, std::string path,
                          std::function<void(bool ok, std::optional<std::string> value)> done) = 0;
    virtual void set(Scope& scope, std::string path, std::string value, std::function<void(bool ok)> done = {}) = 0;
    // The node with everything below it.
    virtual void remove(Scope& scope, std::string path, std::function<void(bool ok)> done = {}) = 0;
    // The value that the database puts at the path when this client goes.
    virtual void setOnDisconnect(std::string path, std::string value) = 0;

    static bool validPath(std::string_view path);
};

// Keeps each node as a file of the folder, so that installs that name one folder share a database. It
// can be made absent, or failing every access.
class FolderDatabase : public RealtimeDatabase {
public:
    enum class Mode { Present, Absent, Fails };
    FolderDatabase(Stage& stage, std::string folder, Mode mode);
    ~FolderDatabase() override;

    bool available() const override { return mode_ != Mode::Absent; }
    void setAddress(std::string_view address) override { address_ = address; }
    void readOnce(Scope& scope, std::string path,
                  std::function<void(bool ok, std::optional<std::string> value)> done) override;
    void set(Scope& scope, std::string path, std::string value, std::function<void(bool ok)> done = {}) override;
    void remove(Scope& scope, std::string path, std::function<void(bool ok)> done = {}) override;
    void setOnDisconnect(std::string path, std::string value) override;

    const std::string& address() const { return address_; }

private:
    bool usable(std::string_view path) const { return mode_ == Mode::Present && validPath(path); }

    std::string folder_;
    Mode mode_;
    std::string address_;
    std::map<std::string, std::string> onDisconnect_;
    Scope scope_;
};

}  // namespace tamboril
