// A short bot run over every game, played through touches on the real game, and what the
// player record says afterwards.

#include "Bot.hpp"
#include "scenes/sceneList.hpp"
#include "scratch.hpp"
#include "testRuntime.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using testing_support::builtResources;
using testing_support::scratchDir;

// Eggs a win brings, and with them prizes (while any are left to win).
int eggsPerWin(const std::string& game) {
    return game == "claw" ? 3 : game == "wheel" ? 2 : 1;
}

bool registered(const std::string& game) {
    auto rt = testing_support::makeRuntime();
    game::registerScenes(rt->scenes());
    return rt->scenes().hasScene("scenes.scene_" + game);
}

TEST(BotRun, PlaysEveryGameToItsEndAndTheRecordAgreesWithTheWins) {
    bot::Options o;
    o.turns = 25; // five cycles of the picker wheel: every game five times
    o.seed = 1;
    o.resources = builtResources();
    o.dataDir = scratchDir("record");
    const bot::Report r = bot::run(o);
    ASSERT_EQ(r.outcome, bot::Report::Outcome::Done) << r.problem;
    EXPECT_EQ(r.turns, o.turns);

    int wins = 0, eggs = 0, revealed = 0;
    for (const char* g : bot::kGames) {
        const auto it = r.games.find(g);
        const bot::GameStats s = it == r.games.end() ? bot::GameStats{} : it->second;
        if (registered(g)) {
            EXPECT_GE(s.played, 1) << g << " was never reached";
        }
        EXPECT_EQ(s.won + s.lost, s.played) << g << ": a game without an end";
        wins += s.won;
        eggs += s.won * eggsPerWin(g);
        revealed += s.prizes;
    }

    std::ifstream in(o.dataDir / "userShopData.json");
    ASSERT_TRUE(in) << "no player record";
    const auto record = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(record.is_discarded());
    EXPECT_EQ(record.value("currentLevel", 0), 1 + wins) << "one level per win";
    int owned = 0;
    for (int n = 1; n <= 98; ++n) {
        const auto p = record.find("prize" + std::to_string(n));
        owned += p != record.end() && p->value("awarded", false);
    }
    EXPECT_EQ(owned, std::min(98, eggs)) << "one prize per egg won";
    EXPECT_EQ(revealed, owned) << "the prizes the win popups showed are the ones owned";
    EXPECT_EQ(r.startSpace, 1);
    EXPECT_EQ(r.endSpace, std::min(68, 1 + wins)) << "the token stands on the level reached";
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BotRun, ItsRecordedTouchesReplayInTheExecutableToTheSameDisplayTree) {
    bot::Options o;
    o.turns = 3;
    o.seed = 4;
    o.resources = builtResources();
    o.dataDir = scratchDir("record");
    const auto dir = scratchDir("replay");
    o.record = dir / "touches.txt";
    o.dump = dir / "bot.json";
    const bot::Report r = bot::run(o);
    ASSERT_EQ(r.outcome, bot::Report::Outcome::Done) << r.problem;
    EXPECT_NE(readFile(*o.record).find("# frames: " + std::to_string(r.frames)), std::string::npos);

    const std::string command = std::string(PEA_GAME_EXE) + " --headless --seed 4 --frames " +
                                std::to_string(r.frames) + " --input " + o.record->string() +
                                " --resources " + builtResources().string() + " --data-dir " +
                                scratchDir("fresh").string() + " --dump " + (dir / "replay.json").string() +
                                " > " + (dir / "out.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir / "out.txt");
    EXPECT_EQ(readFile(dir / "replay.json"), readFile(*o.dump));
}

TEST(BotRun, AGameNotEndedWithinTheLimitIsAHang) {
    bot::Options o;
    o.turns = 1;
    o.resources = builtResources();
    o.dataDir = scratchDir("record");
    o.ads = engine::SimulatedAdMode::Off;
    o.gameLimitMs = 1000; // no game ends a second after it starts
    const bot::Report r = bot::run(o);
    EXPECT_EQ(r.outcome, bot::Report::Outcome::Hang);
    EXPECT_EQ(r.exitCode(), 3);
    EXPECT_NE(r.problem.find("has not ended"), std::string::npos) << r.problem;
    EXPECT_EQ(r.turns, 0);
}

// In every ad mode the bot plays on without a hang, and every interstitial that came up
// answered one fourth change of screen: none unasked for, none doubled. With fail-first the
// last request may still be on its way to AdMob when the run ends.
TEST(BotRun, EveryAdModeShowsOneInterstitialPerServedFourthChange) {
    using Mode = engine::SimulatedAdMode;
    for (Mode mode : {Mode::On, Mode::FailFirst, Mode::FailAll, Mode::Off}) {
        bot::Options o;
        o.turns = 5;
        o.seed = 2;
        o.resources = builtResources();
        o.dataDir = scratchDir("record" + std::to_string(static_cast<int>(mode)));
        o.ads = mode;
        const bot::Report r = bot::run(o);
        const int fourths = r.sceneChanges / 4;
        SCOPED_TRACE(static_cast<int>(mode));
        ASSERT_EQ(r.outcome, bot::Report::Outcome::Done) << r.problem;
        EXPECT_EQ(r.turns, o.turns);
        EXPECT_GE(fourths, o.turns);
        EXPECT_EQ(r.interstitials, r.servedFourthChanges);
        if (mode == Mode::On) {
            EXPECT_EQ(r.servedFourthChanges, fourths);
        } else if (mode == Mode::FailFirst) {
            EXPECT_GE(r.servedFourthChanges, fourths - 1);
        } else {
            EXPECT_EQ(r.interstitials, 0);
        }
    }
}

} // namespace
