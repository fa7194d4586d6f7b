// The two new-release promotions, which no path of the game starts: a landscape one for the
// congratulation screen and a full-screen one. Each reads "NewReleaseAlert.xml", picks a slot (one
// promoted game), keeps its package in storage and places the package's display in a hidden holder.
#include <algorithm>
#include <cstdlib>

#include "outreach/outreach.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "platform/xml.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

// One constant of this type describes each promotion, so newRelease and loadNewRelease run the
// same code for both and choose the constant by their full flag.
struct NewReleaseKind {
    std::string_view file;
    // Serves both as the storage key and as the name under which the package's authenticity is
    // checked.
    std::string_view package;
    std::string_view download;
    std::string_view slotAttribute;  // followed by the slot number
    // Names the element whose "id" attribute holds the promotion's change number.
    std::string_view changeElement;
};

constexpr NewReleaseKind landscape{"/promotion_assets/assets/NewReleaseAlert.xml", "NewlyReleased-Land",
                                   "/promotion_assets/assets/NewlyReleased-Land1", "id", "Changed"};
constexpr NewReleaseKind fullScreen{
    "/brasscove_assets/externaloffers/multipleoffers/NewReleaseAlert.xml", "NewlyReleased-FULL",
    "/brasscove_assets/externaloffers/multipleoffers/NewlyReleased-FULL", "f", "ChangedF"};

// strtod yields 0 for empty text or text with no leading number, so an absent change number
// compares as 0 and cannot count as newer than the starting "1".
double number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Joins the attribute prefix and the slot: slot 3 reads "id3" for the landscape kind and "f3" for
// the full-screen one. An absent element gives an empty string, which can never equal this game's
// id because that begins with "air.".
std::string slotValue(const XmlElement& root, std::string_view element, const NewReleaseKind& kind, int slot) {
    const XmlElement* child = root.child(element);
    return child ? child->attribute(std::string(kind.slotAttribute) + std::to_string(slot)) : std::string();
}

}  // namespace

// Steps the saved landscape slot by one and returns to 1 once it has reached PromoRange. The
// starting value 0 therefore becomes 1.
void Outreach::CheckPromoNum() {
    LastShownPromo.set(static_cast<int>(LastShownPromo.get()) < PromoRange ? LastShownPromo.get() + 1 : 1);
    shell_.files().mainStorage();
}

// Picks the full-screen slot, avoiding the one recorded last. A repeated draw is drawn once more;
// if that repeats too, the slot moves to its neighbour, 3 to 2 or 1 to 2, so the recorded slot
// always changes.
void Outreach::CheckPromoNumFull() {
    int slot = platform_.device.random(1, 4);
    if (slot == LastClickPromFull.get()) {
        slot = platform_.device.random(1, 4);
        if (slot == LastClickPromFull.get()) slot = slot > 1 ? slot - 1 : 2;
    }
    LastClickPromFull.set(slot);
    // The very first choice is slot 1 whatever was drawn; the saved 1 lets later calls keep their
    // draw.
    if (PromNumFullSD.get() < 1) {
        PromNumFullSD.set(1);
        slot = 1;
    }
    PromNumFull = slot;
}

void Outreach::PromoteGame() {
    newRelease(false);
}

// The slot must be settled before the request, because the response handler reads PromNumFull.
void Outreach::PromoteGameFull() {
    CheckPromoNumFull();
    newRelease(true);
}

void Outreach::newRelease(bool full) {
    // The handler below keeps a reference to this constant after the function returns, which works
    // because both constants live as long as the program.
    const NewReleaseKind& kind = full ? fullScreen : landscape;
    std::string bucket = platform_.settings.text("STORAGE_BUCKET");
    if (bucket.empty()) return;
    while (bucket.back() == '/') bucket.pop_back();
    // The elapsed clock value makes the address vary between requests, so a cache keyed by the
    // full address does not answer with an older copy.
    const std::string query = "?" + std::to_string(platform_.device.wallClock() - startedAt_);
    newReleaseTransfer_ = platform_.http.get(
        {.url = bucket + std::string(kind.file) + query, .done = [this, full, &kind](const HttpResponse& response) {
             // A failed response or unreadable XML ends here, before any saved value or stored
             // package has been touched.
             if (!response.ok()) return;
             auto root = parseXml(response.body);
             if (!root) return;
             const std::string myAirId = "air." + platform_.settings.text("APP_ID");
             const XmlElement* changed = root->child(kind.changeElement);
             const std::string change = changed ? changed->attribute("id") : std::string();
             Saved<std::string>& current = full ? CurChangeFull : CurChange;
             if (full) {
                 const XmlElement* display = root->child("DisplayFullPromo");
                 // Unless the XML says exactly "YES", the full-screen promotion stops before its
                 // change number is recorded.
                 if (!display || display->attribute("id") != "YES") return;
                 // A slot that promotes this game gives way to the one below it, once.
                 if (slotValue(*root, "PromoID", kind, PromNumFull) == myAirId) {
                     // Slot 3 falls back to 2, and slot 1, having none below it, goes to 2. The
                     // new slot is saved so that the next draw avoids it.
                     PromNumFull = PromNumFull > 1 ? PromNumFull - 1 : 2;
                     LastClickPromFull.set(PromNumFull);
                 }
             }
             // A higher change number, say "3" over a saved "2", discards the stored package. This
             // has to precede loadNewRelease, which prefers a stored package to a download.
             if (number(current.get()) < number(change) && platform_.storage.exists(kind.package)) {
                 if (platform_.storage.remove(kind.package) && !full) LastShownPromo.set(1);
             }
             current.set(change);
             shell_.files().mainStorage();
             // A saved landscape slot of 0 means none has been chosen yet and reads slot 1.
             const int slot = full ? PromNumFull : std::max(1, static_cast<int>(LastShownPromo.get()));
             loadNewRelease(full, slotValue(*root, "NewLink", kind, slot));
             // The landscape slot moves past this game's own, at most twice, once the package shows.
             if (!full) {
                 promoteLink_ = slotValue(*root, "NewLink", kind, slot);
                 if (slotValue(*root, "PromoID", kind, slot) == myAirId) {
                     for (int again = 0; again < 2; ++again) {
                         // Each pass saves the advanced slot and takes its link. If slots 2 and 3
                         // both promote this game and PromoRange is at least 4, the passes go to 3
                         // and then 4, and slot 4's link stays whichever game it promotes.
                         CheckPromoNum();
                         const int next = static_cast<int>(LastShownPromo.get());
                         promoteLink_ = slotValue(*root, "NewLink", kind, next);
                         if (slotValue(*root, "PromoID", kind, next) != myAirId) break;
                     }
                 }
             }
         }});
}

// Takes the package from storage if it is there and downloads it otherwise; both ways end in the
// same load step, so a stored copy is checked again each time.
void Outreach::loadNewRelease(bool full, const std::string& link) {
    const NewReleaseKind& kind = full ? fullScreen : landscape;
    auto load = [this, full, link, &kind](std::string bytes) {
        // Loaded from its bytes only once they prove to be the maker's package.
        platform_.packages.loadSigned(scope_, std::string(kind.package), std::move(bytes),
                                      [this, full, link](PackageResult result) {
                                          if (!result.package) return;
                                          // The full-screen link waits until its package has
                                          // loaded, since promoteLink_ is shared with the
                                          // landscape promotion.
                                          if (full) promoteLink_ = link;
                                          showNewRelease(full, std::move(result.package));
                                      });
    };
    if (auto stored = platform_.storage.read(kind.package)) {
        load(std::move(*stored));
        return;
    }
    std::string bucket = platform_.settings.text("STORAGE_BUCKET");
    while (!bucket.empty() && bucket.back() == '/') bucket.pop_back();
    const std::string query = "?" + std::to_string(platform_.device.wallClock() - startedAt_);
    newReleaseDownload_ =
        platform_.http.get({.url = bucket + std::string(kind.download) + query,
                            .done =
                                [this, load, &kind](const HttpResponse& response) {
                                    // Checked before writing, because later calls would pick up
                                    // whatever is in storage instead of downloading.
                                    if (!response.ok() || !platform_.packages.isAuthentic(kind.package, response.body))
                                        return;
                                    if (!platform_.storage.write(kind.package, response.body)) return;
                                    load(response.body);
                                },
                            .maxBytes = std::size_t{32} << 20});
}

// Replaces the holder's content with the package's "NewRelease" clip. If the clip cannot be
// created, the holder keeps what it had.
void Outreach::showNewRelease(bool full, std::shared_ptr<Package> package) {
    Clip display = platform_.stage.create(package->assets(), "NewRelease");
    if (!display) return;
    Clip holder = full ? FullMc_ : OutMc_;
    holder.removeAddedChildren();
    holder.addChild(display);
    holder.hide();
    // The buttons keep their own copy, so a later change of promoteLink_ does not redirect a
    // display already built.
    const std::string link = promoteLink_;
    if (full) {
        // Holding the shared pointer keeps the package alive while its display is in use.
        fullPackage_ = std::move(package);
        isFullXmlComplete = true;
        // The slot number is also the frame number. The frame is chosen first so that the bounds
        // below are measured on it.
        display["newRelease"].gotoAndStop(PromNumFull);
        Rect box = display.localBounds();
        // Width and height scale separately to fill 1280 by 630: a 1600 by 900 display gets 0.8
        // and 0.7. An empty box is left unscaled, which avoids dividing by zero.
        if (box.width > 0 && box.height > 0) display.setScale(1280 / box.width, 630 / box.height);
        display["newRelease.newReleaseButton"].onPress(scope_, [this, link] { openRemote(link); });
        display["newRelease.cls"].onPress(scope_, [this] { FullMc_.hide(); });
        return;
    }
    landscapePackage_ = std::move(package);
    isXmlComplete = true;
    display["newRelease"].gotoAndStop(std::max(1, static_cast<int>(LastShownPromo.get())));
    display["newRelease"].onPress(scope_, [this, link] {
        // An empty link, or one with another scheme, makes the tap do nothing.
        if (link.starts_with("https://")) shell_.popups.askFun1(link);
    });
}

// Shows the landscape holder in front once showNewRelease has filled it, and keeps it hidden until
// then.
void Outreach::CheckPromoArea() {
    OutMc_.setVisible(isXmlComplete);
    if (isXmlComplete) OutMc_.raise();
}

}  // namespace tamboril
