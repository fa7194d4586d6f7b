// The cloud copy: whatever the shared folder's saved game holds, the game-services stand-in reads and
// rewrites it, and the record adopts it or refuses it and stays whole on disk.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/device.h"
#include "platform/json.h"
#include "platform/scope.h"
#include "platform/services/game_services.h"
#include "platform/stage.h"
#include "platform/storage.h"
#include "shell/record/save_files.h"
#include "tests/fuzz/scratch.h"

namespace tamboril::fuzz {
namespace {

constexpr std::string_view gameName = "game";

class QuietDevice : public Device {
public:
    std::int64_t wallClock() const override { return 1'700'000'000'000; }
    int random(int low, int) override { return low; }
    void copyToClipboard(std::string_view) override {}
    void quit() override {}

private:
    bool launch(const std::string&) override { return false; }
};

// Hands `call` a callback, lets the stand-in's tick run and gives back the answer.
template <typename T, typename Call>
std::optional<T> ask(Stage& stage, Call call) {
    std::optional<T> answer;
    call([&](const T& value) { answer = value; });
    stage.advance(Milliseconds{0});
    return answer;
}

}  // namespace
}  // namespace tamboril::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tamboril;
    using namespace tamboril::fuzz;
    static Scratch scratch;
    static Stage stage;
    static QuietDevice device;
    const std::optional<StoredInput> input = storedInput(data, size);
    if (!input) return 0;
    const std::string root = scratch.fresh();
    const std::string account = root + "/account";
    const std::string directory = root + "/app";

    // After its first byte (see asStored), the input is the saved game's file in the shared folder, as
    // another device would have left it.
    Storage folder(account);
    folder.write("saved-" + std::string(gameName) + ".json", asStored(input->bytes, input->framed()));

    Storage storage(directory);
    Record record;
    SavedKeys keys(record);
    SaveFiles files(storage, record, keys);
    files.readAtStartUp();

    Scope scope(stage);
    LocalGameServices games(stage, device, account, storage, LocalGameServices::Mode::Present, "Ana");
    ask<bool>(stage, [&](auto done) { games.initialise(scope, done); });
    ask<bool>(stage, [&](auto done) { games.signIn(scope, done); });
    std::optional<SavedGameAnswer> opened =
        ask<SavedGameAnswer>(stage, [&](auto done) { games.openSavedGame(scope, gameName, done); });
    if (opened && opened->ok) {
        // Both moments of adoption: on the title, and with a level open.
        const bool levelOpen = (input->choices & 2) != 0;
        files.adopt(opened->game.data, levelOpen);
        SavedGame next = opened->game;
        next.data = toJson(Value(record.object()));
        ask<SaveAnswer>(stage, [&](auto done) { games.writeSavedGame(scope, next, done); });
    }
    // The data alone, as if it had come whole from the folder.
    files.adopt(input->bytes, false);

    Storage::ObjectFile written = storage.readObject(SaveFiles::recordFile);
    require(written.state == Storage::ObjectFile::State::Read, "the record reads back after an adoption");
    return 0;
}
