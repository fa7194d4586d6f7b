// The save reader at start-up: whatever bytes stand in the record and in a bracket file, the game starts,
// and afterwards the record file reads back as a valid record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/storage.h"
#include "shell/record/save_files.h"
#include "tests/fuzz/scratch.h"
#include "tests/shell/record/game_start.h"

namespace tamboril::fuzz {
namespace {

// After its first byte (see asStored), the input is the record, then, after this mark, the first bracket
// file.
constexpr std::string_view bracketMark = "\n--bracket--\n";

}  // namespace
}  // namespace tamboril::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tamboril;
    using namespace tamboril::fuzz;
    static Scratch scratch;
    const std::string directory = scratch.fresh();
    const std::optional<StoredInput> input = storedInput(data, size);
    if (!input) return 0;
    const auto mark = input->bytes.find(bracketMark);
    {
        Storage storage(directory);
        storage.write(SaveFiles::recordFile, asStored(input->bytes.substr(0, mark), input->framed()));
        if (mark != std::string_view::npos) {
            storage.write(SaveFiles::bracketFiles[0],
                          asStored(input->bytes.substr(mark + bracketMark.size()), input->framed()));
        }
    }

    {
        GameStart start(directory);
        require(start.record.valid(), "the record is valid after start-up");
        // What the title and a level do with it next.
        start.files.reachedTitle();
        for (int level = 1; level <= 10; ++level) static_cast<void>(start.files.game(level));
        start.files.writeGameData();
        start.files.storeData1();
        start.files.mainStorage();
    }
    GameStart again(directory);
    Storage::ObjectFile record = again.storage.readObject(SaveFiles::recordFile);
    require(record.state == Storage::ObjectFile::State::Read, "the record written at start-up reads back");
    return 0;
}
