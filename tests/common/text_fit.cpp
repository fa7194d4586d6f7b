/*
 * Checks that the translated texts fit the text fields of the packages' artwork. Each package is
 * opened and its artwork walked into a list of fields, each with the smallest scale it is shown
 * at; the fields are paired with the keys they show, and the texts are rasterised in each language
 * and judged. `expectEveryTextFits` returns the keys it met, which `expectEveryKeyChecked` then
 * needs to find catalogue keys that no field shows. `expectCodeFieldsExist` guards the
 * hand-written list of texts set by code, since an entry that matches no field would otherwise go
 * unnoticed.
 */
#include "tests/common/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/desktop/text_raster.h"
#include "platform/language.h"
#include "platform/package.h"
#include "platform/package_file.h"

namespace tamboril::textfit {

namespace {

// Answers null when the package does not open. A file that cannot be read arrives at the loader as
// empty bytes. The null is stored like any other result, and the checks below report it by the
// package's name.
std::shared_ptr<const Assets> openPackage(const std::string& folder, const std::string& name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    PackageResult opened = PackageLoader::openWithoutCode(bytes.str());
    return opened.package ? opened.package->assets() : nullptr;
}

// The largest of a node's scale along one axis, as posed and as moved: a field is read where it rests,
// and a pop-up that grows into place rests at its largest.
float restingScale(const NodeData& node, bool vertical) {
    float scale = vertical ? node.pose.scaleY : node.pose.scaleX;
    // A motion can only raise the value: a pose of 0.2 with a motion to 1 counts as 1, and a
    // motion down to 0 changes nothing.
    for (const Motion& motion : node.motions) {
        const auto axis = vertical ? Motion::Property::ScaleY : Motion::Property::ScaleX;
        if (motion.property == axis) scale = std::max(scale, motion.target);
    }
    // A mirrored node with scale -1 is as large as one with scale 1.
    return std::abs(scale);
}

// Walks the node tree from the root of each class and keeps one entry per text node. The entries
// point into the artwork's nodes, so the artwork must outlive the fields collected from it.
class FieldCollector {
public:
    FieldCollector(std::string package, const Artwork& artwork) : package_(std::move(package)), artwork_(artwork) {}

    std::vector<Field> collect() {
        for (const auto& [name, root] : artwork_.classes) walk(name, root, "", 1, 0);
        std::vector<Field> fields;
        for (auto& [key, field] : fields_) fields.push_back(field);
        return fields;
    }

private:
    void walk(const std::string& className, int index, const std::string& path, float scale, int depth) {
        // The depth limit ends the walk where classes contain one another; a child index outside
        // the node list is skipped.
        if (index < 0 || index >= static_cast<int>(artwork_.nodes.size()) || depth > 64) return;
        const NodeData& node = artwork_.nodes[static_cast<std::size_t>(index)];
        // The narrower axis counts, since it limits how readable the text is. Scales multiply down
        // the tree: 0.5 around 0.8 gives 0.4.
        scale *= std::min(restingScale(node, false), restingScale(node, true));
        std::string here = path;
        if (!node.name.empty()) here = here.empty() ? node.name : here + "." + node.name;
        if (node.kind == NodeData::Kind::Text) {
            // Identified by the class that defines the node, not by the place that shows it. A
            // class walked on its own at scale 1 and also placed in another at 0.5 therefore
            // yields one field, kept at 0.5, the hardest case to read.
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
            // The path starts empty again, so a field's path is relative to its own class wherever
            // that class is placed.
            auto placed = artwork_.classes.find(node.className);
            // The class's own fields, under the enlargement of the place where it is shown.
            if (placed != artwork_.classes.end()) walk(placed->first, placed->second, "", scale, depth + 1);
        }
    }

    std::string package_;
    const Artwork& artwork_;
    std::map<std::string, Field> fields_;
};

// Matches whole names between dots: "a.b.txt" ends with "b.txt" but not with "xt". An empty end
// matches nothing.
bool endsWithPath(const std::string& path, const std::string& end) {
    if (end.empty() || path.size() < end.size()) return false;
    if (path.compare(path.size() - end.size(), end.size(), end) != 0) return false;
    return path.size() == end.size() || path[path.size() - end.size() - 1] == '.';
}

// The path of the clip that holds a field, for a field without a name of its own.
std::string holderPath(const Field& field) {
    // An unnamed node added nothing to its path during the walk, so that path is already the
    // holder's.
    if (field.node->name.empty()) return field.path;
    const auto dot = field.path.rfind('.');
    return dot == std::string::npos ? std::string() : field.path.substr(0, dot);
}

// An empty class name in the entry accepts any class of the package. The entry may name the field
// or the clip around it: the field "panel.txt" matches "txt", "panel.txt" and "panel".
bool isFieldOf(const Field& field, const CodeText& code) {
    return code.package == field.package && (code.className.empty() || code.className == field.className) &&
           (endsWithPath(field.path, code.path) || endsWithPath(holderPath(field), code.path));
}

struct Shown {
    std::string key;
    std::vector<std::string> arguments;
};

// The artwork's own key comes without arguments; those that code sets bring theirs. With `ownKey`
// false, a field that no entry matches gives an empty list and is not checked.
std::vector<Shown> keysOf(const Field& field, const std::vector<CodeText>& codeTexts, bool ownKey) {
    std::vector<Shown> shown;
    if (ownKey && !field.node->text.key.empty()) shown.push_back({field.node->text.key, {}});
    for (const CodeText& code : codeTexts) {
        if (!isFieldOf(field, code)) continue;
        for (const std::string& key : code.keys) shown.push_back({key, code.arguments});
    }
    return shown;
}

}  // namespace

Packages::Packages(const std::string& folder, std::vector<std::string> names, const std::vector<std::string>& others)
    : names_(std::move(names)) {
    // Reads the member, because the parameter has been moved from.
    for (const std::string& name : names_) assets_[name] = openPackage(folder, name);
    for (const std::string& name : others) assets_[name] = openPackage(folder, name);
}

// Null stands both for a name that was not asked for and for a package that did not open.
std::shared_ptr<const Assets> Packages::operator[](const std::string& name) const {
    auto found = assets_.find(name);
    return found == assets_.end() ? nullptr : found->second;
}

std::optional<std::string> Packages::lookUp(const std::string& package, std::string_view language,
                                            const std::string& key) const {
    // The field's own package has precedence over the others, so a key that several packages hold
    // takes the wording next to the field.
    if (auto own = (*this)[package]) {
        if (auto text = own->text(language, key)) return text;
    }
    for (const auto& [name, assets] : assets_) {
        if (!assets) continue;
        if (auto text = assets->text(language, key)) return text;
    }
    return std::nullopt;
}

// The English catalogue decides which keys count. The list is empty when the package did not open,
// has no such catalogue or holds one that cannot be decoded.
std::vector<std::string> Packages::keys(const std::string& package) const {
    std::vector<std::string> keys;
    auto assets = (*this)[package];
    if (!assets) return keys;
    auto bytes = assets->read("text/english");
    if (!bytes) return keys;
    if (auto catalogue = decodeCatalogue(*bytes)) {
        for (const auto& [key, text] : *catalogue) keys.push_back(key);
    }
    return keys;
}

std::vector<Field> fieldsOf(const std::string& package, const Artwork& artwork) {
    return FieldCollector(package, artwork).collect();
}

// Replaces each numbered mark wherever it occurs: "{0} / {1}" with "3" and "10" gives "3 / 10".
// The search goes on behind the inserted text, so an argument that contains its own mark cannot
// loop forever.
std::string formatted(std::string text, const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arguments[i].size())) {
            text.replace(at, mark.size(), arguments[i]);
        }
    }
    return text;
}

namespace {

// What is wrong with one key in one field in one language; nothing when it reads well.
std::vector<std::string> problemsOf(const Packages& packages, const Field& field, const Shown& shown,
                                    const LanguageInfo& language, Checked& checked) {
    const std::optional<std::string> text = packages.lookUp(field.package, language.id, shown.key);
    // A missing or empty text is the only problem reported then, and it does not add to the count
    // of texts checked.
    if (!text || text->empty()) return {"no text in the catalogue"};
    const NodeData& node = *field.node;
    // Drawn in the node's own box at scale 1; the scale of the surroundings enters only below,
    // where the fitted size is multiplied by it. A text fitted at size 20 in a field shown at 0.4
    // is judged as size 8.
    const TextImage image = rasteriseText(formatted(*text, shown.arguments), node.text, *languageIndex(language.id),
                                          node.box.width, node.box.height, 1, 1);
    ++checked.texts;
    const std::string box = std::to_string(node.box.width) + " x " + std::to_string(node.box.height);
    std::vector<std::string> problems;
    if (image.missingGlyphs > 0) problems.push_back("characters without a glyph");
    if (!image.fits) problems.push_back("does not fit " + box);
    if (image.fittedSize * field.scale < readableSize) {
        problems.push_back("shrinks to " + std::to_string(image.fittedSize * field.scale) + " to fit " + box);
    }
    return problems;
}

}  // namespace

Checked expectEveryTextFits(const Packages& packages, const std::vector<CodeText>& codeTexts,
                            const std::set<std::string>& reported) {
    Checked checked;
    std::set<std::string> stillFailing;
    const std::vector<std::string>& own = packages.names();
    std::vector<std::string> walked = own;
    // Packages that only the code's entries name are walked too, after the suite's own and once
    // each.
    for (const CodeText& code : codeTexts) {
        if (std::find(walked.begin(), walked.end(), code.package) == walked.end()) walked.push_back(code.package);
    }
    for (const std::string& name : walked) {
        const auto assets = packages[name];
        if (!assets) {
            ADD_FAILURE() << name << ": the package does not open";
            continue;
        }
        // Of a package that is only needed beside the suite's own, just the fields that code fills.
        const bool ownKeys = std::find(own.begin(), own.end(), name) != own.end();
        for (const Field& field : fieldsOf(name, assets->artwork())) {
            for (const Shown& shown : keysOf(field, codeTexts, ownKeys)) {
                // Noted before the texts are judged, so a key that fails still counts as checked.
                checked.keys.insert(shown.key);
                // Names neither field nor language: one entry in `reported` covers all the
                // failures of that key in the package.
                const std::string fault = field.package + " " + shown.key;
                for (const LanguageInfo& language : languages) {
                    const std::vector<std::string> problems = problemsOf(packages, field, shown, language, checked);
                    if (problems.empty()) continue;
                    if (reported.contains(fault)) {
                        stillFailing.insert(fault);
                        continue;
                    }
                    for (const std::string& problem : problems) {
                        ADD_FAILURE() << field.package << " " << field.where << " \"" << shown.key << "\" in "
                                      << language.id << ": " << problem;
                    }
                }
            }
        }
    }
    // An entry must still fail in at least one field and language. One whose key has been fixed,
    // or that no walked field shows any more, fails the test here, which keeps the list from going
    // stale.
    for (const std::string& fault : reported) {
        EXPECT_TRUE(stillFailing.contains(fault))
            << fault << ": reported as failing, and passes now: take it off the list";
    }
    return checked;
}

void expectCodeFieldsExist(const Packages& packages, const std::vector<CodeText>& codeTexts) {
    std::map<std::string, std::vector<Field>> fields;
    for (const CodeText& code : codeTexts) {
        const auto assets = packages[code.package];
        if (!assets) {
            ADD_FAILURE() << code.package << ": the package does not open";
            continue;
        }
        // The artwork is walked once per package, however many entries name it. The kept fields
        // stay valid because `packages` holds the assets.
        auto [at, added] = fields.try_emplace(code.package);
        if (added) at->second = fieldsOf(code.package, assets->artwork());
        const bool found = std::any_of(at->second.begin(), at->second.end(),
                                       [&](const Field& field) { return isFieldOf(field, code); });
        EXPECT_TRUE(found) << code.className << ":" << code.path << " in " << code.package;
    }
}

void expectEveryKeyChecked(const Packages& packages, const Checked& checked,
                           const std::set<std::string>& outsideBoxes) {
    // Covers the suite's own packages only. A key passes when a field showed it or when
    // `outsideBoxes` names it, so a text set by code needs an entry in one of the two lists.
    for (const std::string& name : packages.names()) {
        for (const std::string& key : packages.keys(name)) {
            if (key.empty()) continue;  // the catalogue's header
            EXPECT_TRUE(checked.keys.contains(key) || outsideBoxes.contains(key))
                << name << " \"" << key << "\": no field shows it, so nothing checked that it fits";
        }
    }
}

}  // namespace tamboril::textfit
