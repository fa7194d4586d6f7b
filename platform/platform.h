#pragma once

namespace tamboril {

class Audio;
class Device;
class Http;
class PackageLoader;
class Settings;
class Stage;
class Storage;

// Everything the game stands on. The desktop program and the test driver each assemble one.
struct Platform {
    const Settings& settings;
    Stage& stage;
    Audio& audio;
    Storage& storage;
    Http& http;
    const PackageLoader& packages;
    Device& device;
};

}  // namespace tamboril
