// The files that come from the servers as XML (remote configuration, level version list, promotions,
// news): whatever text arrives is read into a tree or refused, and the level version list built on it
// deletes and records only what it names.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "levels/select/packages/level_versions.h"
#include "levels/select/packages/package_store.h"
#include "platform/http.h"
#include "platform/storage.h"
#include "platform/xml.h"
#include "shell/record/keys.h"
#include "shell/record/saved.h"
#include "tests/fuzz/scratch.h"

namespace tamboril::fuzz {
namespace {

// No request leaves: the text is handed over directly.
class NoNetwork : public Http {
public:
    std::unique_ptr<HttpTransfer> get(HttpRequest) override { return nullptr; }
    void poll(Milliseconds) override {}
    bool busy() const override { return false; }
};

// Reads every element the way the game's readers do: a child by name, its text and its attributes.
std::size_t walk(const XmlElement& element, int depth) {
    require(depth <= maxXmlDepth, "no tree is deeper than the limit");
    std::size_t seen = element.name.size() + element.text.size();
    for (const auto& [name, value] : element.attributes) seen += element.attribute(name).size() + value.size();
    for (const XmlElement& child : element.children) {
        require(element.child(child.name) != nullptr, "a child is found by its name");
        seen += walk(child, depth + 1);
    }
    return seen;
}

}  // namespace
}  // namespace tamboril::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tamboril;
    using namespace tamboril::fuzz;
    static Scratch scratch;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (std::optional<XmlElement> root = parseXml(text)) static_cast<void>(walk(*root, 1));

    Storage storage(scratch.fresh());
    Record record;
    SavedKeys keys(record);
    NoNetwork network;
    PackageStore store(storage);
    LevelVersions versions(network, store, keys.downloads);
    versions.LevelUpdatecheck(text);
    for (int level = 0; level <= 51; ++level) {
        static_cast<void>(versions.newest(level));
        versions.recordDownload(level);
    }
    return 0;
}
