#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace tamboril {

// A flat directory of files, each of which is always wholly old or wholly new. Names are plain: one that
// is empty, holds a slash or starts with a dot is refused, so no name leads out of the directory.
class Storage {
public:
    static constexpr std::size_t maxFileSize = std::size_t{64} << 20;
    static constexpr std::size_t maxNameSize = 200;

    struct ObjectFile {
        enum class State { Read, Missing, Empty, Unreadable };

        State state = State::Missing;
        Object object;  // empty unless it was read
    };

    // The directory is made at the first write.
    explicit Storage(std::string directory);

    const std::string& directory() const { return directory_; }
    bool exists(std::string_view name) const;
    // The stored names, in order.
    std::vector<std::string> list() const;
    // Nothing for a file that is missing, larger than maxFileSize or cannot be read.
    std::optional<std::string> read(std::string_view name) const;
    // Goes to a temporary file in the same directory, which is synced and renamed over the old file, and
    // then the directory is synced. A failed write leaves the old file whole and, where it can, no
    // temporary file.
    bool write(std::string_view name, std::string_view bytes);
    // True when there was such a file and it is gone.
    bool remove(std::string_view name);
    // Renames a file to "<name>.unreadable-<n>", so that nothing overwrites it.
    bool setAside(std::string_view name);

    // Empty is a file of no bytes; Unreadable is one that is cut, garbled or no object file.
    ObjectFile readObject(std::string_view name) const;
    // False, writing nothing, for an object that would not read back the same (see toJsonExactly).
    bool writeObject(std::string_view name, const Object& object);

    // Asked before each system call of a write; true makes that call fail, as a full disk would.
    void injectFaults(std::function<bool()> shouldFail) { shouldFail_ = std::move(shouldFail); }

private:
    std::optional<std::string> pathOf(std::string_view name) const;
    bool makeDirectory();
    bool syncDirectory();
    bool faulted() const { return shouldFail_ && shouldFail_(); }

    std::string directory_;
    std::function<bool()> shouldFail_;
};

}  // namespace tamboril
