/*
 * Checks the desktop device's random numbers and quit request, and that `spawnDetached` hands its
 * words to a program unchanged.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <set>
#include <vector>

#include "platform/desktop/desktop_device.h"

namespace tamboril {
namespace {

TEST(DesktopDevice, RandomNumbersCoverTheirRangeAndFollowTheSeed) {
    DesktopDevice device(7);
    DesktopDevice same(7);
    std::set<int> seen;
    // Both devices are asked in step, since equal seeds give equal numbers only for the same
    // sequence of calls.
    for (int i = 0; i < 400; ++i) {
        const int n = device.random(1, 6);
        EXPECT_EQ(n, same.random(1, 6));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 6);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 6u) << "both ends are included";
    EXPECT_EQ(device.random(3, 3), 3);
    // Ends given in the wrong order still describe the range 4..9.
    const int swapped = device.random(9, 4);
    EXPECT_GE(swapped, 4);
    EXPECT_LE(swapped, 9);
}

TEST(DesktopDevice, QuitIsOnlyAsked) {
    DesktopDevice device(1);
    EXPECT_FALSE(device.quitAsked());
    device.quit();
    EXPECT_TRUE(device.quitAsked());
}

TEST(DesktopDevice, ProgramsStartWithTheirArgumentsAsGivenAndNoShell) {
    // A shell would run the second command; as one argument it is only compared.
    const int pid = spawnDetached({"test", "a; exit 3", "=", "a; exit 3"});
    ASSERT_GT(pid, 0);
    int status = 0;
    // The pid is a child of this process, so the test can wait for it. `test` exits with 0 because
    // both strings are equal.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(spawnDetached({"no-such-program-here"}), -1);
    EXPECT_EQ(spawnDetached({}), -1);
}

}  // namespace
}  // namespace tamboril
