#include "shell/push.h"

#include <cstdint>
#include <vector>

namespace tamboril {

namespace {

// UTF-8 to code points; absent for bytes that are not UTF-8.
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return std::nullopt;
        }
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

void encodeUtf8(char32_t point, std::string& out) {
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

// Each UTF-16 unit combined with the key; absent when the result splits a surrogate pair.
std::optional<std::string> unscramble(std::string_view text, int key) {
    auto points = decodeUtf8(text);
    if (!points) return std::nullopt;
    std::vector<char16_t> units;
    for (char32_t point : *points) {
        if (point < 0x10000) {
            units.push_back(static_cast<char16_t>(point));
        } else {
            point -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 | (point >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 | (point & 0x3FF)));
        }
    }
    const auto mask = static_cast<char16_t>(static_cast<std::uint32_t>(key) & 0xFFFF);
    for (char16_t& unit : units) unit = static_cast<char16_t>(unit ^ mask);
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return std::nullopt;
        }
        encodeUtf8(unit, out);
    }
    return out;
}

// Characters that would make the id reach another node of the database, or none at all.
bool safeInPath(std::string_view id) {
    for (char c : id) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("/.#$[]\\").find(c) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

PushSetup invitePushSetup() {
    return PushSetup{
        .channelId = "test_channel",
        .channelName = "Test Channel",
        .categoryId = "INVITE_CATEGORY",
        .actions = {{.id = "ACCEPT_IDENTIFIER", .title = "Accept", .destructive = false},
                    {.id = "DELETE_IDENTIFIER", .title = "Delete", .destructive = true}},
        .showInForeground = true,
    };
}

void setUpPushNotifications(PushNotifications& push, Scope& scope, ShellKeys& keys, SaveFiles& files) {
    if (!push.supported()) return;
    push.setUp(invitePushSetup());
    switch (push.authorisation()) {
        case PushAuthorisation::Granted:
            // Received and tapped messages are the platform's to show; the token goes nowhere.
            push.registerDevice(scope, [](const PushRegistration&) {});
            break;
        case PushAuthorisation::Undecided:
            // Whatever the player answers, registration waits for the next start.
            if (!keys.isNotificationDenied.get()) push.requestAuthorisation(scope, [](PushAuthorisation) {});
            break;
        case PushAuthorisation::Denied:
            keys.isNotificationDenied.set(true);
            files.mainStorage();
            break;
    }
}

std::optional<std::string> dailyReferralId(std::string_view referrer, std::string_view marker, int key) {
    auto id = unscramble(referrer, key);
    if (!id || !id->starts_with(marker) || !safeInPath(*id)) return std::nullopt;
    return id;
}

void DailyInviteLookup::start(InstallReferrer& referrer, Scope& scope, ReferralKeys& keys, SaveFiles& files) const {
    if (keys.daily_callOnlyOnce.get()) return;
    referrer.fetch(scope, [lookup = *this, &keys, &files](const std::string& text) {
        if (auto id = dailyReferralId(text, lookup.marker, lookup.key); id && lookup.payout) lookup.payout(*id);
        keys.daily_callOnlyOnce.set(true);
        files.mainStorage();
    });
}

}  // namespace tamboril
