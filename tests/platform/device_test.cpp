/*
 * Checks which links openLink hands on to the system and how percentEncode prepares text for use
 * inside them. A recording subclass takes the place of the platform: it notes what reaches
 * launch() and returns the result a test chose, so both the verdict and the side effect can be
 * compared. The encoder is tried by itself and then joined to a mail link that openLink must
 * accept.
 */
#include <gtest/gtest.h>

#include "platform/device.h"

namespace tamboril {
namespace {

class RecordingDevice : public Device {
public:
    std::vector<std::string> launched;
    bool launchWorks = true;

    std::int64_t wallClock() const override { return 0; }
    int random(int low, int) override { return low; }
    void copyToClipboard(std::string_view) override {}
    void quit() override {}

private:
    bool launch(const std::string& link) override {
        launched.push_back(link);
        return launchWorks;
    }
};

TEST(Device, OpensOnlyHttpsStoreAndMailLinks) {
    struct Case {
        std::string link;
        bool opens;
    };
    for (const Case& c : {
             // The length 21 given further down keeps the NUL: the address before it has 20
             // characters, and a string built from the bare literal would end there. The overlong
             // bytes c0 a0 would decode to 0x20, a space in disguise.
             Case{"https://example.org/walkthrough?level=3", true},
             Case{"HTTPS://example.org", true},
             Case{"market://details?id=org.example.game", true},
             Case{"mailto:help@example.org?subject=Hi%20there", true},
             Case{"https://example.org/caf\xc3\xa9", true},  // UTF-8 that is neither space nor control
             Case{"", false},
             Case{"http://example.org", false},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"/usr/bin/xterm", false},
             Case{"--help", false},
             Case{"https://", false},
             Case{"https:///etc/passwd", false},
             Case{"market:", false},
             Case{"mailto:", false},
             Case{" https://example.org", false},
             Case{"https://example.org/a b", false},
             Case{"https://example.org/\t", false},
             Case{"https://example.org/\n--new-window", false},
             Case{std::string("https://example.org/\0x", 21), false},
             Case{"https://example.org/\x7f", false},
             Case{"https://example.org/\xc2\x85", false},      // next line
             Case{"https://example.org/\xc2\xa0", false},      // no-break space
             Case{"https://example.org/\xe2\x80\xae", false},  // right-to-left override
             Case{"https://example.org/\xe3\x80\x80", false},  // ideographic space
             Case{"https://example.org/\xff", false},          // not UTF-8
             Case{"https://example.org/\xc3", false},          // cut UTF-8
             Case{"https://example.org/\xc0\xa0", false},      // overlong space
         }) {
        RecordingDevice device;
        EXPECT_EQ(device.openLink(c.link), c.opens) << c.link;
        // A refused link must not reach launch() at all; an accepted one reaches it once and
        // unaltered, capitals included.
        EXPECT_EQ(device.launched, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{}) << c.link;
    }
    // A well-formed link still gives false when the launch itself fails.
    RecordingDevice failing;
    failing.launchWorks = false;
    EXPECT_FALSE(failing.openLink("https://example.org"));
}

TEST(Device, PercentEncodesQueryParts) {
    EXPECT_EQ(percentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percentEncode("a b&c=d?e/f#g+h%"), "a%20b%26c%3Dd%3Fe%2Ff%23g%2Bh%25");
    // Encoding goes byte by byte, so the two UTF-8 bytes of é become two escapes.
    EXPECT_EQ(percentEncode("\xc3\xa9\n"), "%C3%A9%0A");
    EXPECT_EQ(percentEncode(""), "");
    RecordingDevice device;
    // Left bare, the space and the line break would get this link refused; as escapes they pass.
    EXPECT_TRUE(device.openLink("mailto:help@example.org?subject=" + percentEncode("Übung 1\r\nBcc: x")));
}

}  // namespace
}  // namespace tamboril
