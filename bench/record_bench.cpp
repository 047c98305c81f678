// What a win costs the player record: one change under the lock file (the lock, a fresh read,
// the change, the save through a temporary file of its own, flushed, renamed, the folder
// flushed), against the bare atomic save of the same bytes (write, flush, rename).
#include "benchRuntime.hpp"
#include "engine/Files.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/fileParsing.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fp = game::fileParsing;

void BM_Record_Win(benchmark::State& state) {
    auto rt = bench::gameRuntime("record", 1);
    game::installRuntime(rt.get());
    game::NUM_PRIZES = 98;
    fp::getUserData();
    for (auto _ : state)
        fp::incrementLevel();
    game::installRuntime(nullptr);
}
BENCHMARK(BM_Record_Win)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Record_SaveFloor(benchmark::State& state) {
    auto rt = bench::gameRuntime("record-floor", 1);
    game::installRuntime(rt.get());
    game::NUM_PRIZES = 98;
    const std::string bytes = fp::getUserData().dump();
    const std::filesystem::path dir = rt->platform().documentsDir();
    const std::string target = (dir / "floor.json").string(), tmp = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        ::rename(tmp.c_str(), target.c_str());
    }
    game::installRuntime(nullptr);
}
BENCHMARK(BM_Record_SaveFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
