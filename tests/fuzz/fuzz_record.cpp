// The player record loader: any bytes as "userShopData.json", then the record operations a
// start and a win perform.
#include "harness.hpp"

#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/fileParsing.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path dir;
    std::unique_ptr<engine::Runtime> runtime;
    Setup() {
        dir = fs::temp_directory_path() / ("pea-fuzz-record-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::RuntimeConfig cfg;
        cfg.platform.resourceDir = dir;
        cfg.platform.documentsDir = dir;
        runtime = std::make_unique<engine::Runtime>(std::move(cfg));
        runtime->random().fixSeed(7);
        game::installRuntime(runtime.get());
        game::NUM_PRIZES = 98;
    }
    ~Setup() {
        game::installRuntime(nullptr);
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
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
