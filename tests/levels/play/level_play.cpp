#include "tests/levels/play/level_play.h"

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

}  // namespace tamboril::leveltest
