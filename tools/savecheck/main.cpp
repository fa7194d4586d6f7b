// Tells whether a storage directory holds saves the game can read, by the game's own reader.
//
//   savecheck DIR [KEY=VALUE...]
//
// Every object file of the saves (the record and the five bracket files) must read whole: a bracket file
// may be empty, the record must hold a coin count. A file that the game once set aside as unreadable
// counts as a fault too. Each KEY=VALUE must match the record's key, written as JSON (Language=thailand
// matches "thailand", LangPanelSaw=true a true). Exit status 0 when all holds; otherwise it says what not.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/json.h"
#include "platform/storage.h"
#include "shell/record/save_files.h"

namespace {

using namespace tamboril;
using State = Storage::ObjectFile::State;

const char* nameOf(State state) {
    switch (state) {
        case State::Read:
            return "read";
        case State::Missing:
            return "missing";
        case State::Empty:
            return "empty";
        case State::Unreadable:
            return "unreadable";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: savecheck DIR [KEY=VALUE...]\n");
        return 2;
    }
    const Storage storage(argv[1]);
    int faults = 0;
    auto fault = [&](const std::string& what) {
        std::fprintf(stderr, "savecheck: %s: %s\n", argv[1], what.c_str());
        ++faults;
    };

    const Storage::ObjectFile record = storage.readObject(SaveFiles::recordFile);
    if (record.state != State::Read) {
        fault(std::string(SaveFiles::recordFile) + " is " + nameOf(record.state));
    } else if (!record.object.has("tcoin")) {
        fault(std::string(SaveFiles::recordFile) + " holds no coin count");
    }
    for (std::string_view bracket : SaveFiles::bracketFiles) {
        const State state = storage.readObject(bracket).state;
        if (state == State::Unreadable) fault(std::string(bracket) + " is unreadable");
    }
    for (const std::string& name : storage.list()) {
        if (name.find(".unreadable-") != std::string::npos) fault(name + " was set aside as unreadable");
    }
    for (int i = 2; i < argc; ++i) {
        const std::string_view wanted = argv[i];
        const auto equals = wanted.find('=');
        if (equals == std::string_view::npos) {
            fault("not KEY=VALUE: " + std::string(wanted));
            continue;
        }
        const std::string key(wanted.substr(0, equals));
        const std::string_view value = wanted.substr(equals + 1);
        const std::string found = record.object.has(key) ? toJson(record.object.get(key)) : "nothing";
        if (found != value && found != std::string("\"").append(value).append("\"")) {
            std::string message = "the record's ";
            message.append(key).append(" is ").append(found).append(", not ").append(value);
            fault(message);
        }
    }
    if (faults == 0) std::printf("savecheck: %s: every save reads\n", argv[1]);
    return faults == 0 ? 0 : 1;
}
