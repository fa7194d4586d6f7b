#include "platform/storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/json.h"

namespace tamboril {

// An object file is one line of heading and the object as JSON:
//
//     tamboril-object 1 <length of the JSON in bytes> <its CRC-32, 8 lowercase hex digits>
//     {"coins":12,"speed":2.0,"name":"Ada","levels":[1,2]}
//
// JSON keeps whole numbers, reals (always written with a point) and texts apart, and is easy to read when
// something goes wrong. The length finds a cut file and the checksum a garbled one. A value that JSON
// cannot carry exactly (a real that is not finite, text that is not UTF-8, a list inside itself) is not
// written at all, rather than written changed.

namespace {

constexpr std::string_view heading = "tamboril-object 1 ";

constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) c = crcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string hex8(std::uint32_t number) {
    std::array<char, 9> text{};
    std::snprintf(text.data(), text.size(), "%08x", number);
    return std::string(text.data(), 8);
}

bool validName(std::string_view name) {
    return !name.empty() && name.size() <= Storage::maxNameSize && name.front() != '.' &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

enum class ReadState { Read, Missing, Unreadable };

ReadState readFile(const std::string& path, std::string& bytes) {
    int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadState::Missing : ReadState::Unreadable;
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > Storage::maxFileSize) {
        ::close(file);
        return ReadState::Unreadable;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    for (;;) {
        // A file that grew since fstat is read on, up to the limit.
        if (done == bytes.size()) bytes.resize(std::min(bytes.size() + 65536, Storage::maxFileSize + 1));
        ssize_t count = ::read(file, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 || done + static_cast<std::size_t>(count) > Storage::maxFileSize) {
            ::close(file);
            return ReadState::Unreadable;
        }
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    ::close(file);
    bytes.resize(done);
    return ReadState::Read;
}

// The object of a file's content, or nothing for one that is cut, garbled or not an object file.
std::optional<Object> decode(std::string_view bytes) {
    if (!bytes.starts_with(heading)) return std::nullopt;
    bytes.remove_prefix(heading.size());
    std::size_t length = 0;
    auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), length);
    if (error != std::errc() || end == bytes.data()) return std::nullopt;
    bytes.remove_prefix(static_cast<std::size_t>(end - bytes.data()));
    if (bytes.size() < 10 || bytes[0] != ' ' || bytes[9] != '\n') return std::nullopt;
    std::string_view checksum = bytes.substr(1, 8);
    std::string_view body = bytes.substr(10);
    if (body.size() != length || checksum != hex8(crc32(body))) return std::nullopt;
    std::optional<Value> value = parseJson(body);
    if (!value || !value->as<Object>()) return std::nullopt;
    return *value->as<Object>();
}

}  // namespace

Storage::Storage(std::string directory) : directory_(std::move(directory)) {
    if (directory_.empty()) directory_ = ".";
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
}

std::optional<std::string> Storage::pathOf(std::string_view name) const {
    if (!validName(name)) return std::nullopt;
    return directory_ + "/" + std::string(name);
}

bool Storage::exists(std::string_view name) const {
    auto path = pathOf(name);
    struct stat status {};
    return path && ::stat(path->c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::vector<std::string> Storage::list() const {
    std::vector<std::string> names;
    DIR* folder = ::opendir(directory_.c_str());
    if (!folder) return names;
    while (const dirent* entry = ::readdir(folder)) {
        std::string name = entry->d_name;
        if (validName(name) && exists(name)) names.push_back(std::move(name));
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> Storage::read(std::string_view name) const {
    auto path = pathOf(name);
    std::string bytes;
    if (!path || readFile(*path, bytes) != ReadState::Read) return std::nullopt;
    return bytes;
}

bool Storage::makeDirectory() {
    struct stat status {};
    if (faulted()) return false;
    if (::stat(directory_.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    // Each missing folder on the way, outermost first.
    for (std::size_t slash = directory_.find('/', 1);; slash = directory_.find('/', slash + 1)) {
        std::string folder = directory_.substr(0, slash);
        if (faulted()) return false;
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return ::stat(directory_.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Storage::syncDirectory() {
    if (faulted()) return false;
    int folder = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    bool synced = !faulted() && ::fsync(folder) == 0;
    bool closed = !faulted();
    closed = ::close(folder) == 0 && closed;
    return synced && closed;
}

bool Storage::write(std::string_view name, std::string_view bytes) {
    auto path = pathOf(name);
    if (!path || bytes.size() > maxFileSize || !makeDirectory()) return false;

    // The temporary name starts with a dot, which no stored name can.
    std::string temporary = directory_ + "/." + std::string(name) + ".tmp";
    if (faulted()) return false;
    int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0) return false;
    // Closing and unlinking are not asked of the fault hook: a full disk does not stop them.
    auto abandon = [&] {
        if (file >= 0) ::close(file);
        ::unlink(temporary.c_str());
        return false;
    };

    constexpr std::size_t chunk = std::size_t{1} << 20;
    for (std::size_t done = 0; done < bytes.size();) {
        if (faulted()) return abandon();
        ssize_t count = ::write(file, bytes.data() + done, std::min(chunk, bytes.size() - done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return abandon();
        done += static_cast<std::size_t>(count);
    }
    if (faulted() || ::fsync(file) != 0) return abandon();
    // A close that fails has still let go of the file.
    bool closeFails = faulted();
    int closed = ::close(file);
    file = -1;
    if (closeFails || closed != 0) return abandon();
    if (faulted() || ::rename(temporary.c_str(), path->c_str()) != 0) return abandon();
    // The file is new from here on; false only says that the rename may not outlive a power cut.
    return syncDirectory();
}

bool Storage::remove(std::string_view name) {
    auto path = pathOf(name);
    return path && ::unlink(path->c_str()) == 0;
}

bool Storage::setAside(std::string_view name) {
    auto path = pathOf(name);
    if (!path || !exists(name)) return false;
    for (int n = 1; n <= 100000; ++n) {
        std::string aside = std::string(name) + ".unreadable-" + std::to_string(n);
        auto asidePath = pathOf(aside);
        if (!asidePath) return false;
        if (::renameat2(AT_FDCWD, path->c_str(), AT_FDCWD, asidePath->c_str(), RENAME_NOREPLACE) == 0) {
            syncDirectory();
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system that cannot refuse to replace: a new link cannot replace either.
        if (::link(path->c_str(), asidePath->c_str()) == 0) {
            ::unlink(path->c_str());
            syncDirectory();
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

Storage::ObjectFile Storage::readObject(std::string_view name) const {
    auto path = pathOf(name);
    if (!path) return {};
    std::string bytes;
    switch (readFile(*path, bytes)) {
        case ReadState::Missing:
            return {};
        case ReadState::Unreadable:
            return {.state = ObjectFile::State::Unreadable};
        case ReadState::Read:
            break;
    }
    if (bytes.empty()) return {.state = ObjectFile::State::Empty};
    std::optional<Object> object = decode(bytes);
    if (!object) return {.state = ObjectFile::State::Unreadable};
    return {.state = ObjectFile::State::Read, .object = *object};
}

bool Storage::writeObject(std::string_view name, const Object& object) {
    std::optional<std::string> body = toJsonExactly(object);
    if (!body || body->size() > maxJsonSize) return false;
    std::string bytes = std::string(heading) + std::to_string(body->size()) + " " + hex8(crc32(*body)) + "\n";
    bytes += *body;
    return write(name, bytes);
}

}  // namespace tamboril
