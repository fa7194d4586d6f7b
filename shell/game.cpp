#include "shell/game.h"

#include "platform/package.h"
#include "platform/scope.h"
#include "platform/stage.h"

namespace tamboril {

// The shell is a clip of the built-in package "Shell" whose labelled frames are the start-up chain and
// the screens; everything the game does starts from it.
struct Game::Parts {
    explicit Parts(const Platform& platform) : platform(platform), scope(platform.stage) {}

    const Platform& platform;
    std::shared_ptr<Package> shellPackage;
    Clip shell;
    Scope scope;
};

Game::Game(const Platform& platform) : parts_(std::make_unique<Parts>(platform)) {
    auto opened = platform.packages.openBuiltIn("Shell");
    if (!opened.package) {
        platform.stage.reportMissing("package Shell (" + opened.error + ")");
        return;
    }
    parts_->shellPackage = opened.package;
    platform.stage.addAssets(opened.package->assets());
    parts_->shell = platform.stage.create("Shell");
    platform.stage.root().addChild(parts_->shell);
}

Game::~Game() {
    if (!parts_->shellPackage) return;
    parts_->scope.clear();
    parts_->shell.removeFromParent();
    parts_->shell = {};
    parts_->platform.stage.removeAssets(*parts_->shellPackage->assets());
}

void Game::activate() {}
void Game::deactivate() {}
void Game::backKey() {}

Object Game::shellRecord() const {
    return {};
}
int Game::openLevel() const {
    return 0;
}
Object Game::levelRecord() const {
    return {};
}
Clip Game::levelScene() const {
    return {};
}

}  // namespace tamboril
