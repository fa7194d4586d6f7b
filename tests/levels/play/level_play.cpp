#include "tests/levels/play/level_play.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace tamboril::leveltest {

const LevelPackages& LevelPackages::open(const std::string& levelPackage) {
    // Each test program plays one level; its packages are read once for all its tests.
    static std::map<std::string, LevelPackages> opened;
    auto found = opened.find(levelPackage);
    if (found != opened.end()) return found->second;
    PackageLoader loader(TAMBORIL_BUILT_IN_PACKAGES, "");
    LevelPackages p;
    // The level's code is the test's own build of it; the package gives its artwork.
    std::ifstream file(levelPackage, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    p.level = PackageLoader::openWithoutCode(bytes.str()).package;
    p.ui = loader.openBuiltIn("CUI").package;
    return opened.emplace(levelPackage, std::move(p)).first->second;
}

LevelStage::LevelStage(int levelNumber, const std::string& levelPackage)
    : packages_(LevelPackages::open(levelPackage)), shell{stage, packages_.ui->assets()} {
    stage.addAssets(packages_.ui->assets());
    stage.addAssets(packages_.level->assets());
    shell.levelNumber = levelNumber;
}

void LevelStage::wait(Milliseconds time) {
    for (Milliseconds passed{0}; passed < time; passed += 40ms) stage.advance(40ms);
}

bool LevelStage::tapAt(const Clip& clip, Point point) {
    Clip target = stage.targetAt(point);
    bool reached = target && clip.contains(target);
    if (!reached) {
        std::fprintf(stderr, "tap %s hits %s\n", clip.path().c_str(), target ? target.path().c_str() : "nothing");
    }
    stage.press(point);
    stage.release(point);
    stage.advance(40ms);
    return reached;
}

Point LevelStage::onPicture(const Clip& clip) const {
    Rect box = clip.bounds();
    if (Clip hit = stage.targetAt(box.center()); hit && clip.contains(hit)) return box.center();
    for (int gy = 1; gy < 10; ++gy) {
        for (int gx = 1; gx < 10; ++gx) {
            Point p{box.x + box.width * static_cast<float>(gx) / 10, box.y + box.height * static_cast<float>(gy) / 10};
            Clip hit = stage.targetAt(p);
            if (hit && clip.contains(hit)) return p;
        }
    }
    return box.center();
}

void LevelStage::movePointer(Point start, Point end) {
    stage.press(start);
    for (int step = 1; step <= 10; ++step) {
        float t = static_cast<float>(step) / 10;
        stage.movePointer({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
        stage.advance(40ms);
    }
    stage.release(end);
}

void LevelStage::drag(const Clip& from, const Clip& to) {
    movePointer(onPicture(from), to.bounds().center());
    stage.advance(40ms);
}

}  // namespace tamboril::leveltest
