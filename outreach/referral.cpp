// Invites: the link that carries this install's scrambled referral id, the invitee's credit to its inviter
// in the realtime database, and the inviter's claim of the coins owed.
#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "outreach/outreach.h"
#include "outreach/wallet_credit.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "platform/utf8.h"
#include "shell/shell.h"

namespace tamboril {

namespace {

constexpr std::string_view shareText = "Reffer and Get Reward";
// Owed coins beyond this are read as this, so that sums stay whole numbers.
constexpr std::int64_t mostCoins = 1'000'000'000;
// How long the pop-up stays open after the coins are added, with the new balance in it.
constexpr Milliseconds claimShown = 1500ms;

// Decodes to code points first, then splits each one above 0xFFFF into a surrogate pair: U+1F600
// less 0x10000 is 0xF600, whose top ten bits 0x3D give 0xD83D and low ten bits 0x200 give 0xDE00.
// Text that decodeUtf8 rejects gives nothing.
std::optional<std::u16string> utf16Of(std::string_view text) {
    std::optional<std::vector<char32_t>> points = decodeUtf8(text);
    if (!points) return std::nullopt;
    std::u16string units;
    for (char32_t point : *points) {
        if (point < 0x10000) {
            units.push_back(static_cast<char16_t>(point));
        } else {
            point -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 | (point >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 | (point & 0x3FF)));
        }
    }
    return units;
}

// The way back from utf16Of. A surrogate without its partner has no UTF-8 form, so it gives
// nothing; the masking in xorString can produce one from ordinary text.
std::optional<std::string> utf8Of(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
            // Joins the pair and steps past its second half: 0xD83D and 0xDE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (point >= 0xDC00 && point <= 0xDFFF) {
            return std::nullopt;
        }
        // One to four bytes by size, with six bits in each byte after the first: U+20AC takes the
        // three-byte form 0xE2 0x82 0xAC.
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return out;
}

// The text of a percent-encoded query value, or nothing when it holds a broken escape.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A plus sign passes as it is too, not as a space.
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // An escape needs two characters after the sign: "%41" gives "A", while "%4" at the end of
        // the text fails the whole value.
        if (i + 2 >= text.size()) return std::nullopt;
        int value = 0;
        auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // Parsing stops at the first character that is no hex digit, so "%4G" ends one short and
        // is refused.
        if (error != std::errc{} || end != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// A database value as whole coins: a missing or non-numeric one is 0.
std::int64_t coinsOf(const std::optional<std::string>& value) {
    if (!value) return 0;
    std::int64_t coins = 0;
    auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), coins);
    // A number too long for 64 bits still counts as a number: mostCoins if positive, 0 if
    // negative.
    if (error == std::errc::result_out_of_range) return value->starts_with('-') ? 0 : mostCoins;
    // Digits followed by anything else, such as "50abc" or "50.5", count as 0, not as 50.
    if (error != std::errc{} || end != value->data() + value->size()) return 0;
    // Negative amounts pass, down to the lowest int, so code that pays out tests for more than 0.
    return std::clamp<std::int64_t>(coins, std::numeric_limits<int>::min(), mostCoins);
}

// The id becomes part of a path, so one that comes from a referrer must pass corectRefferal first;
// a slash in it would name another node.
std::string coinsNode(const std::string& id) {
    return "referrals/" + id + "/Coin";
}

}  // namespace

// XOR undoes itself, so the same call scrambles and unscrambles: under key 1, 'A' (0x41) becomes
// '@' (0x40), and '@' becomes 'A' again. It works on UTF-16 units, so the mask is the low 16 bits
// of the key, and a key of -1 gives 0xFFFF. Nothing comes back if the text is not valid UTF-8 or
// the masked units hold a lone surrogate.
std::optional<std::string> xorString(std::string_view text, int key) {
    auto units = utf16Of(text);
    if (!units) return std::nullopt;
    const auto mask = static_cast<char16_t>(static_cast<std::uint32_t>(key) & 0xFFFF);
    for (char16_t& unit : *units) unit = static_cast<char16_t>(unit ^ mask);
    return utf8Of(*units);
}

// Tells an unscrambled id from noise: the marker in front, then at least one letter, digit, hyphen
// or underscore, and nothing else. With the marker "ab", "ab7_x" passes, while "ab" alone and
// "ab/7" fail. An empty marker is refused, since every text starts with it.
bool corectRefferal(std::string_view id, std::string_view marker) {
    if (marker.empty() || !id.starts_with(marker) || id.size() == marker.size()) return false;
    return std::all_of(id.begin() + static_cast<std::ptrdiff_t>(marker.size()), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// The amount is cast to int, so it must fit one; amounts read through coinsOf are at most
// mostCoins and do.
void walletCreditCoins(Shell& shell, std::int64_t coins) {
    // Coins change in the wallet only; it saves the record and redraws every balance.
    shell.economy.grant(static_cast<int>(coins));
    shell.economy.updateCoins();
}

// The key follows the id: key_ for the general one, daily_key_ for any other, the same keys the
// two referrer handlers unscramble with. The result is percent-encoded because masking can yield
// characters that mean something in a link. Without a store page or an id the link is empty, and
// the share methods then open no sheet.
std::string Outreach::linkFor(const std::string& id) const {
    const std::string store = platform_.settings.text("STORE_PAGE");
    if (store.empty() || id.empty()) return {};
    auto key = id == encrptString_ ? key_ : daily_key_;
    return store + "&referrer=" + percentEncode(xorString(id, key).value_or(""));
}

std::string Outreach::inviteLink() const {
    return linkFor(encrptString_);
}

std::string Outreach::dailyInviteLink() const {
    return linkFor(daily_encrptString_);
}

// --- Start ---

void Outreach::startReferral() {
    RealtimeDatabase* database = shell_.services().database.get();
    if (!database || !database->available() || encrptString_.empty()) return;
    // The address comes before the reads and writes that the two calls below may start.
    database->setAddress(platform_.settings.text("DATABASE_URL"));
    // The invitee's part stops once a referrer has been handled; the inviter's part runs on each
    // call, since new credit can arrive at any time.
    if (!shell_.keys().referral.callOnlyOnce.get()) gettingRefferalurl();
    checkSharedReward(encrptString_);
}

// Same steps as startReferral, but with the daily id, key and once-only flag, so that handling the
// general referrer does not use up the daily one.
void Outreach::dailyreward_checkRefferalurl() {
    RealtimeDatabase* database = shell_.services().database.get();
    if (!database || !database->available() || daily_encrptString_.empty()) return;
    database->setAddress(platform_.settings.text("DATABASE_URL"));
    if (!shell_.keys().referral.daily_callOnlyOnce.get()) daily_gettingRefferalurl();
    daily_checkSharedReward(daily_encrptString_);
}

// --- Invitee ---

void Outreach::gettingRefferalurl() {
    // Without the service nothing is fetched and the once-only flag stays unset, so the next start
    // asks again.
    if (InstallReferrer* referrer = shell_.services().referrer.get()) {
        referrer->fetch(scope_, [this](const std::string& text) { installReferrerEventHandler(text); });
    }
}

void Outreach::daily_gettingRefferalurl() {
    if (InstallReferrer* referrer = shell_.services().referrer.get()) {
        referrer->fetch(scope_, [this](const std::string& text) { daily_installReferrerEventHandler(text); });
    }
}

void Outreach::installReferrerEventHandler(const std::string& referrer) {
    // One answer of the service reaches this handler once, whatever else listens to it.
    auto& handled = shell_.keys().referral.callOnlyOnce;
    if (handled.get()) return;
    vaidateUrl(referrer);
    // Set whether or not the referrer named a valid inviter, so a later answer is not examined
    // again.
    handled.set(true);
    shell_.files().mainStorage();
}

void Outreach::daily_installReferrerEventHandler(const std::string& referrer) {
    auto& handled = shell_.keys().referral.daily_callOnlyOnce;
    if (handled.get()) return;
    // The daily id, as the general one: the marker, the rest path-safe, and never this install's own.
    for (const std::string& text : {referrer, percentDecode(referrer).value_or("")}) {
        daily_RefferalId = xorString(text, daily_key_).value_or("");
        if (!text.empty() && corectRefferal(daily_RefferalId, daily_constanString_) &&
            daily_RefferalId != daily_encrptString_) {
            readRewardFromDatabase(daily_RefferalId, daily_refferalBonus, daily_encrptString_);
            // A referrer without escapes gives the same text twice; stopping here keeps the bonus
            // from being added for both.
            break;
        }
    }
    handled.set(true);
    shell_.files().mainStorage();
}

void Outreach::vaidateUrl(const std::string& referrer) {
    // The store may hand the referrer over as the link carried it, percent-encoded, or decoded.
    for (const std::string& text : {referrer, percentDecode(referrer).value_or("")}) {
        // Overwritten on each try, so after a refusal RefferalId holds the last rejected text and
        // not an inviter's id.
        RefferalId = xorString(text, key_).value_or("");
        // The last test keeps an install from crediting itself through its own link.
        if (!text.empty() && corectRefferal(RefferalId, constanString_) && RefferalId != encrptString_) {
            readRewardFromDatabase(RefferalId, refferalBonus, encrptString_);
            return;
        }
    }
}

// Adds the bonus to what the inviter's node holds, a missing node counting as 0. The stored amount
// is capped before the sum: with a bonus of 50, a stored 999,999,980 is lowered to 999,999,950 and
// gives exactly 1,000,000,000. After a failed read nothing is written, since the old amount is
// unknown. The ids are captured by value, as the callback may outlast the caller's strings.
void Outreach::readRewardFromDatabase(const std::string& id, int bonus, const std::string& ownId) {
    RealtimeDatabase& database = *shell_.services().database;
    database.readOnce(scope_, coinsNode(id),
                      [this, id, bonus, ownId](bool ok, const std::optional<std::string>& value) {
                          if (!ok) return;
                          setcoinvalueindatabase(id, std::min(coinsOf(value), mostCoins - bonus) + bonus, ownId);
                      });
}

// A stored debt larger than the bonus leaves nothing to write: -80 plus a bonus of 50 is -30, and
// the node stays as it was. The status is written only after the credit has gone through.
void Outreach::setcoinvalueindatabase(const std::string& id, std::int64_t coins, const std::string& ownId) {
    if (id.empty() || coins <= 0) return;
    shell_.services().database->set(scope_, coinsNode(id), std::to_string(coins), [this, ownId](bool ok) {
        if (ok) disconnectSetValue(ownId);
    });
}

// The status goes under this install's own id, not the inviter's. The second call leaves a value
// with the database to be written when the connection ends.
void Outreach::disconnectSetValue(const std::string& ownId) {
    RealtimeDatabase& database = *shell_.services().database;
    database.set(scope_, "status/" + ownId, "connected");
    database.setOnDisconnect("status/" + ownId, "disconnected");
}

// --- Inviter ---

void Outreach::checkSharedReward(const std::string& ownId) {
    // ShareFunForRefferal sets this flag, so an install that has not shared its link skips the
    // read.
    if (ownId.empty() || !shell_.keys().referral.isShareRefferal.get()) return;
    shell_.services().database->readOnce(scope_, coinsNode(ownId),
                                         [this](bool ok, const std::optional<std::string>& value) {
                                             if (!ok) return;
                                             if (std::int64_t owed = coinsOf(value); owed > 0)
                                                 callrefferalRewrdPopUp(owed);
                                         });
}

void Outreach::callrefferalRewrdPopUp(std::int64_t owed) {
    // Carries the amount to refferalRewardcompeted; nothing is paid yet.
    Tempvalue = owed;
    Clip popup = refferalRewrdPopUp_;
    popup.show();
    popup.raise();
    popup["txtCoins"].setText(std::to_string(static_cast<std::int64_t>(shell_.keys().wallet.TotalHintCount.get())));
    // Whole bonuses only, so the bonus must not be 0: with a bonus of 50, 150 owed reads
    // "3X50=150".
    const std::int64_t k = owed / refferalBonus;
    popup["cointxt"].setText(std::to_string(k) + "X" + std::to_string(refferalBonus) + "=" +
                             std::to_string(k * refferalBonus));
    popup["claimBtn"].onPress(scope_, [this] { refferalRewardClaimFun(); });
    popup["closeBtn"].onPress(scope_, [this] { refferalRewardClaimClosefun(); });
}

void Outreach::refferalRewardClaimFun() {
    shell_.btnSoundFun();
    // A second press does nothing; the coins follow the coin animation, which runs on if the pop-up closes.
    refferalRewrdPopUp_["claimBtn"].offPress(scope_);
    // Opens the gate in refferalRewardcompeted, which otherwise returns at once.
    claiming_ = true;
    refferalRewrdPopUp_["coin1"].gotoAndPlay(2);
}

// Only hides: claiming_ and Tempvalue stay, so a claim under way still goes on, and an unclaimed
// amount stays in the database for a later check.
void Outreach::refferalRewardClaimClosefun() {
    shell_.btnSoundFun();
    refferalRewrdPopUp_.hide();
}

void Outreach::refferalRewardcompeted() {
    if (!claiming_) return;
    // Both fields are cleared before the request goes out, so a second call while it is pending
    // does nothing.
    claiming_ = false;
    const std::int64_t owed = Tempvalue;
    Tempvalue = 0;
    // Paid only once the database has let go of the coins, so that they are never paid twice.
    shell_.services().database->remove(scope_, "referrals/" + encrptString_, [this, owed](bool ok) {
        // Without a confirmed removal no coins are added, and a later checkSharedReward reads the
        // node again.
        if (!ok) return;
        addcoins(owed);
        disconnectSetValue(encrptString_);
    });
}

void Outreach::addcoins(std::int64_t coins) {
    shell_.analytics().logreferalrewardclaim();
    walletCreditCoins(shell_, coins);
    refferalRewrdPopUp_["txtCoins"].setText(
        std::to_string(static_cast<std::int64_t>(shell_.keys().wallet.TotalHintCount.get())));
    // Every coin display, the economy's panels too.
    shell_.economy.updateCoins();
    shell_.titleScreen.refresh();
    scope_.after(claimShown, [this] {
        refferalRewrdPopUp_.hide();
        shell_.titleScreen.refresh();
    });
}

// Unlike in the general check, the size of the amount does not matter: anything above 0 marks the
// daily invite as fulfilled.
void Outreach::daily_checkSharedReward(const std::string& ownId) {
    if (ownId.empty() || !shell_.keys().referral.daily_isShareRefferal.get()) return;
    shell_.services().database->readOnce(scope_, coinsNode(ownId),
                                         [this](bool ok, const std::optional<std::string>& value) {
                                             if (ok && coinsOf(value) > 0) daily_callrefferalRewrdPopUp();
                                         });
}

void Outreach::daily_callrefferalRewrdPopUp() {
    // On disk before the node goes, so that the invite is never lost between the two.
    shell_.keys().referral.dailyreward_invited.set(true);
    shell_.files().mainStorage();
    shell_.analytics().logdailyreferalrewardclaim();
    // With the node gone, the next check reads 0 until another invitee adds credit. No coins are
    // paid on this path.
    shell_.services().database->remove(scope_, "referrals/" + daily_encrptString_);
    disconnectSetValue(daily_encrptString_);
}

// --- Sharing ---

void Outreach::invitepopuptrue() {
    invitepopup_["coinbox"].setText(std::to_string(refferalBonus));
    invitepopup_.show();
    invitepopup_.raise();
    shell_.btnSoundFun();
}

void Outreach::invitepopupfalse() {
    invitepopup_.hide();
    shell_.btnSoundFun();
}

void Outreach::ShareFunForRefferal() {
    shell_.analytics().loginvitefrends();
    // Set and saved before the sheet is tried, whatever becomes of the sharing, because
    // checkSharedReward looks for owed coins only when it is on.
    shell_.keys().referral.isShareRefferal.set(true);
    shell_.files().mainStorage();
    ShareSheet* share = shell_.services().share.get();
    const std::string link = inviteLink();
    if (!share || !share->supported() || link.empty()) return;
    share->share(scope_, shareText, link, [this](bool completed) {
        if (completed) shell_.analytics().logsharecomplete();
    });
}

void Outreach::daily_ShareFunForRefferal() {
    shell_.ClickSound();
    shell_.analytics().logdailysharecomplete();
    // Opens the way for daily_checkSharedReward, and is saved even when no share sheet can be
    // shown.
    shell_.keys().referral.daily_isShareRefferal.set(true);
    shell_.files().mainStorage();
    ShareSheet* share = shell_.services().share.get();
    const std::string link = dailyInviteLink();
    if (!share || !share->supported() || link.empty()) return;
    share->share(scope_, shareText, link);
}

}  // namespace tamboril
