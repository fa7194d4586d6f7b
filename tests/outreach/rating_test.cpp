// The rating prompt at a level's end, the store page for a rating, and the dormant five-star panel.
#include <gtest/gtest.h>

#include "platform/services/review.h"
#include "tests/outreach/outreach_fixture.h"

namespace tamboril {
namespace {

using namespace outreachtest;

constexpr std::string_view storePage = "https://store.example.org/tamboril";

class Rating : public OutreachTest {
protected:
    // The body runs after the member install has been constructed and before any start(), so a
    // test can still replace the setting, as AnUnsetStorePageOpensNothing does.
    Rating() { install.settings.set("STORE_PAGE", std::string(storePage)); }

    Clip prompt() const { return install.popup("ratemepanel"); }
    // Casting to a reference makes a different kind of review service throw std::bad_cast, so the
    // test fails there instead of counting requests on the wrong object. The tests call this only
    // after install.start().
    LocalReview& review() const { return dynamic_cast<LocalReview&>(*install.shell->services().review); }

    // The base class is constructed first, so root is ready when this initialiser uses it.
    Install install{root / "one"};
};

TEST_F(Rating, NoHidesThePromptWhichReturnsAtEveryLevelEnd) {
    install.start();
    EXPECT_FALSE(prompt().visible());
    // Two levels in a row show that a refusal at 4 does not hold back the prompt at 5. The clip
    // must be on frame 2 while open and back on 1 once hidden.
    for (int level : {4, 5}) {
        install.shell->outreach.ratemepopfun(level);
        ASSERT_TRUE(prompt().shown());
        EXPECT_EQ(prompt().currentFrame(), 2);
        install.tap(prompt()["no"]);
        EXPECT_FALSE(prompt().visible());
        EXPECT_EQ(prompt().currentFrame(), 1);
    }
    EXPECT_EQ(install.eventsNamed("RATE_NO"), 2);
    // The newest event must carry the 5 of the second pass, not the 4 of the first.
    EXPECT_NE(install.events().back().find("RATEUS_NO 5"), std::string::npos) << install.events().back();
    EXPECT_FALSE(install.shell->keys().rating.ratemeshowyes.get());
    EXPECT_EQ(review().requests(), 0);
    EXPECT_TRUE(install.device.opened.empty());
}

TEST_F(Rating, YesAsksForAReviewAndEndsThePromptsForGood) {
    install.start();
    ASSERT_TRUE(review().supported());
    install.shell->outreach.ratemepopfun(7);
    install.tap(prompt()["yes"]);
    EXPECT_FALSE(prompt().visible());
    EXPECT_EQ(review().requests(), 1);
    EXPECT_TRUE(install.shell->keys().rating.ratemeshowyes.get());
    EXPECT_NE(install.events().back().find("RATEUS_YES 7"), std::string::npos) << install.events().back();
    install.shell->files().mainStorage();
    install.start();
    // Read after a second start(), so the answer has to outlast the run in which it was given.
    EXPECT_TRUE(install.shell->keys().rating.ratemeshowyes.get());
}

TEST_F(Rating, WithoutInAppReviewYesStoresNothing) {
    install.settings.set("APP_ID", "");
    install.start();
    ASSERT_FALSE(review().supported());
    install.shell->outreach.ratemepopfun(7);
    install.tap(prompt()["yes"]);
    EXPECT_FALSE(prompt().visible());
    // The tap closes the prompt and is logged as RATE_YES, yet the flag stays unset because no
    // review could be requested.
    EXPECT_FALSE(install.shell->keys().rating.ratemeshowyes.get());
    EXPECT_EQ(install.eventsNamed("RATE_YES"), 1);
}

TEST_F(Rating, TheRateButtonsOpenTheStorePageAndLeaveThePromptAlone) {
    install.start();
    install.shell->outreach.rFun();
    install.shell->outreach.rateusFun();
    // Each of the two calls opens one page and logs one RATE event. ASSERT stops the test here,
    // since the next line reads the first element.
    ASSERT_EQ(install.device.opened.size(), 2U);
    EXPECT_EQ(install.device.opened[0], storePage);
    EXPECT_EQ(install.eventsNamed("RATE"), 2);
    EXPECT_FALSE(install.shell->keys().rating.ratemeshowyes.get());
}

TEST_F(Rating, AnUnsetStorePageOpensNothing) {
    install.settings.set("STORE_PAGE", "");
    install.start();
    install.shell->outreach.rateusFun();
    EXPECT_TRUE(install.device.opened.empty());
}

TEST_F(Rating, TheUpdateButtonOpensTheStoreOnlyForANewerVersion) {
    struct Case {
        const char* installed;
        const char* newest;
        bool opens;
    };
    // Installed 1.0 against newest 1.1 opens the store; equal or older versions do not. Neither
    // 1.2.3 nor a word counts as newer than 1.0.
    const std::vector<Case> cases{
        {"1.0", "1.1", true}, {"2", "2", false},       {"3", "2", false},     {"1.0", "", false},
        {"", "2", true},      {"1.0", "1.2.3", false}, {"1.0", "new", false},
    };
    install.start();
    for (const Case& c : cases) {
        // Cleared for each case, so the size below counts this call alone.
        install.device.opened.clear();
        install.shell->outreach.updatenewversion(c.installed, c.newest);
        EXPECT_EQ(install.device.opened.size(), c.opens ? 1U : 0U) << c.installed << " / " << c.newest;
    }
}

TEST_F(Rating, TheFiveStarPanelThanksHighRatingsAndAsksLowOnesForAMail) {
    install.start();
    Outreach& outreach = install.shell->outreach;
    Clip panel = install.popup("rateuspanel");
    EXPECT_FALSE(panel.visible());
    // Only every fourth call opens it.
    outreach.RateStrategy(3);
    EXPECT_FALSE(panel.visible());
    // The number passed in decides, not how often the method was called: this is only the second
    // call, and 8 is a multiple of 4 while 3 is not.
    outreach.RateStrategy(8);
    ASSERT_TRUE(panel.shown());

    install.tap(panel["a2"]);
    // The star clip sits one frame past the rating, so two stars show frame 3. It changes at once,
    // while the panel's own frame is checked after 400 ms.
    EXPECT_EQ(panel["starrate"].currentFrame(), 3);
    install.settle(Milliseconds{400});
    EXPECT_EQ(panel.currentFrame(), 4);
    EXPECT_EQ(outreach.ULrateusstar11.get(), 2);
    install.tap(panel["emailbtn"]);
    EXPECT_TRUE(install.popup("mailpop").shown());
    install.shell->popups.mailpop().hide();
    install.tap(panel["btnClose"]);
    EXPECT_FALSE(panel.visible());

    outreach.rateuspanell();
    install.tap(panel["a5"]);
    // The stars take no second tap.
    install.stage.advance(frame);
    install.settle(Milliseconds{400});
    // Five stars lead to frame 3 with the rate button, two stars led to frame 4 with the mail
    // button.
    EXPECT_EQ(panel.currentFrame(), 3);
    EXPECT_EQ(outreach.ULrateusstar11.get(), 3);
    install.tap(panel["ratenow"]);
    // Nothing cleared the list since the start, so a count of one also shows that the low rating
    // opened no page.
    ASSERT_EQ(install.device.opened.size(), 1U);
    EXPECT_EQ(install.device.opened[0], storePage);
    EXPECT_TRUE(outreach.ULrateusstar.get());
    EXPECT_NE(install.events().back().find("RatePop_in_L"), std::string::npos) << install.events().back();
}

}  // namespace
}  // namespace tamboril
