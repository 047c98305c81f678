// The kill test's subject: saves the player record over and over, as a win does, and says on
// standard output when each save begins and ends; or checks what a killed run left behind.
//   record_saver save DIR    raises the level, save after save, until it is killed
//   record_saver check DIR   prints the record's level; exit 1 when it cannot be decoded
//   record_saver once DIR    raises the level once, as one win does
//   record_saver award DIR   awards one prize (the record shrinks by a byte: false to true)
//   record_saver state DIR   prints the record's level and how many prizes it holds as won
//   record_saver wins DIR STOP  wins turns (a level and a prize each) until the file STOP
//                            exists, beside other copies on the same folder; prints the
//                            prizes it won
#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/fileParsing.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
namespace fp = game::fileParsing;

namespace {

// Straight to the descriptor: a line is out before the next step starts, whenever the kill comes.
void say(const std::string& line) {
    const std::string l = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(1, l.data(), l.size());
}

int check(const fs::path& dir) {
    const auto record = fp::loadData(fp::kRecordFile, dir);
    if (!record || !record->is_object()) {
        std::printf("undecodable\n");
        return 1;
    }
    int prizes = 0;
    for (int n = 1; n <= game::NUM_PRIZES; ++n)
        prizes += record->contains(fp::prizeKey(n));
    if (prizes != game::NUM_PRIZES || !record->contains("padding")) {
        std::printf("incomplete\n");
        return 1;
    }
    std::printf("%d\n", fp::levelOf(*record));
    return 0;
}

int save() {
    // A record of some size, so that a save takes long enough for kills to land inside it.
    auto record = fp::getUserData();
    if (!record.contains("padding")) {
        record["padding"] = std::string(256 * 1024, 'x');
        fp::saveShopData(record);
    }
    // Nothing but saves from here on, so that almost every kill lands inside one.
    for (int next = fp::getUserLevel() + 1;; ++next) {
        say("begin " + std::to_string(next));
        fp::incrementLevel();
        say("end " + std::to_string(next));
    }
}

// Wins turns as the game does (the level, then a prize) until told to stop, as one of
// several copies of the game on one folder; says whether it found the record in use, and
// lists the prizes it won ("won N" lines), so that the caller can check none was lost.
int wins(const fs::path& stop) {
    if (fp::claimRecord()) {
        say("own");
    } else {
        say("in use");
        fp::takeOverRecord({}); // as the player's "play here": beside the other copy
    }
    fp::getUserData();
    int turns = 0;
    while (!fs::exists(stop)) {
        fp::incrementLevel();
        const auto prize = fp::awardRandomPrize();
        ++turns;
        if (prize) say("won " + std::to_string(*prize)); // once all are won, levels only
    }
    say("turns " + std::to_string(turns));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 3 ? argv[1] : "";
    if (mode != "save" && mode != "check" && mode != "once" && mode != "award" && mode != "state" &&
        !(mode == "wins" && argc == 4)) {
        std::fprintf(stderr, "usage: record_saver save|check|once|award|state DIR, wins DIR STOP\n");
        return 2;
    }
    const fs::path dir = argv[2];
    fs::create_directories(dir);
    engine::RuntimeConfig cfg;
    cfg.platform.resourceDir = dir;
    cfg.platform.documentsDir = dir;
    engine::Runtime runtime(std::move(cfg));
    game::installRuntime(&runtime);
    game::NUM_PRIZES = 98;
    int status = 0;
    if (mode == "check") {
        status = check(dir);
    } else if (mode == "once") {
        fp::incrementLevel();
    } else if (mode == "award") {
        auto record = fp::getUserData();
        if (!record.contains("padding")) {
            record["padding"] = std::string(4096, 'x');
            fp::saveShopData(record);
        }
        status = fp::awardRandomPrize() ? 0 : 1;
    } else if (mode == "state") {
        const auto record = fp::loadData(fp::kRecordFile, dir);
        if (!record || !record->is_object()) {
            std::printf("undecodable\n");
            status = 1;
        } else {
            int won = 0;
            for (int n = 1; n <= game::NUM_PRIZES; ++n)
                won += fp::isPrizeAwarded(*record, n);
            std::printf("%d %d\n", fp::levelOf(*record), won);
        }
    } else if (mode == "wins") {
        status = wins(argv[3]);
    } else {
        status = save();
    }
    game::installRuntime(nullptr);
    return status;
}
