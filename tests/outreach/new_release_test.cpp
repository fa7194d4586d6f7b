// The slots of the new-release promotions, which nothing starts.
#include <gtest/gtest.h>

#include "tests/outreach/outreach_fixture.h"

namespace tamboril {
namespace {

using namespace outreachtest;

class NewRelease : public OutreachTest {
protected:
    Install install{root / "one"};
};

TEST_F(NewRelease, TheLandscapeSlotGoesRoundSixGamesAndIsSaved) {
    install.start();
    Outreach& outreach = install.shell->outreach;
    std::vector<std::uint32_t> slots;
    for (int step = 0; step < 8; ++step) {
        outreach.CheckPromoNum();
        slots.push_back(outreach.LastShownPromo.get());
    }
    EXPECT_EQ(slots, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 1, 2}));
    EXPECT_EQ(install.onDisk().get("LastShownPromo"), Value(2));
}

TEST_F(NewRelease, TheFullScreenSlotStartsAtOneAndNeverRepeatsTheLast) {
    install.start();
    Outreach& outreach = install.shell->outreach;
    // From here on the device's draws are always the lowest number, 1.
    install.device.lowestDraws = true;
    outreach.CheckPromoNumFull();
    EXPECT_EQ(outreach.PromNumFull, 1);
    EXPECT_EQ(outreach.PromNumFullSD.get(), 1);
    EXPECT_EQ(outreach.LastClickPromFull.get(), 1);
    // Both draws give the last slot again: it steps to 2.
    outreach.CheckPromoNumFull();
    EXPECT_EQ(outreach.PromNumFull, 2);
    outreach.CheckPromoNumFull();
    EXPECT_EQ(outreach.PromNumFull, 1);
}

TEST_F(NewRelease, WithoutABucketNothingIsFetchedAndTheHoldersStayHidden) {
    install.start();
    Outreach& outreach = install.shell->outreach;
    outreach.PromoteGame();
    outreach.PromoteGameFull();
    install.settle();
    EXPECT_FALSE(outreach.isXmlComplete);
    outreach.CheckPromoArea();
    EXPECT_FALSE(outreach.OutMc().visible());
    EXPECT_FALSE(outreach.FullMc().visible());
}

}  // namespace
}  // namespace tamboril
