// The player record loader: any bytes as "userShopData.json", then the record operations a
// start and a win perform.
#include "harness.hpp"

#include "engine/Console.hpp"
#include "scratchGame.hpp"
#include "utility/fileParsing.hpp"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_support::ScratchGame setup("record");
    for (const auto& e : fs::directory_iterator(setup.dir))
        fs::remove_all(e.path());
    std::ofstream(setup.dir / game::fileParsing::kRecordFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::console::Capture quiet;
    namespace fp = game::fileParsing;
    fp::getUserData();
    fp::getUserLevel();
    fp::incrementLevel();
    fp::awardRandomPrize();
    fp::isPrizeAwarded(fp::getUserData(), 1);
    return 0;
}
