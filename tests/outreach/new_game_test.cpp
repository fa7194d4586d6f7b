// The new-game promotion against a server on this machine: its file, the new game's icon, and the pop-up
// after a quit with its three answers.
#include <gtest/gtest.h>

#include "platform/package_file.h"
#include "tests/outreach/loopback_server.h"
#include "tests/outreach/outreach_fixture.h"

namespace tamboril {
namespace {

using namespace outreachtest;

constexpr std::string_view folder = "/brasscove_assets/externaloffers/multipleoffers/";

int add(Artwork& artwork, int parent, NodeData node) {
    const int index = static_cast<int>(artwork.nodes.size());
    if (parent >= 0) artwork.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
    artwork.nodes.push_back(std::move(node));
    return index;
}

// A button: a clip with a coloured box, placed at x.
int button(Artwork& artwork, int parent, const std::string& name, float x) {
    NodeData clip{.kind = NodeData::Kind::Clip, .name = name};
    clip.pose.x = x;
    clip.button = true;
    const int index = add(artwork, parent, clip);
    add(artwork, index, NodeData{.kind = NodeData::Kind::Fill, .box = {0, 0, 120, 80}});
    return index;
}

// The maker's package: the icon class "newgame1" and the pop-up "NewGamePromotion", whose get-now
// button plays in over three frames.
std::string promotionPackage(const SigningKeys& keys) {
    Artwork artwork;
    artwork.classes["newgame1"] = add(artwork, -1, NodeData{.kind = NodeData::Kind::Clip, .className = "newgame1"});
    add(artwork, 0, NodeData{.kind = NodeData::Kind::Fill, .box = {0, 0, 60, 60}});
    const int popup = add(artwork, -1, NodeData{.kind = NodeData::Kind::Clip, .className = "NewGamePromotion"});
    artwork.classes["NewGamePromotion"] = popup;
    add(artwork, popup, NodeData{.kind = NodeData::Kind::Clip, .name = "txt"});
    button(artwork, popup, "remind_mc", 300);
    button(artwork, popup, "close_mc", 450);
    button(artwork, popup, "dont_mc", 600);
    NodeData played{.kind = NodeData::Kind::Clip, .name = "newReleaseButton_mc"};
    played.timeline.frames = 3;
    const int holder = add(artwork, popup, played);
    NodeData get = NodeData{.kind = NodeData::Kind::Clip, .name = "newReleaseButton"};
    get.lastFrame = 3;
    get.pose.x = 100;
    get.button = true;
    const int getNow = add(artwork, holder, get);
    add(artwork, getNow, NodeData{.kind = NodeData::Kind::Fill, .box = {0, 0, 120, 80}});

    PackageContents contents;
    contents.name = "newGamepromotionsize2new";
    contents.entries["artwork"] = encodeArtwork(artwork);
    return signPackage(writePackage(contents), keys.secretKey).value();
}

std::string promotionFile(const std::string& promoId, const std::string& changeId,
                          const std::string& maxSessions = "2") {
    return "<offers><NewGameLaunch id=\"YES\"/><NewGamelink id=\"https://store.example.org/lantern-cove?x=1\"/>"
           "<ChangeId id=\"" +
           changeId + "\"/><NewGameName id=\"LanternCove\"/><PromoID id=\"" + promoId + "\"/><MaxsessionId id=\"" +
           maxSessions + "\"/><OfferEndDate id=\"2031\"/></offers>";
}

class NewGame : public OutreachTest {
protected:
    NewGame() {
        install->settings.set("STORAGE_BUCKET", bucket.host());
        put("newGamepromotionsize2new", promotionPackage(keys));
        put("newGamePromotion.xml", promotionFile("air.org.example.lanterncove", "5"));
    }
    void startAt(int session, int remindMe) {
        Object saved = install->onDisk();
        saved.set("SessionNumber", Value(session - 1));
        saved.set("remind_me", Value(remindMe));
        install->storage.writeObject("tamborilwood.conf", saved);
        install->start();
    }
    // The package downloaded and the server's change id seen, as the pop-up needs them: the stored
    // state, for the test to add to before it writes it.
    Object promotionSeen() {
        install->storage.write("newGamepromotionsize2new", promotionPackage(keys));
        Object saved = install->onDisk();
        saved.set("ChangeIdNewCheck", Value("5"));
        return saved;
    }
    // The player quits a level for the title.
    void quit() {
        install->shell->outreach.newGamePromotion();
        install->settle(Milliseconds{3000});
    }
    // A file of the bucket's promotion folder.
    void put(std::string_view name, std::string bytes) {
        bucket.put(std::string(folder) + std::string(name), std::move(bytes));
    }
    Clip popup() const { return install->shell->outreach.NG().find("NewGameMC"); }

    SigningKeys keys = makeSigningKeys();
    LoopbackServer bucket;
    std::unique_ptr<Install> install = std::make_unique<Install>(root / "one", keys.publicKey, true);
};

TEST_F(NewGame, TheIconLoadsAtStartButThePopUpWaitsForFiveReminders) {
    install->storage.write("newGamepromotionsize2new", promotionPackage(keys));
    startAt(2, 0);
    Outreach& outreach = install->shell->outreach;
    EXPECT_TRUE(outreach.newgameswf);
    EXPECT_TRUE(outreach.iconmc);
    quit();
    EXPECT_FALSE(popup());
    // From the third start on, still nothing while fewer than five reminders were given.
    startAt(3, 4);
    quit();
    EXPECT_FALSE(popup());
}

TEST_F(NewGame, ThisGamesOwnPromotionShowsNothing) {
    put("newGamePromotion.xml", promotionFile("air.org.example.tamborilwood", "5"));
    install->storage.write("newGamepromotionsize2new", promotionPackage(keys));
    startAt(3, 5);
    quit();
    EXPECT_FALSE(install->shell->outreach.newgameswf);
    EXPECT_FALSE(popup());
}

TEST_F(NewGame, ThePopUpOffersCloseAfterFourRemindersAndCountsTheAnswer) {
    // A change id newer than the one last loaded clears the answers, five reminders too, so the pop-up
    // only ever shows for a change id already seen.
    Object saved = promotionSeen();
    install->storage.writeObject("tamborilwood.conf", saved);
    startAt(7, 5);
    quit();
    ASSERT_TRUE(popup());
    NewGamePromotionKeys& keys = install->shell->keys().newGame;
    EXPECT_EQ(keys.promoshowed.get(), 1);
    EXPECT_EQ(keys.ChangeIdNewCheck.get(), "5");
    EXPECT_TRUE(popup()["close_mc"].shown());
    EXPECT_FALSE(popup()["remind_mc"].visible());
    install->tap(popup()["close_mc"]);
    EXPECT_FALSE(popup());
    EXPECT_EQ(keys.remind_me.get(), 6);
    EXPECT_TRUE(keys.remindLater.get());
    EXPECT_EQ(keys.SessionCheckFull.get(), 7);
    EXPECT_TRUE(install->shell->outreach.GL().find("glitter"));
    EXPECT_NE(install->events().back().find("LanternCove nullDAY remind_later 6"), std::string::npos)
        << install->events().back();
    // It comes back once MaxsessionId + 1 starts have passed: at the tenth.
    install->shell->files().mainStorage();
    for (int session : {8, 9}) {
        install->start();
        ASSERT_EQ(install->shell->keys().shell.SessionNumber.get(), static_cast<std::uint32_t>(session));
        quit();
        EXPECT_FALSE(popup()) << session;
        install->shell->files().mainStorage();
    }
    install->start();
    quit();
    ASSERT_TRUE(popup());
    install->tap(popup()["newReleaseButton_mc.newReleaseButton"]);
    EXPECT_FALSE(popup());
    EXPECT_TRUE(install->shell->keys().newGame.get_now.get());
    ASSERT_FALSE(install->device.opened.empty());
    EXPECT_EQ(install->device.opened.back(), "https://store.example.org/lantern-cove?x=1&Tamboril_Wood");
}

TEST_F(NewGame, TheLargestWaitFromTheServerKeepsThePopUpAway) {
    Object saved = promotionSeen();
    install->storage.writeObject("tamborilwood.conf", saved);
    startAt(7, 5);
    quit();
    ASSERT_TRUE(popup());
    install->tap(popup()["close_mc"]);
    ASSERT_TRUE(install->shell->keys().newGame.remindLater.get());
    // The wait, added to the start it was put off at, is beyond any whole number the game keeps.
    put("newGamePromotion.xml", promotionFile("air.org.example.lanterncove", "5", "2147483647"));
    install->shell->files().mainStorage();
    install->start();
    quit();
    EXPECT_FALSE(popup());
}

TEST_F(NewGame, ChangeIdsCompareAsTextAndAnAlteredPackageNeverShows) {
    Object saved = install->onDisk();
    saved.set("ChangeIdNewCheck", Value("9"));
    saved.set("dont_showN", Value(true));
    install->storage.writeObject("tamborilwood.conf", saved);
    put("newGamePromotion.xml", promotionFile("air.org.example.lanterncove", "10"));
    install->storage.write("newGamepromotionsize2new", promotionPackage(keys));
    startAt(4, 5);
    quit();
    // "10" is not above "9" as text: the don't-show answer stands.
    EXPECT_TRUE(install->shell->keys().newGame.dont_showN.get());
    EXPECT_FALSE(popup());

    std::string altered = promotionPackage(keys);
    altered[altered.size() / 2] ^= 0x10;
    install->storage.write("newGamepromotionsize2new", altered);
    put("newGamePromotion.xml", promotionFile("air.org.example.lanterncove", "91"));
    quit();
    EXPECT_FALSE(install->shell->keys().newGame.dont_showN.get());
    EXPECT_FALSE(popup());
}

TEST_F(NewGame, ThePopUpOnTheTitleBringsTheNewsBadgeUpToDate) {
    Object saved = promotionSeen();
    saved.set("LearderValue", Value(3));
    install->storage.writeObject("tamborilwood.conf", saved);
    startAt(7, 5);
    // The remote configuration announces the game after the title has drawn its badge.
    install->shell->settingsPanel.newgameavailable = true;
    install->shell->settingsPanel.newvar = "LanternCoveSeen";
    Clip badge = install->shell->clip()["newsbtn.exm"];
    badge.hide();
    quit();
    ASSERT_TRUE(popup());
    EXPECT_TRUE(badge.shown());
    // Taken, the offer is no longer waiting.
    install->tap(popup()["newReleaseButton_mc.newReleaseButton"]);
    EXPECT_FALSE(badge.visible());
}

// The readings that no screen starts, with the package's version in the file.
class DormantNewGame : public NewGame {
protected:
    DormantNewGame() {
        install->settings.set("STUDIO_HOST", studio.host());
        install->settings.set("NEW_GAME_DAY_ELEMENT", "LanternCove");
        put("newGamePromotion.xml", versioned("3"));
    }
    static std::string versioned(const std::string& version) {
        std::string file = promotionFile("air.org.example.lanterncove", "5");
        const std::string element = "<TamborilWood id=\"" + version + "\"/><LanternCove id=\"" + version + "\"/>";
        return file.insert(file.find("</offers>"), element);
    }
    std::string stored() const { return install->storage.read("newGamepromotionsize2new").value_or(""); }

    LoopbackServer studio;
    const std::string studioPath = "/korvexgames/ingamepromotion/newGamepromotionsize2new";
};

TEST_F(DormantNewGame, ANewerVersionIsFetchedVerifiedAndStoredBeforeItIsCounted) {
    startAt(3, 0);
    NewGamePromotionKeys& promotion = install->shell->keys().newGame;
    // The studio host has no package: one attempt at the bucket follows.
    install->shell->outreach.newGamePromotionNew();
    install->settle(Milliseconds{3000});
    EXPECT_EQ(studio.hits(studioPath), 1);
    EXPECT_EQ(stored(), promotionPackage(keys));
    EXPECT_EQ(promotion.FullPromotion.get(), 3);
    EXPECT_EQ(install->eventsNamed("CLOUD_SERVER"), 1);
    EXPECT_EQ(install->shell->outreach.FullPromotionVersion, "3");

    // An altered download from the studio host never replaces the good package nor raises the version.
    const std::string good = stored();
    std::string altered = promotionPackage(keys);
    altered[altered.size() / 2] ^= 0x10;
    studio.put(studioPath, altered);
    put("newGamePromotion.xml", versioned("4"));
    install->shell->outreach.newGamePromotionNew();
    install->settle(Milliseconds{3000});
    EXPECT_EQ(stored(), good);
    EXPECT_EQ(promotion.FullPromotion.get(), 3);

    studio.put(studioPath, promotionPackage(keys));
    install->shell->outreach.newGamePromotionNew();
    install->settle(Milliseconds{3000});
    EXPECT_EQ(promotion.FullPromotion.get(), 4);
    EXPECT_EQ(install->eventsNamed("PLIMSA_GAME_SERVER"), 1);
}

TEST_F(DormantNewGame, ItShowsBeforeFiveRemindersAndCountsAnUnansweredPopUpAsOne) {
    Object saved = promotionSeen();
    saved.set("FullPromotion", Value(3));
    install->storage.writeObject("tamborilwood.conf", saved);
    startAt(3, 1);
    NewGamePromotionKeys& promotion = install->shell->keys().newGame;
    install->shell->outreach.newgamepromotionday2();
    install->settle(Milliseconds{3000});
    ASSERT_TRUE(popup());
    EXPECT_EQ(promotion.promoshowed.get(), 1);
    // Nothing new to fetch: the stored version is the file's.
    EXPECT_EQ(studio.hits(studioPath), 0);

    // Left unanswered, the next reading counts a reminder and waits MaxsessionId + 1 starts.
    install->shell->outreach.NG().removeAddedChildren();
    install->shell->outreach.newgamepromotionday2();
    install->settle(Milliseconds{3000});
    EXPECT_EQ(promotion.promoshowed.get(), 2);
    EXPECT_EQ(promotion.remind_me.get(), 2);
    EXPECT_TRUE(promotion.remindLater.get());
    EXPECT_FALSE(popup());
}

TEST_F(DormantNewGame, TheFirstDayReadingShowsOnceForEachNewerAppVersion) {
    Object saved = promotionSeen();
    saved.set("FullPromotion", Value(3));
    // Answered "don't show": only a newer app version brings the pop-up back.
    saved.set("dont_showN", Value(true));
    install->storage.writeObject("tamborilwood.conf", saved);
    startAt(3, 0);
    Outreach& outreach = install->shell->outreach;
    install->shell->settingsPanel.CurrentVer = 1.5;
    outreach.newgamepromotionday1();
    install->settle(Milliseconds{3000});
    ASSERT_TRUE(popup());
    EXPECT_DOUBLE_EQ(install->shell->keys().newGame.lastVer.get(), 1.5);
    install->tap(popup()["dont_mc"]);
    outreach.newgamepromotionday1();
    install->settle(Milliseconds{3000});
    EXPECT_FALSE(popup());
    // The day readings keep the promoted id of the last reading: this game's own id stops them.
    outreach.PromoAirIDFullProm = "air.org.example.tamborilwood";
    outreach.newgameswf = false;
    install->shell->settingsPanel.CurrentVer = 1.6;
    outreach.newgamepromotionday1();
    install->settle(Milliseconds{3000});
    EXPECT_FALSE(popup());
    EXPECT_FALSE(outreach.newgameswf);
}

}  // namespace
}  // namespace tamboril
