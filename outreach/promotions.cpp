#include "outreach/promotions.h"

#include <charconv>

#include "platform/json.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "platform/xml.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// A package is a few pictures; anything larger is not one.
constexpr std::size_t mostPackageBytes = std::size_t{32} << 20;

std::vector<std::string> textsOf(const Value& value) {
    std::vector<std::string> texts;
    for (const Value& item : value.toList().items()) {
        const std::string* text = item.as<std::string>();
        texts.push_back(text ? *text : std::string());
    }
    return texts;
}

std::string textOf(const Value& value) {
    const std::string* text = value.as<std::string>();
    return text ? *text : std::string();
}

}  // namespace

int promotionVersion(std::string_view text) {
    int version = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
    if (error != std::errc{} || end == text.data()) return 0;
    // A fraction is cut; anything else after the number makes it none.
    if (end != text.data() + text.size() && *end != '.') return 0;
    return version;
}

PromotionData PromotionData::read(const Package& package) {
    PromotionData data;
    auto bytes = package.assets()->read("promotion.json");
    if (!bytes) return data;
    auto parsed = parseJson(*bytes);
    if (!parsed) return data;
    const Object* object = parsed->as<Object>();
    if (!object) return data;
    data.newGameName = textOf(object->get("newGameName"));
    data.newReleaseLink = textOf(object->get("newReleaseLink"));
    data.RecomondedGame_Name = textsOf(object->get("RecomondedGame_Name"));
    data.recommendedLinks = textsOf(object->get("recommendedLinks"));
    data.TrendingGameGame_Name = textsOf(object->get("TrendingGameGame_Name"));
    data.trendingLinks = textsOf(object->get("trendingLinks"));
    data.LatestGameGame_Name = textsOf(object->get("LatestGameGame_Name"));
    data.latestLinks = textsOf(object->get("latestLinks"));
    return data;
}

Promotion::Promotion(Shell& shell, const Platform& platform, Kind kind, Saved<int>& storedVersion)
    : shell_(shell), platform_(platform), kind_(kind), storedVersion_(storedVersion), scope_(platform.stage) {}

std::string Promotion::address(std::string_view host, std::string_view path) const {
    // An unset host fetches nothing.
    std::string base = platform_.settings.text(host);
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(path);
}

void Promotion::start(bool downloadAtOnce) {
    loaded_ = false;
    versionCheck();
    if (downloadAtOnce) download();
    loadError_ = false;
}

void Promotion::versionCheck() {
    const std::string url = address(kind_.versionHost, kind_.versionPath);
    if (url.empty()) return;
    versionTransfer_ = platform_.http.get({.url = url, .done = [this](const HttpResponse& response) {
                                               if (!response.ok()) return;
                                               auto root = parseXml(response.body);
                                               if (!root) return;
                                               const XmlElement* element = root->child(kind_.versionElement);
                                               lastVersionText_ = element ? element->attribute("id") : "";
                                               if (storedVersion_.get() < promotionVersion(lastVersionText_)) {
                                                   download();
                                               } else {
                                                   load();
                                               }
                                           }});
}

void Promotion::download() {
    const std::string url =
        loadError_ ? address("STUDIO_HOST", kind_.secondPath) : address("MORE_GAMES_HOST", kind_.firstPath);
    if (url.empty()) return;
    // Two downloads may be under way at once (the daily-reward promotion's); each keeps its own transfer.
    downloads_.push_back(platform_.http.get({.url = url,
                                             .done = [this](const HttpResponse& response) { downloaded(response); },
                                             .maxBytes = mostPackageBytes}));
}

void Promotion::downloaded(const HttpResponse& response) {
    if (response.status == 0) return;
    if (!response.ok()) {
        if (response.status == 404 && !loadError_) {
            loadError_ = true;
            download();
            return;
        }
        loadError_ = false;
        return;
    }
    loadError_ = false;
    // Only the maker's unaltered package is stored: a bad download never replaces a good one, and the
    // stored version moves on only with a package that is on disk.
    if (!platform_.packages.isAuthentic(kind_.name, response.body) ||
        !platform_.storage.write(kind_.name, response.body)) {
        // The package stored before stays on show.
        if (!loaded_) load();
        return;
    }
    storedVersion_.set(promotionVersion(lastVersionText_));
    load();
}

void Promotion::load() {
    auto bytes = platform_.storage.read(kind_.name);
    if (!bytes) return;
    // Verified again at every load: the stored file may have changed since it was written.
    platform_.packages.loadSigned(scope_, std::string(kind_.name), std::move(*bytes), [this](PackageResult result) {
        if (!result.package) return;
        Clip display = platform_.stage.create(result.package->assets(), "Promotion");
        if (!display) return;
        // A display that a slot still shows keeps its pictures; the new one takes over from the next showing.
        package_ = std::move(result.package);
        display_ = display;
        display_.setName(std::string(kind_.name));
        data_ = PromotionData::read(*package_);
        loaded_ = true;
    });
}

}  // namespace tamboril
