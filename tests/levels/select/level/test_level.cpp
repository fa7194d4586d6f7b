// The level of the shell's tests, as a level package's code: it keeps the states, the record and the
// completion road that the shell relies on, and nothing of a real level's play. Its room has two hot
// spots: "step" counts a step into the record, "done" completes the level.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "levels/contract/level_container.h"
#include "levels/contract/level_host.h"
#include "platform/stage.h"

namespace tamboril {
namespace {

// The reference time of a level and the star bands above it, in seconds.
constexpr int overAllTime = 600;

// Control runs along the scene's frames: each frame script does its part and a goto leads on.
// "start" binds the record, "inst" waits for a tap, "game" marks the record as saved, "main1" arms
// the room and the clock, and "cong" hands the result to the shell and empties the record.
class TestLevel : public LevelContainer {
public:
    explicit TestLevel(const LevelPlatform& platform)
        : stage_(platform.stage), scene_(platform.stage.create(platform.assets, "TestScene")), scope_(platform.stage) {
        scene_.setName("gameMc");
        scene_.setFrameScript(scope_, "empty", [this] { scene_.gotoAndStop("start"); });
        scene_.setFrameScript(scope_, "start", [this] { startHandler(); });
        scene_.setFrameScript(scope_, "inst",
                              [this] { scene_["go"].onPress(scope_, [this] { scene_.gotoAndStop("game"); }); });
        scene_.setFrameScript(scope_, "game", [this] { gameHandler(); });
        scene_.setFrameScript(scope_, "main1", [this] { main1Handler(); });
        scene_.setFrameScript(scope_, "cong", [this] { congHandler(); });
    }
    ~TestLevel() override { scope_.clear(); }

    void getAccess(LevelHost& shell, Object options, std::string_view language, int level) override {
        host_ = &shell;
        options_ = std::move(options);
        language_ = language;
        level_ = level;
        // This must come before the gotos below, because startHandler() takes its record from
        // `bbj_` and calls `host_`.
        bbj_ = shell.game(level);
        glitter_ = shell.glitter_on();
        // A new scene already stands at "empty", where a goto runs no script.
        if (scene_.currentLabel() == "empty") {
            scene_.gotoAndStop("start");
        } else {
            // From any other frame the scene goes round by "empty", whose script leads on to
            // "start". A scene that already stands at "start" therefore runs startHandler() again.
            scene_.gotoAndStop("empty");
        }
    }
    void setSoundFlags(bool effects, bool music) override {
        effects_ = effects;
        music_ = music;
    }
    void btnPlayclickfun() override {
        // Only gameHandler() writes "saved", so a record without it has never reached the room and
        // play begins anew at the instructions. With the mark nothing moves here, and
        // btnContinueclickfun() goes on with the game.
        if (!data_ || !data_->has("saved")) {
            resets();
            clearRecord();
            scene_.gotoAndStop("inst");
        }
    }
    void btnContinueclickfun() override { scene_.gotoAndStop("game"); }
    // Zeroes the counts in memory only; the record keeps its values until clearRecord() replaces
    // it.
    void resets() override {
        timeCount_ = 0;
        steps_ = 0;
        removegame_ = false;
        if (host_) {
            effects_ = host_->effctsound();
            music_ = host_->bgsoundon();
        }
    }
    void setRemovegame(bool removing) override { removegame_ = removing; }
    Clip titilepage() const override { return scene_.find("titilepage"); }

    std::optional<Object> recordData() const override { return data_; }
    // Puts a new object in both holders and gives it to the shell, instead of emptying the old one
    // key by key.
    void clearRecord() override {
        data_ = Object{};
        bbj_ = *data_;
        if (host_) host_->storeData1(data_);
    }
    // Afterwards recordData() gives none and the clock counts without writing, until the "start"
    // frame binds `bbj_` again.
    void releaseRecord(Object emptyRecord) override {
        bbj_ = std::move(emptyRecord);
        data_.reset();
    }

    Clip gameMc() const override { return scene_; }
    bool pausevar() const override { return paused_; }
    void setPausevar(bool paused) override { paused_ = paused; }
    void startClock() override {
        // A second start would otherwise leave two timers running, and each second would count
        // twice.
        stopClock();
        clock_ = scope_.every(Milliseconds{1000}, [this] { timerfun(); });
    }
    void stopClock() override { scope_.cancel(clock_); }
    int timeCount() const override { return timeCount_; }
    int OverAllTime() const override { return overAllTime; }
    // Stops time and input but leaves the scene and the record as they are. attachInput() arms the
    // spots again; the clock needs its own startClock().
    void removel() override {
        stopClock();
        scene_.find("step").offPress(scope_);
        scene_.find("done").offPress(scope_);
    }
    void attachInput() override { armRoom(); }
    int pcount() const override { return 0; }

    Clip mcGamePlayUI() const override { return {}; }
    Clip pauseMc() const override { return {}; }
    Clip settingMc() const override { return {}; }
    Clip mcGameCong() const override { return cong_; }
    void repausefun() override { paused_ = false; }
    void gamesound() override {}
    void playsound(std::string_view) override {}
    void updateCoins() override {}
    void setGlitterOn(bool on) override { glitter_ = on; }
    void GlitterFun() override {}
    int videoID1() const override { return 0; }
    void funActionTaskCompleted() override {}

private:
    void startHandler() {
        // The record holder binds the shell's very object and resumes from it.
        data_ = bbj_;
        steps_ = data_->get("steps").toInt();
        timeCount_ = data_->get("timeCount").toInt();
        // Called last, so that the shell finds the record and the time already resumed.
        host_->levelplaycontxy();
    }
    void gameHandler() {
        data_->set("saved", "saved");
        scene_.gotoAndStop("main1");
    }
    void main1Handler() {
        scene_["counter"].setText(std::to_string(steps_));
        armRoom();
        startClock();
    }
    void armRoom() {
        scene_.find("step").onPress(scope_, [this] {
            ++steps_;
            // Written at each press, so the record is up to date whenever the shell takes it.
            data_->set("steps", steps_);
            scene_["counter"].setText(std::to_string(steps_));
        });
        scene_.find("done").onPress(scope_, [this] { scene_.gotoAndStop("cong"); });
    }
    void timerfun() {
        // Paused seconds are not counted, so they cost neither stars nor score.
        if (paused_ || scene_.currentLabel() == "cong") return;
        ++timeCount_;
        if (data_) data_->set("timeCount", timeCount_);
    }
    void congHandler() {
        stopClock();
        auto& cache = host_->levelUiCache();
        auto cached = cache.find("Tamboril_mcGameCong");
        if (cached != cache.end()) {
            cong_ = cached->second;
            // A goto to the frame where a clip stands runs no script, so the detour by frame 2
            // makes the cached panel enter frame 1 afresh.
            cong_.gotoAndStop(2);
            cong_.gotoAndStop(1);
        } else {
            cong_ = host_->getClass("MfgameCong");
            cache["Tamboril_mcGameCong"] = cong_;
        }
        scene_["congUI"].addChild(cong_);
        const int t = timeCount_;
        // The upper bounds are inclusive: 600 s gives 5 stars, 601 s gives 4, 1200 s gives 3 and
        // 1201 s none.
        const int stars = t <= 600 ? 5 : t <= 900 ? 4 : t <= 1200 ? 3 : 0;
        host_->setStarCount(stars);
        host_->setTimeValue(t);
        // One point per second around the reference time: 600 s gives 4000, 500 s gives 4100 and
        // 700 s gives 3900. Beyond 4600 s the score is negative.
        const int score = static_cast<int>(std::lround(4000.0 - (t - overAllTime)));
        host_->shared_object(host_->walkNO(), score);
        // Only now, with stars, time and score handed over, may the counts and the record go; the
        // next opening then finds no "saved" and begins anew.
        resets();
        clearRecord();
    }

    Stage& stage_;
    LevelHost* host_ = nullptr;
    Clip scene_;
    Clip cong_;
    Object options_;
    std::string language_;
    int level_ = 0;
    Object bbj_;
    // The record in use, empty until the "start" frame has run and again after releaseRecord().
    std::optional<Object> data_;
    bool effects_ = true;
    bool music_ = true;
    bool glitter_ = false;
    bool paused_ = false;
    bool removegame_ = false;
    int timeCount_ = 0;
    int steps_ = 0;
    TimerId clock_{};
    // Declared last, so it is destroyed before the members that its callbacks reach through
    // `this`.
    Scope scope_;
};

}  // namespace
}  // namespace tamboril

// C linkage keeps the name unmangled, so the package's code can be searched for it by that string.
// The caller owns the returned object.
extern "C" tamboril::LevelContainer* tamboril_make_level(const tamboril::LevelPlatform& platform) {
    return new tamboril::TestLevel(platform);
}
