/*
 * Passes the platform's events and the test driver's questions on to one shell, held behind a
 * pointer so that the header needs no shell types. Level queries go through the level hand-over
 * and give an empty or zero result when no level is there.
 */
#include "shell/game.h"

#include "levels/select/level_life.h"
#include "shell/shell.h"

namespace tamboril {

struct Game::Parts {
    explicit Parts(const Platform& platform) : shell(platform, makeLocalServices(platform)) {}
    Shell shell;
};

Game::Game(const Platform& platform) : parts_(std::make_unique<Parts>(platform)) {}

// Defaulted here, where Parts is complete, because the unique_ptr must be able to delete it.
Game::~Game() = default;

void Game::activate() {
    parts_->shell.focus.Activate();
}
void Game::deactivate() {
    parts_->shell.focus.deActivate();
}
bool Game::backKey() {
    return parts_->shell.exitPanel.buttonPressed();
}
void Game::close() {
    parts_->shell.focus.closing();
}

std::string_view Game::screen() const {
    return parts_->shell.screen();
}

Object Game::shellRecord() const {
    return parts_->shell.record().object();
}
int Game::openLevel() const {
    return parts_->shell.levels().level.loaded() ? parts_->shell.keys().levels.ssst.get() : 0;
}
// An empty object stands for two cases: no level container, or a level whose recordData holds no
// value.
Object Game::levelRecord() const {
    LevelContainer* level = parts_->shell.levels().level.container();
    if (!level) return {};
    return level->recordData().value_or(Object{});
}
Clip Game::levelScene() const {
    LevelContainer* level = parts_->shell.levels().level.container();
    return level ? level->gameMc() : Clip{};
}
Clip Game::nextAnswerPress() const {
    LevelContainer* level = parts_->shell.levels().level.container();
    return level ? level->nextAnswerPress() : Clip{};
}
int Game::emptyItemFrame() const {
    LevelContainer* level = parts_->shell.levels().level.container();
    return level ? level->emptyItemFrame() : 0;
}

}  // namespace tamboril
