#pragma once
// The player bot: plays the real game headless, turn after turn, deciding every touch from
// the display tree that the tree dump writes each frame.
//
// A turn: the menu and its play button, the token on the map, a flick of the picker wheel,
// the game the wheel chose, played to its end, the win or lose popup and its quit button,
// and the map again, where the token shows the level reached. Every turn after the first
// starts by going home to the menu. Interstitials are closed as a player would.

#include "engine/SimulatedAdNetwork.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bot {

struct Options {
    int turns = 30;
    std::uint64_t seed = 1;
    std::filesystem::path resources;
    std::filesystem::path dataDir;               // used as it is: a fresh folder gives a fresh player record
    std::optional<std::filesystem::path> record; // every touch, in the input-file format
    std::optional<std::filesystem::path> dump;   // the display tree at the end
    engine::SimulatedAdMode ads = engine::SimulatedAdMode::On;
    double gameLimitMs = 600000; // a game that has not ended after this much game time hangs
    bool verbose = false;        // one line per turn
    bool memory = false;         // sample the process's memory at each quarter of the run
};

// The process's resident memory (now, and its peak so far), in kB, from /proc/self/status, and
// the bytes its heap holds live (from the allocator: under AddressSanitizer its own count, which
// leaves out the freed memory it keeps in quarantine, so that growth means memory kept).
struct MemorySample {
    int turn = 0;
    long rssKb = 0, peakKb = 0;
    long heapKb = 0;
};
MemorySample sampleMemory(int turn);

struct GameStats {
    int played = 0, won = 0, lost = 0;
    double gameMs = 0; // from entering the game to its win or lose popup, summed
    int prizes = 0;    // prize pictures revealed in the win popups
    int levels = 0;    // spaces the token moved on the map after this game
};

struct Report {
    enum class Outcome { Done, Hang, UnknownScreen, Failed };
    Outcome outcome = Outcome::Done;
    std::string problem; // what went wrong, for any outcome but Done
    int turns = 0;       // turns finished
    long long frames = 0;
    std::map<std::string, GameStats> games; // by game key ("claw")
    int startSpace = 0, endSpace = 0;       // the token's board space on the first and last map
    // Ads: the changes of screen the game counts for its interstitials (scene_clean left
    // out), the interstitials that came up (two on top of each other count two), and the
    // fourth changes after which one came up before the next fourth change (served).
    int sceneChanges = 0;
    int interstitials = 0;
    int servedFourthChanges = 0;
    std::vector<MemorySample> memory; // with Options::memory
    int exitCode() const;
};

Report run(const Options& options);
// The table: per game played, won, lost, mean game time, prizes and levels; then totals.
void printReport(const Report& report, const Options& options, std::ostream& out);

// The game keys in the picker wheel's order.
inline constexpr const char* kGames[] = {"pinball", "coinroll", "plinko", "wheel", "claw"};

} // namespace bot
