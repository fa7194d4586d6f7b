#pragma once

// The check that every text a set of packages can show is in all the catalogues, has a glyph for each
// of its characters, and fits its box at a size that can still be read. A suite names its packages and
// the fields that code fills with a text of its choice; the artwork gives the rest.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/clip_data.h"

namespace tamboril::textfit {

// The smallest size, in stage units once every enlargement above the field is applied, at which a
// text can still be read on a phone held in landscape.
constexpr float readableSize = 14;

// A text field that code fills with a catalogue text of its choice. `path` is the end of the field's
// path of names, as code reaches it, in the class `className` (any class of the package for none);
// `arguments` are the longest values that code puts in.
struct CodeText {
    std::string package;
    std::string className;
    std::string path;
    std::vector<std::string> keys;
    std::vector<std::string> arguments;
};

// Built packages, opened for their artwork and texts: those that a suite checks, `names`, and those
// whose texts and fields it needs beside them, `others`. A key is looked up as the stage finds it: in
// the field's own package first, then in the rest.
class Packages {
public:
    Packages(const std::string& folder, std::vector<std::string> names, const std::vector<std::string>& others = {});

    const std::vector<std::string>& names() const { return names_; }
    std::shared_ptr<const Assets> operator[](const std::string& name) const;
    std::optional<std::string> lookUp(const std::string& package, std::string_view language,
                                      const std::string& key) const;
    // The keys of a package's English catalogue, the one every other is translated from.
    std::vector<std::string> keys(const std::string& package) const;

private:
    std::vector<std::string> names_;
    std::map<std::string, std::shared_ptr<const Assets>> assets_;
};

// One text field as it stands in a class: where, in what style and box, and at what enlargement.
struct Field {
    std::string package;
    std::string where;  // class and path of names, for messages
    std::string path;   // names of the field and the clips above it, from the class down
    std::string className;
    const NodeData* node = nullptr;
    float scale = 1;
};

// Every text under every class of the artwork, at the smallest enlargement at which any placement shows it.
std::vector<Field> fieldsOf(const std::string& package, const Artwork& artwork);

// `{0}`, `{1}` ... replaced by the arguments.
std::string formatted(std::string text, const std::vector<std::string>& arguments);

// What a check went through.
struct Checked {
    int texts = 0;               // texts laid out, one a key, field and language
    std::set<std::string> keys;  // the keys some field shows
};

// Each field of every package of `names` with each key that it shows, of its own or put there by code,
// in every language, and the fields of the other packages that code fills with the table's keys: a
// failure for a missing text, a missing glyph, a text that overflows or shrinks unreadably.
// `reported` names faults already reported to whoever mends them, as "<package> <key>": such a key's
// failures are not repeated, but it must still fail somewhere, so that a mended one leaves the list.
Checked expectEveryTextFits(const Packages& packages, const std::vector<CodeText>& codeTexts,
                            const std::set<std::string>& reported = {});

// Each field of the code's table stands in the artwork, so that the table cannot drift from it unseen.
void expectCodeFieldsExist(const Packages& packages, const std::vector<CodeText>& codeTexts);

// Every key of the packages' English catalogues is one that a field showed in `checked`, or one of
// `outsideBoxes` (a text that the game shows in no box, or not at all): a text that the game can show is
// not left unchecked unseen.
void expectEveryKeyChecked(const Packages& packages, const Checked& checked, const std::set<std::string>& outsideBoxes);

}  // namespace tamboril::textfit
