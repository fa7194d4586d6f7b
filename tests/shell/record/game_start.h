#pragma once

#include <string>

#include "platform/storage.h"
#include "shell/record/save_files.h"

namespace tamboril {

// One start of the game over a storage directory: its own record, fields and files.
struct GameStart {
    explicit GameStart(const std::string& directory) : storage(directory), keys(record), files(storage, record, keys) {
        files.readAtStartUp();
    }

    Storage storage;
    Record record;
    SavedKeys keys;
    SaveFiles files;
};

}  // namespace tamboril
