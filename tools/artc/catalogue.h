#pragma once

// Text catalogues in gettext's .po syntax.

#include <map>
#include <string>
#include <string_view>

#include "tools/artc/diagnostics.h"

namespace tamboril::artc {

using Catalogue = std::map<std::string, std::string, std::less<>>;

// msgid to msgstr. The header entry and untranslated entries (an empty msgstr) are left out.
// A bad line is an error on the list.
Catalogue parseCatalogue(const std::string& file, std::string_view content, Diagnostics& diagnostics);

}  // namespace tamboril::artc
