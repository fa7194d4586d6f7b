/*
 * Splits a dotted path into names once, tests clips against them by walking up their parents, and
 * searches a clip tree for the last match in painting order.
 */
#include "tools/common/clip_path.h"

#include <algorithm>
#include <functional>

namespace tamboril {

ClipPath::ClipPath(std::string_view path) {
    std::size_t start = 0;
    while (true) {
        auto dot = path.find('.', start);
        parts_.emplace_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        // An empty path still yields one empty part, so parts_.back() exists; `a..b` is invalid
        // too.
        if (parts_.back().empty()) valid_ = false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

bool ClipPath::matches(const Clip& clip) const {
    if (!valid_ || clip.name() != parts_.back()) return false;
    std::vector<std::string> names;
    for (Clip at = clip.parent(); at; at = at.parent()) names.push_back(at.name());
    std::reverse(names.begin(), names.end());
    std::size_t next = 0;
    for (const auto& name : names) {
        // The last part is kept for the clip itself: for `n4.obj2`, `n4` moves next to 1, and 1 +
        // 1 equals the two parts.
        if (next + 1 < parts_.size() && name == parts_[next]) ++next;
    }
    return next + 1 == parts_.size();
}

Clip ClipPath::topmost(const Clip& root, bool orHidden) const {
    if (!valid_) return {};
    Clip shown;
    Clip any;
    // Back to front, parents before children: the last match is the one painted on top.
    std::function<void(const Clip&)> visit = [&](const Clip& clip) {
        if (matches(clip)) {
            any = clip;
            if (clip.shown()) shown = clip;
        }
        // Hidden clips are entered only when a hidden match counts.
        if (!orHidden && !clip.visible()) return;
        for (const auto& child : clip.children()) visit(child);
    };
    visit(root);
    return shown || !orHidden ? shown : any;
}

}  // namespace tamboril
