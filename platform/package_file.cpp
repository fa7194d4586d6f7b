/*
 * Reads, writes and signs packages, which are zip archives held in memory, and encodes the text
 * catalogues inside them. Reading goes through readEntries, which limits and copies the entries,
 * and then parseManifest; manifest and signature are taken out, so the entries of a
 * PackageContents that was read are just the rest. Signing and verifying build the same message
 * from those parsed contents and not from the archive's bytes, so packing them afresh leaves a
 * signature valid. The exported functions that use sodium call sodiumReady first, and the helpers
 * rely on that.
 */
#include "platform/package_file.h"

#include <sodium.h>
#include <zip.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tamboril {

namespace {

// Both names are reserved: readPackage removes these entries from the contents, and writePackage
// replaces the one and drops the other.
constexpr std::string_view manifestEntry = "manifest";
constexpr std::string_view signatureEntry = "signature";

// Limits for archives from outside: far above any real package, well below what would hurt.
constexpr std::uint64_t maxEntries = 50000;
// Applies to each entry and to the sum of all, counted unpacked, so a small archive that expands
// enormously is refused.
constexpr std::uint64_t maxUnpackedBytes = std::uint64_t{512} << 20;

// Discards without writing, which suits archives opened only for reading.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

struct SourceReleaser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, SourceReleaser>;

// Also part of the signed message, so changing a byte of this layout would invalidate existing
// signatures.
std::string manifestText(const PackageContents& contents) {
    return "name=" + contents.name + "\nversion=" + contents.version +
           "\ninterface=" + std::to_string(contents.interfaceVersion) + "\n";
}

// Every line, the last included, must end in a newline and hold an equals sign. The first one
// splits it, so "name=a=b" gives the name "a=b". Unknown keys are passed over, and a repeated key
// takes its last value. Contents may be partly filled when this returns false.
bool parseManifest(std::string_view text, PackageContents& contents) {
    bool haveName = false, haveVersion = false, haveInterface = false;
    while (!text.empty()) {
        auto end = text.find('\n');
        if (end == std::string_view::npos) return false;
        auto line = text.substr(0, end);
        text.remove_prefix(end + 1);
        auto equals = line.find('=');
        if (equals == std::string_view::npos) return false;
        auto key = line.substr(0, equals);
        auto value = line.substr(equals + 1);
        if (key == "name") {
            contents.name = value;
            haveName = !value.empty();
        } else if (key == "version") {
            contents.version = value;
            haveVersion = !value.empty();
        } else if (key == "interface") {
            // At most nine digits, so the largest value, 999999999, fits an int and the sum below
            // cannot overflow.
            if (value.empty() || value.size() > 9) return false;
            int number = 0;
            for (char c : value) {
                if (c < '0' || c > '9') return false;
                number = number * 10 + (c - '0');
            }
            contents.interfaceVersion = number;
            haveInterface = true;
        }
    }
    return haveName && haveVersion && haveInterface;
}

// What the signature covers: the manifest's fields and a digest of every other entry, in name order.
std::string signedMessage(const PackageContents& contents) {
    // Each entry goes in as its name with the closing NUL, its length in eight bytes and then its
    // bytes. The NUL and the length fix where each part ends, so moving bytes between a name, its
    // content and the next entry changes the digest.
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    for (const auto& [entry, bytes] : contents.entries) {
        std::array<unsigned char, 8> length{};
        // Lowest byte first: a size of 300, which is 0x012C, becomes 2C 01 and six zeros.
        for (std::size_t i = 0; i < length.size(); ++i) length[i] = static_cast<unsigned char>(bytes.size() >> (8 * i));
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(entry.data()), entry.size() + 1);
        crypto_generichash_update(&state, length.data(), length.size());
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    // The first line marks the message as one for a package, so a signature made with the same key
    // over other data does not fit it.
    return "tamboril-package\n" + manifestText(contents) +
           std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::optional<std::string> fromHex(std::string_view hex, std::size_t bytes) {
    // Exactly two digits a byte: a 32-byte key needs 64 characters. A wrong length is refused
    // before anything is decoded.
    if (hex.size() != 2 * bytes) return std::nullopt;
    std::string out(bytes, '\0');
    std::size_t written = 0;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(), hex.size(), nullptr,
                       &written, nullptr) != 0 ||
        written != bytes) {
        return std::nullopt;
    }
    return out;
}

std::string toHex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a closing NUL, so the buffer has one character more, which
    // pop_back then removes. The bytes 0A FF give "0aff".
    std::string hex(2 * size + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

bool sodiumReady() {
    // sodium_init gives 0 the first time, 1 when it was already done and a negative number on
    // failure. The static runs it once, and a failure is remembered too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The entries of an archive, the manifest and signature included; nothing for a damaged or absurd one.
std::optional<std::map<std::string, std::string, std::less<>>> readEntries(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The source refers to the caller's bytes without copying them, so they must stay in place
    // until the archive is gone, which is at the end of this function.
    ZipSource source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
    zip_error_fini(&error);
    if (!source) return std::nullopt;
    zip_error_init(&error);
    ZipArchive archive(zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) return std::nullopt;
    // Opening took over the source only because it succeeded; on the failing return above, the
    // ZipSource still has to free it. Without the release it would be freed twice.
    static_cast<void>(source.release());  // the archive owns it now

    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > maxEntries) return std::nullopt;

    std::map<std::string, std::string, std::less<>> entries;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) return std::nullopt;
        // libzip marks which fields it filled in; name and size are used below only when both are
        // marked.
        if (!(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
        total += stat.size;
        // The sum cannot slip past by wrapping round: total was at most 512 MiB before, so with an
        // entry of at most 512 MiB it reaches 1 GiB at most, and a larger entry fails the first
        // test. Both come before the content is allocated.
        if (stat.size > maxUnpackedBytes || total > maxUnpackedBytes) return std::nullopt;

        std::string name = stat.name;
        // A repeated name is refused, as the map could keep only one of the two and it would be
        // unclear which one counts.
        if (name.empty() || entries.count(name) != 0) return std::nullopt;
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0);
        if (!file) return std::nullopt;
        zip_int64_t read = stat.size == 0 ? 0 : zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        // Fewer bytes than the directory of the archive promised means damage, so a short read
        // fails the whole archive.
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
        entries.emplace(std::move(name), std::move(content));
    }
    return entries;
}

// Packs the entries into an archive in memory. The map gives them in name order, so the order in
// which they were added makes no difference to the result.
std::optional<std::string> writeEntries(const std::map<std::string, std::string, std::less<>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_error_fini(&error);
    if (!buffer) return std::nullopt;
    // Closing the archive gives up one reference to the buffer; the one added here lets the
    // finished bytes be read afterwards.
    zip_source_keep(buffer.get());  // it outlives the archive, which is closed into it

    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) return std::nullopt;

    for (const auto& [name, bytes] : entries) {
        // The archive reads the bytes when it is closed, so they must stay where they are until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // freed here.
            if (source) zip_source_free(source);
            zip_discard(archive);
            return std::nullopt;
        }
        // Baked pictures and sounds are compressed already.
        bool packed = name.ends_with(".webp") || name.ends_with(".ogg");
        // Storing skips a second compression that would gain next to nothing: "a.webp" is stored,
        // "code.so" is deflated.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        // Fixed times, so that the same contents give the same bytes.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 0, 0);
    }
    // This is where the archive is really written. On success zip_close frees it; on failure it
    // remains and has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return std::nullopt;
    }

    std::string out;
    if (zip_source_open(buffer.get()) != 0) return std::nullopt;
    // The size is found by seeking to the end, and the second seek goes back so that the read
    // starts at the first byte.
    zip_source_seek(buffer.get(), 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer.get());
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    if (size < 0) {
        zip_source_close(buffer.get());
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(size));
    zip_int64_t read = size == 0 ? 0 : zip_source_read(buffer.get(), out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer.get());
    if (read != size) return std::nullopt;
    return out;
}

}  // namespace

// The result is unsigned: a signature among the entries is dropped, and a manifest among them is
// overwritten with one made from the fields. An empty string means failure, as a written archive
// is never empty.
std::string writePackage(const PackageContents& contents) {
    auto entries = contents.entries;
    entries.erase(std::string(signatureEntry));
    entries[std::string(manifestEntry)] = manifestText(contents);
    return writeEntries(entries).value_or(std::string());
}

std::optional<PackageContents> readPackage(std::string_view bytes) {
    auto entries = readEntries(bytes);
    if (!entries) return std::nullopt;
    auto manifest = entries->find(manifestEntry);
    if (manifest == entries->end()) return std::nullopt;
    PackageContents contents;
    if (!parseManifest(manifest->second, contents)) return std::nullopt;
    entries->erase(manifest);
    // Dropped unchecked; only readSignedPackage looks at the signature. Erasing does nothing when
    // there is none.
    entries->erase(std::string(signatureEntry));
    contents.entries = std::move(*entries);
    return contents;
}

std::optional<PackageContents> readSignedPackage(std::string_view bytes, std::string_view publicKeyHex) {
    if (!sodiumReady()) return std::nullopt;
    auto key = fromHex(publicKeyHex, crypto_sign_PUBLICKEYBYTES);
    if (!key) return std::nullopt;
    // Read here for the signature alone, because readPackage below removes it from what it
    // returns.
    auto entries = readEntries(bytes);
    if (!entries) return std::nullopt;
    auto signature = entries->find(signatureEntry);
    // The size has to be right before verifying, as crypto_sign_verify_detached takes no length
    // and reads crypto_sign_BYTES bytes.
    if (signature == entries->end() || signature->second.size() != crypto_sign_BYTES) return std::nullopt;
    auto contents = readPackage(bytes);
    if (!contents) return std::nullopt;
    std::string message = signedMessage(*contents);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->second.data()),
                                    reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                    reinterpret_cast<const unsigned char*>(key->data())) != 0) {
        return std::nullopt;
    }
    return contents;
}

SigningKeys makeSigningKeys() {
    // Without sodium both keys come back empty, so callers should check for that.
    if (!sodiumReady()) return {};
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
    crypto_sign_keypair(publicKey.data(), secretKey.data());
    SigningKeys keys{toHex(publicKey.data(), publicKey.size()), toHex(secretKey.data(), secretKey.size())};
    // Wipes the raw copy; the caller now holds the secret key as hex in the result.
    sodium_memzero(secretKey.data(), secretKey.size());
    return keys;
}

// Takes a whole package, signed or not, and returns it packed afresh with a new signature. An
// older signature is gone after readPackage, so it neither enters the message nor survives.
std::optional<std::string> signPackage(std::string_view bytes, std::string_view secretKeyHex) {
    if (!sodiumReady()) return std::nullopt;
    auto key = fromHex(secretKeyHex, crypto_sign_SECRETKEYBYTES);
    if (!key) return std::nullopt;
    auto contents = readPackage(bytes);
    if (!contents) return std::nullopt;
    std::string message = signedMessage(*contents);
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         reinterpret_cast<const unsigned char*>(key->data()));
    // Wipes the decoded key as soon as the signature is made, before the packing below, which may
    // fail.
    sodium_memzero(key->data(), key->size());

    auto entries = contents->entries;
    entries[std::string(manifestEntry)] = manifestText(*contents);
    entries[std::string(signatureEntry)] = std::move(signature);
    return writeEntries(entries);
}

// Writes key, NUL, text, NUL for each pair, in key order. Keys must not be empty and neither part
// may contain a NUL, or decodeCatalogue would refuse the result or split it differently. An empty
// map gives an empty string.
std::string encodeCatalogue(const std::map<std::string, std::string, std::less<>>& texts) {
    std::string out;
    for (const auto& [key, text] : texts) {
        out += key;
        out += '\0';
        out += text;
        out += '\0';
    }
    return out;
}

std::optional<std::map<std::string, std::string, std::less<>>> decodeCatalogue(std::string_view bytes) {
    std::map<std::string, std::string, std::less<>> texts;
    while (!bytes.empty()) {
        auto keyEnd = bytes.find('\0');
        // An empty key is refused, but an empty text is allowed: it shows as two NULs in a row
        // after the key.
        if (keyEnd == std::string_view::npos || keyEnd == 0) return std::nullopt;
        auto textEnd = bytes.find('\0', keyEnd + 1);
        if (textEnd == std::string_view::npos) return std::nullopt;
        // For "a", NUL, "x", NUL, keyEnd is 1 and textEnd is 3, so the text is the one character
        // at 2 and four bytes are removed below. A repeated key makes emplace fail, and with it
        // the whole catalogue.
        if (!texts.emplace(bytes.substr(0, keyEnd), bytes.substr(keyEnd + 1, textEnd - keyEnd - 1)).second) {
            return std::nullopt;
        }
        bytes.remove_prefix(textEnd + 1);
    }
    return texts;
}

}  // namespace tamboril
