#pragma once

#include <string>

namespace tamboril {

class Device;
class Storage;

// The device's own id, as a phone's application service gives it to this app: made once at random and
// kept in the app's storage, so that it stays the same from start to start and differs from one
// installation to the next. Empty when nothing can be kept.
std::string deviceIdOf(Storage& storage, Device& device);

}  // namespace tamboril
