// The wallet's way to the cloud: the cloud save waits for the network and takes the record up.
#include "economy/economy.h"
#include "shell/shell.h"

namespace tamboril {

void Economy::CheckNetBeforeSave() {
    shell_.cloud.CheckNetBeforeSave();
}

}  // namespace tamboril
