// Every text that the shell's packages can show, in every language: its key is in every catalogue, it
// fits its box at a size that can still be read, and every character has a glyph.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clip_data.h"
#include "platform/desktop/text_raster.h"
#include "platform/language.h"
#include "platform/package.h"

namespace tamboril {
namespace {

// The smallest size, in stage units once every enlargement above the field is applied, at which a
// text can still be read on a phone held in landscape.
constexpr float readableSize = 14;

const std::vector<std::string> shellPackages{"Shell", "CUI", "DesignPanel", "LevelPackages"};

// A text field that code fills with a catalogue text of its choice. `path` is the end of the field's
// path of names, as code reaches it; `arguments` are the longest values that code puts in.
struct CodeText {
    std::string package;
    std::string className;
    std::string path;
    std::vector<std::string> keys;
    std::vector<std::string> arguments;
};

const std::vector<CodeText> codeTexts{
    {"Shell", "Shell", "ltxt.vTxt2", {"title.level"}, {"50"}},
    {"Shell", "ExitPanel", "progress_text", {"exit.message.almost"}, {"70"}},
    {"Shell", "MessagePopup", "txt", {"popup.noConnection"}, {}},
    {"Shell", "NoticeToast", "txt", {"toast.signedIn", "toast.signedOut", "toast.restored"}, {}},
    {"Shell", "UpdateRewardPanel", "rwd_txt", {"popup.updateReward"}, {"10"}},
    {"LevelPackages",
     "GamePage",
     "txtInfo1",
     {"load.failed", "load.noServer", "load.damaged", "load.noSpace", "load.broken"},
     {}},
    {"LevelPackages", "BulkDownloadPopup", "p_txt1", {"bulk.pack"}, {"41", "50"}},
    {"LevelPackages", "BulkDownloadPopup", "txtInfo1", {"download.noServer", "bulk.offline"}, {}},
    {"LevelPackages", "LevelDeletePopup", "txt5", {"download.delete.pack"}, {"41", "50"}},
    {"LevelPackages", "NoInternetPopup", "txtInfo1", {"download.noServer", "download.noInternet.body"}, {}},
};

std::shared_ptr<const Assets> openPackage(const std::string& name) {
    std::ifstream in(std::string(TAMBORIL_BUILT_IN_PACKAGES) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    PackageResult opened = PackageLoader::openWithoutCode(bytes.str());
    return opened.package ? opened.package->assets() : nullptr;
}

// `{0}`, `{1}` ... replaced by the arguments.
std::string formatted(std::string text, const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arguments[i].size())) {
            text.replace(at, mark.size(), arguments[i]);
        }
    }
    return text;
}

// One text field as it stands in a class: where, in what style and box, and at what enlargement.
struct Field {
    std::string package;
    std::string where;  // class and path of names, for messages
    std::string path;   // names of the field and the clips above it, from the class down
    std::string className;
    const NodeData* node = nullptr;
    float scale = 1;
};

// The largest of a node's scale along one axis, as posed and as moved: a field is read where it rests,
// and a pop-up that grows into place rests at its largest.
float restingScale(const NodeData& node, bool vertical) {
    float scale = vertical ? node.pose.scaleY : node.pose.scaleX;
    for (const Motion& motion : node.motions) {
        const auto axis = vertical ? Motion::Property::ScaleY : Motion::Property::ScaleX;
        if (motion.property == axis) scale = std::max(scale, motion.target);
    }
    return std::abs(scale);
}

class FieldCollector {
public:
    FieldCollector(std::string package, const Artwork& artwork) : package_(std::move(package)), artwork_(artwork) {}

    // Every text under every class, at the smallest enlargement at which any placement shows it.
    std::vector<Field> collect() {
        for (const auto& [name, root] : artwork_.classes) walk(name, root, "", 1, 0);
        std::vector<Field> fields;
        for (auto& [key, field] : fields_) fields.push_back(field);
        return fields;
    }

private:
    void walk(const std::string& className, int index, const std::string& path, float scale, int depth) {
        if (index < 0 || index >= static_cast<int>(artwork_.nodes.size()) || depth > 64) return;
        const NodeData& node = artwork_.nodes[static_cast<std::size_t>(index)];
        scale *= std::min(restingScale(node, false), restingScale(node, true));
        std::string here = path;
        if (!node.name.empty()) here = here.empty() ? node.name : here + "." + node.name;
        if (node.kind == NodeData::Kind::Text) {
            const std::string id = className + "/" + std::to_string(index);
            auto [at, added] = fields_.try_emplace(id);
            if (added || scale < at->second.scale) {
                at->second = Field{
                    package_, className + ":" + (here.empty() ? "(unnamed)" : here), here, className, &node, scale};
            }
        }
        for (int child : node.children) walk(className, child, here, scale, depth + 1);
        // An instance of another class of the package shows that class here.
        if (!node.className.empty() && depth > 0) {
            auto placed = artwork_.classes.find(node.className);
            // The class's own fields, under the enlargement of the place where it is shown.
            if (placed != artwork_.classes.end()) walk(placed->first, placed->second, "", scale, depth + 1);
        }
    }

    std::string package_;
    const Artwork& artwork_;
    std::map<std::string, Field> fields_;
};

bool endsWithPath(const std::string& path, const std::string& end) {
    if (end.empty() || path.size() < end.size()) return false;
    if (path.compare(path.size() - end.size(), end.size(), end) != 0) return false;
    return path.size() == end.size() || path[path.size() - end.size() - 1] == '.';
}

// The path of the clip that holds a field, for a field without a name of its own.
std::string holderPath(const Field& field) {
    if (field.node->name.empty()) return field.path;
    const auto dot = field.path.rfind('.');
    return dot == std::string::npos ? std::string() : field.path.substr(0, dot);
}

struct Shown {
    std::string key;
    std::vector<std::string> arguments;
};

std::vector<Shown> keysOf(const Field& field) {
    std::vector<Shown> shown;
    if (!field.node->text.key.empty()) shown.push_back({field.node->text.key, {}});
    for (const CodeText& code : codeTexts) {
        if (code.package != field.package || code.className != field.className) continue;
        if (!endsWithPath(field.path, code.path) && !endsWithPath(holderPath(field), code.path)) continue;
        for (const std::string& key : code.keys) shown.push_back({key, code.arguments});
    }
    return shown;
}

class ShellTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const std::string& name : shellPackages) packages_[name] = openPackage(name);
    }

    // The text of a key as the stage finds it: the field's own package first, then the others.
    static std::optional<std::string> lookUp(const std::string& package, std::string_view language,
                                             const std::string& key) {
        if (auto own = packages_[package]; own) {
            if (auto text = own->text(language, key)) return text;
        }
        for (const auto& [name, assets] : packages_) {
            if (!assets) continue;
            if (auto text = assets->text(language, key)) return text;
        }
        return std::nullopt;
    }

    static std::map<std::string, std::shared_ptr<const Assets>> packages_;
};

std::map<std::string, std::shared_ptr<const Assets>> ShellTexts::packages_;

TEST_F(ShellTexts, EveryPackageOpens) {
    for (const std::string& name : shellPackages) EXPECT_TRUE(packages_[name]) << name;
}

// Each field of code's table stands in the artwork, so that the table cannot drift from it unseen.
TEST_F(ShellTexts, EveryTextThatCodeSetsHasItsField) {
    for (const CodeText& code : codeTexts) {
        const auto& assets = packages_[code.package];
        ASSERT_TRUE(assets) << code.package;
        std::vector<Field> fields = FieldCollector(code.package, assets->artwork()).collect();
        const bool found = std::any_of(fields.begin(), fields.end(), [&](const Field& field) {
            return field.className == code.className &&
                   (endsWithPath(field.path, code.path) || endsWithPath(holderPath(field), code.path));
        });
        EXPECT_TRUE(found) << code.className << ":" << code.path << " in " << code.package;
    }
}

TEST_F(ShellTexts, EveryTextIsInEveryLanguageAndFitsItsBoxReadably) {
    int checked = 0;
    for (const std::string& name : shellPackages) {
        const auto& assets = packages_[name];
        ASSERT_TRUE(assets) << name;
        for (const Field& field : FieldCollector(name, assets->artwork()).collect()) {
            const NodeData& node = *field.node;
            for (const Shown& shown : keysOf(field)) {
                for (const LanguageInfo& language : languages) {
                    const std::string where =
                        field.package + " " + field.where + " \"" + shown.key + "\" in " + std::string(language.id);
                    const std::optional<std::string> text = lookUp(field.package, language.id, shown.key);
                    if (!text || text->empty()) {
                        ADD_FAILURE() << where << ": no text in the catalogue";
                        continue;
                    }
                    const TextImage image =
                        rasteriseText(formatted(*text, shown.arguments), node.text, *languageIndex(language.id),
                                      node.box.width, node.box.height, 1, 1);
                    ++checked;
                    EXPECT_EQ(image.missingGlyphs, 0) << where << ": characters without a glyph";
                    EXPECT_TRUE(image.fits) << where << ": does not fit " << node.box.width << " x " << node.box.height;
                    EXPECT_GE(image.fittedSize * field.scale, readableSize)
                        << where << ": shrinks to " << image.fittedSize * field.scale << " to fit " << node.box.width
                        << " x " << node.box.height;
                }
            }
        }
    }
    // The walk found the fields at all: a walk that finds nothing checks nothing.
    EXPECT_GT(checked, 1000);
}

// The check itself: a text too long for its box, one that shrinks below the readable size, and one in
// a script that no font has, each fail it.
TEST(ShellTextsCheck, CatchesOverflowShrinkingAndMissingGlyphs) {
    TextData style;
    style.size = 24;
    const int english = *languageIndex("english");

    const TextImage fits = rasteriseText("Play", style, english, 200, 40, 1, 1);
    EXPECT_TRUE(fits.fits);
    EXPECT_GE(fits.fittedSize, readableSize);
    EXPECT_EQ(fits.missingGlyphs, 0);

    const TextImage shrunk = rasteriseText("Continue the adventure where you left it", style, english, 120, 30, 1, 1);
    EXPECT_LT(shrunk.fittedSize, readableSize);

    const TextImage overflowing =
        rasteriseText("Unbreakablewordthatcannotbeshrunkintoitsbox", style, english, 20, 8, 1, 1);
    EXPECT_FALSE(overflowing.fits);

    // A private-use character: no font of the system draws it.
    const TextImage missing = rasteriseText("\xee\x80\x80", style, english, 200, 40, 1, 1);
    EXPECT_GT(missing.missingGlyphs, 0);
}

}  // namespace
}  // namespace tamboril
