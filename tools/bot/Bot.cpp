/*
 * Plays the game by looking at a dump of its display tree and feeding touches back, one frame at a
 * time. In run's loop, Bot::step decides and feeds the input, the runtime advances a frame, and
 * AdCounter then inspects the scene name and overlay; both write into the one Report. Within a
 * step, look keeps the books and may end the run before decide queues a plan in the hands. A
 * result travels across frames: popup records it inside the game, and the next map that shows the
 * token turns it into a finished turn. The loop ends at the wanted number of turns or at the first
 * outcome other than Done.
 */
#include "Bot.hpp"

#include "Hands.hpp"
#include "Player.hpp"
#include "Screen.hpp"

#include "config/config.hpp"
#include "config/runtimeSettings.hpp"
#include "config/sharedGeometry.hpp"
#include "desktopAds.hpp"
#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/InputRecorder.hpp"
#include "engine/platform/TreeDump.hpp"
#include "main/app.hpp"
#include "main/startup.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace bot {

namespace {

namespace geo = game::geometry;

constexpr const char* kPopupTitles = "assets/images/buttons/";
constexpr int kSettleFrames = 15;         // a new screen is left alone this long (its entry runs)
constexpr double kOutsideGameMs = 120000; // menus, map and hand-off, per turn
constexpr double kHandOffMs = 30000;      // the hand-off scene waits 200 ms

// Turns "scene_claw" into "claw". A scene that is no known game gives an empty string.
std::string gameOf(const std::string& scene) {
    for (const char* g : kGames)
        if (scene == std::string("scene_") + g) return g;
    return {};
}

// Any other named scene is taken for a game, so a new screen outside the games has to be added
// here or the run ends with UnknownScreen.
bool isShellScene(const std::string& scene) {
    return scene == "scene_menu" || scene == "scene_map" || scene == "scene_clean";
}

// The board space the token stands on: the space of the background shown that lies nearest
// to the token's centre.
int tokenSpace(const Screen& s) {
    // A result of 0 means that the space cannot be told, because the token or a known background
    // is not there; look then tries again on a later frame.
    const Thing* token = s.image("assets/images/background/player_icon2.png");
    if (!token) return 0;
    int k = 0;
    for (const auto& t : s.things)
        if (t.shown && t.file.starts_with("assets/images/background/map") && t.file.ends_with("_dots.png"))
            k = std::atoi(t.file.c_str() + std::string("assets/images/background/map").size());
    // The number in the file name counts from 1: "map2_dots.png" gives k = 2, whose spaces run
    // from kBackgroundFirstSpace[1] up to, but not including, kBackgroundFirstSpace[2]. The table
    // therefore needs one entry more than there are backgrounds.
    if (k < 1 || k > geo::kMapBackgroundCount) return 0;
    int best = 0;
    double bestD = std::numeric_limits<double>::max();
    for (int n = geo::kBackgroundFirstSpace[k - 1]; n < geo::kBackgroundFirstSpace[k]; ++n) {
        const auto p = geo::boardSpace(n);
        const double d = std::hypot(p.x - token->x, p.y - token->y);
        if (d < bestD) {
            bestD = d;
            best = n;
        }
    }
    return best;
}

class Bot {
public:
    // Both arguments are kept as references and must outlive the bot.
    Bot(const Options& o, engine::Runtime& rt) : opt_(o), rt_(rt) {}

    Report report;
    bool finished() const { return report.outcome != Report::Outcome::Done || report.turns >= opt_.turns; }

    // One frame: look, decide, touch. The bot looks whenever its hands are free, which in a
    // game is mostly every frame; while they carry out a plan (a wait included) it does not.
    void step() {
        // No dump is taken while a plan runs, so the time limits in look are checked only between
        // plans.
        if (hands_.busy()) {
            hands_.feed(rt_.input());
            return;
        }
        const Screen s = Screen::read(engine::platform::dumpScene(rt_));
        // The frame noted here starts the settling time in decide, and the clock starts the limit
        // on the hand-off scene.
        if (s.scene != scene_) {
            scene_ = s.scene;
            sceneFrame_ = s.frame;
            sceneStartMs_ = now();
            hands_.drop(rt_.input());
        }
        look(s);
        // look may just have finished the last turn or failed; no further touch may be planned
        // then.
        if (finished()) return;
        decide(s);
        // Fed in the same step, so that a new plan begins with the frame about to run.
        hands_.feed(rt_.input());
    }

private:
    double now() const { return rt_.now(); }

    // Any outcome but Done makes finished() true, which stops the loop in run.
    void fail(Report::Outcome why, const std::string& what) {
        report.outcome = why;
        report.problem = what;
    }

    // Bookkeeping from what the screen shows: games entered, results, the token on return.
    void look(const Screen& s) {
        if (s.scene.empty()) return;
        if (!isShellScene(s.scene)) {
            const std::string g = gameOf(s.scene);
            // A game is entered once per turn: finishTurn clears both game_ and player_, so the
            // same game chosen twice in a row counts as two. The test of player_ also catches an
            // unknown scene, whose empty key would equal a cleared game_.
            if (g != game_ || !player_) {
                auto& kept = players_[s.scene];
                if (!kept) kept = makePlayer(s.scene);
                // players_ keeps ownership. The player of a game is reused when the game comes up
                // again, and begin() marks each new entry.
                player_ = kept.get();
                if (!player_) {
                    fail(Report::Outcome::UnknownScreen, "a screen the bot does not know: " + s.scene);
                    return;
                }
                player_->begin();
                game_ = g;
                gameStart_ = now();
                result_ = Result::None;
                ++report.games[g].played;
            }
            player_->watch(s);
            // This limit applies until popup has recorded a result.
            if (result_ == Result::None && now() - gameStart_ > opt_.gameLimitMs)
                fail(Report::Outcome::Hang, game_ + " has not ended after " +
                                                std::to_string(static_cast<long>(opt_.gameLimitMs / 1000)) +
                                                " s of game time");
        } else if (s.scene == "scene_clean" && now() - sceneStartMs_ > kHandOffMs) {
            fail(Report::Outcome::Hang, "the hand-off has not entered a game after " +
                                            std::to_string(static_cast<int>(kHandOffMs / 1000)) + " s");
        } else if (now() - turnStart_ > opt_.gameLimitMs + kOutsideGameMs) {
            // The turn's clock runs from the end of the previous turn. With the default limit a
            // turn may take 600000 + 120000 = 720000 ms, or 12 minutes of game time, before a
            // shell scene reports it.
            fail(Report::Outcome::Hang,
                 "turn " + std::to_string(report.turns + 1) + " has not ended (on " + s.scene + ")");
        }
        if (s.scene == "scene_map") {
            const int space = tokenSpace(s);
            // 0 stands for "not seen yet", so only the first space found is kept as the start.
            if (space > 0 && report.startSpace == 0) report.startSpace = space;
            // The turn stays open until the token's space is known, since the levels are worked
            // out from it.
            if (space > 0 && result_ != Result::None) finishTurn(space);
        }
    }

    void finishTurn(int space) {
        GameStats& g = report.games[game_];
        // lastSpace() must be read before endSpace is overwritten. With a start on space 3 and
        // returns on 5 and 6, the two turns add 2 and then 1.
        g.levels += space - lastSpace();
        report.endSpace = space;
        if (opt_.verbose)
            std::printf("turn %d: %s %s in %.1f s, %d prize(s), token on space %d\n", report.turns + 1,
                        game_.c_str(), result_ == Result::Won ? "won" : "lost", gameMs_ / 1000, prizes_,
                        space);
        ++report.turns;
        // One sample as each quarter of the run is completed.
        if (const int quarter = report.turns * 4 / opt_.turns; opt_.memory && quarter > quartersSampled_) {
            // With 30 turns the integer division first reaches 1, 2, 3 and 4 after turns 8, 15, 23
            // and 30. With fewer than four turns some quarters are skipped and each turn gives one
            // sample. The divisor is not 0 here, because a run of 0 turns is finished before its
            // first step.
            quartersSampled_ = quarter;
            report.memory.push_back(sampleMemory(report.turns));
        }
        // Clearing the result keeps the next look at the same map from finishing the turn again.
        result_ = Result::None;
        game_.clear();
        player_ = nullptr;
        wantMenu_ = true;
        turnStart_ = now();
    }
    int lastSpace() const { return report.endSpace ? report.endSpace : report.startSpace; }

    // The target may not respond at once, so a pause follows the tap; the callers simply tap again
    // if the thing is still there at the next look.
    void tap(const Screen& s, const Thing& t) {
        const Vec2 c = t.centre();
        if (s.covered(c.x, c.y) && !t.overlay) {
            hands_.wait(10); // under an ad: wait for it to go
            return;
        }
        hands_.tap(c.x, c.y);
        hands_.wait(10);
    }

    void decide(const Screen& s) {
        if (s.scene.empty()) return;
        if (s.frame - sceneFrame_ < kSettleFrames) {
            // Waits out just the rest: 15 frames when the scene is first seen, 11 if it is looked
            // at again 4 frames later.
            hands_.wait(static_cast<int>(kSettleFrames - (s.frame - sceneFrame_)));
            return;
        }
        // An interstitial takes every touch until it is closed.
        if (const Thing* close = s.named(engine::SimulatedAdNetwork::kCloseName)) {
            // Tested before popups and scene controls, whose touches would be lost under the ad.
            tap(s, *close);
            return;
        }
        if (popup(s)) return;
        if (s.scene == "scene_menu") {
            // The visit home is done; left set, the flag would make the map tap home again instead
            // of going on to the wheel.
            wantMenu_ = false;
            if (const Thing* play = s.named("button_play")) tap(s, *play);
        } else if (s.scene == "scene_map") {
            map(s);
        } else if (s.scene == "scene_clean") {
            hands_.wait(5); // the hand-off into the chosen game: nothing to touch
        } else if (player_) {
            player_->play(s, hands_);
        }
    }

    void map(const Screen& s) {
        // Set by finishTurn, so the first turn goes straight to the token and later ones pass
        // through the menu.
        if (wantMenu_) {
            if (const Thing* home = s.named("home")) tap(s, *home);
            return;
        }
        const Thing* wheel = s.named("wheel");
        const Thing* overlay = s.named("wheelOverlay");
        if (!wheel) {
            if (const Thing* token = s.image("assets/images/background/player_icon2.png")) tap(s, *token);
            return;
        }
        // Flick once the wheel has grown to its full size and stands still.
        if (!overlay || std::abs(overlay->xScale - 1) > 1e-6 || wheel->rotation != lastWheelRotation_) {
            // The wheel counts as still when two looks in a row find the same rotation. The
            // starting value is NaN, which equals nothing, so the first look always waits.
            lastWheelRotation_ = wheel->rotation;
            hands_.wait(3);
            return;
        }
        const Vec2 c = wheel->centre();
        // 0.3 of the width lies inside the wheel, whose edge is at 0.5.
        const double r = wheel->bounds.width() * 0.3;
        std::vector<Vec2> path;
        // Seven points, 12 degrees apart, make an arc of 72 degrees. For a wheel 200 wide, r is 60
        // and the flick goes from (60, 0) to about (18.5, 57.1) from the centre.
        for (int i = 0; i <= 6; ++i) {
            const double a = i * 12 * M_PI / 180; // clockwise on the screen
            path.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        hands_.swipe(path);
        // While the wheel still turns after this wait, its rotation differs from the one
        // remembered, and the check above holds back a second flick.
        hands_.wait(45); // a spin lasts 3.6 s; a flick that did not take is tried again
    }

    // The win, lose and pause popups, in whatever game. Returns whether one is open.
    bool popup(const Screen& s) {
        const Thing* win = s.image(std::string(kPopupTitles) + "win.png");
        const Thing* lose = s.image(std::string(kPopupTitles) + "lose.png");
        const Thing* pause = s.image(std::string(kPopupTitles) + "pause.png");
        if (pause) {
            // The bot never opens it; should it be open, resume.
            if (const Thing* resume = s.image(std::string(kPopupTitles) + "resume.png")) tap(s, *resume);
            // True even without a resume button, so that decide leaves the screen behind the popup
            // alone.
            return true;
        }
        if (!win && !lose) return false;
        // Runs once per game, at the first sight of the popup; later looks find result_ set. The
        // game's time thus leaves out the time spent in the popup.
        if (result_ == Result::None && !game_.empty()) {
            result_ = win ? Result::Won : Result::Lost;
            gameMs_ = now() - gameStart_;
            GameStats& g = report.games[game_];
            g.gameMs += gameMs_;
            (win ? g.won : g.lost)++;
            popupFrame_ = s.frame;
            prizes_ = 0;
        }
        const Thing* quit = s.image(std::string(kPopupTitles) + "quit.png");
        // The popup is up but its quit button is not there yet.
        if (!quit) {
            hands_.wait(5);
            return true;
        }
        if (win) {
            // Wait until every egg of the popup has been opened, so that every prize is won.
            const Thing& group = s.things[static_cast<size_t>(win->parent)];
            // The title's parent is taken as the popup's group, so eggs and prizes elsewhere on
            // the screen are not counted.
            const auto eggs =
                s.within(group, [](const Thing& t) { return t.file.starts_with("assets/images/eggs/"); });
            const auto prizes = s.within(group, [](const Thing& t) {
                return t.file.starts_with("assets/images/gallery/awarded/prize");
            });
            // Gives the eggs at most 450 frames, 15 s at 30 frames per second, counted from the
            // first sight of the popup; after that the bot quits with the prizes shown so far.
            if (!eggs.empty() && s.frame - popupFrame_ < 30 * 15) {
                hands_.wait(5);
                return true;
            }
            // Let the last prize grow to its full size.
            if (settledPrizes_ != static_cast<int>(prizes.size())) {
                // A count must be seen twice, 12 frames apart or more, before it is believed. As
                // -1 matches no count, even a popup without prizes waits once.
                settledPrizes_ = static_cast<int>(prizes.size());
                hands_.wait(12);
                return true;
            }
            settledPrizes_ = -1;
            // Adds only what is new since the last pass, because the popup can be handled again if
            // the quit tap did not take. Three prizes add 3 on the first pass and 0 on the second.
            report.games[game_].prizes += static_cast<int>(prizes.size()) - prizes_;
            prizes_ = static_cast<int>(prizes.size());
        }
        tap(s, *quit);
        return true;
    }

    enum class Result { None, Won, Lost };
    const Options& opt_;
    engine::Runtime& rt_;
    Hands hands_;
    std::string scene_;
    long long sceneFrame_ = 0;
    double sceneStartMs_ = 0;
    std::string game_;
    std::map<std::string, std::unique_ptr<GamePlayer>> players_; // by scene, for the whole run
    // Not an owner: it points into players_ and is null between games.
    GamePlayer* player_ = nullptr;                               // the game being played
    // Milliseconds of the runtime's clock, not of the wall clock.
    double gameStart_ = 0, gameMs_ = 0, turnStart_ = 0;
    Result result_ = Result::None;
    long long popupFrame_ = 0;
    // prizes_ is what has already been added to the report for this popup; settledPrizes_ is the
    // count last seen, or -1 for none.
    int prizes_ = 0, settledPrizes_ = -1;
    int quartersSampled_ = 0;
    bool wantMenu_ = false;
    double lastWheelRotation_ = std::numeric_limits<double>::quiet_NaN();
};

// Counts, frame by frame, the changes of screen that the game's interstitial trigger counts
// and the interstitials that come up in the overlay.
class AdCounter {
public:
    // Must run after every frame, as it works from differences to the frame before. The change of
    // scene is handled first, so an ad that comes up in the same frame as a fourth change is
    // credited to that change.
    void look(engine::Runtime& rt, Report& report) {
        const std::string& scene = rt.scenes().currentSceneName();
        if (scene != scene_) {
            // Noted for uncounted scenes too: from the map through scene_clean into a game makes
            // one counted change. These names carry a "scenes." prefix that the ones in Screen do
            // not.
            scene_ = scene;
            if (!scene.empty() && scene != "scenes.scene_clean" && ++report.sceneChanges % 4 == 0)
                servedSince_ = false;
        }
        const int up = interstitialsIn(*rt.overlay());
        if (up > up_) {
            // Two ads that appear together add 2 here, but the fourth change they belong to is
            // served only once.
            report.interstitials += up - up_;
            // An ad that comes up belongs to the last fourth change (none before the first).
            if (!servedSince_ && report.sceneChanges >= 4) ++report.servedFourthChanges;
            servedSince_ = true;
        }
        up_ = up;
    }

private:
    static int interstitialsIn(const engine::Group& g) {
        int n = 0;
        for (const auto& c : g.children()) {
            // A removed group is skipped with everything below it. The test of the kind is also
            // what permits the cast to Group.
            if (c->kind() != engine::Kind::Group || c->isRemoved()) continue;
            if (c->name == engine::SimulatedAdNetwork::kInterstitialName) ++n;
            n += interstitialsIn(static_cast<const engine::Group&>(*c));
        }
        return n;
    }
    std::string scene_;
    int up_ = 0;
    // Starts true because no fourth change is waiting for an ad yet.
    bool servedSince_ = true;
};

} // namespace

// Null for a scene without a player, which look reports as UnknownScreen. A new game needs a line
// here and its key in kGames, or its statistics end up under an empty name.
std::unique_ptr<GamePlayer> makePlayer(std::string_view scene) {
    if (scene == "scene_claw") return makeClawPlayer();
    if (scene == "scene_coinroll") return makeCoinRollPlayer();
    if (scene == "scene_pinball") return makePinballPlayer();
    if (scene == "scene_plinko") return makePlinkoPlayer();
    if (scene == "scene_wheel") return makeWheelPlayer();
    return nullptr;
}

MemorySample sampleMemory(int turn) {
    MemorySample m;
    m.turn = turn;
#if defined(__SANITIZE_ADDRESS__)
    m.heapKb = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    m.heapKb = static_cast<long>(mallinfo2().uordblks / 1024);
#endif
    // If the file cannot be opened, the loop does not run and both figures stay 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The label is six characters long; atol skips the blanks after it and stops before the
        // unit.
        if (line.starts_with("VmRSS:")) m.rssKb = std::atol(line.c_str() + 6);
        if (line.starts_with("VmHWM:")) m.peakKb = std::atol(line.c_str() + 6);
    }
    return m;
}

// Gives scripts a separate exit code for a hang and for an unknown screen; other failures share 1.
int Report::exitCode() const {
    switch (outcome) {
    case Outcome::Done:
        return 0;
    case Outcome::Hang:
        return 3;
    case Outcome::UnknownScreen:
        return 4;
    case Outcome::Failed:
        return 1;
    }
    return 1;
}

Report run(const Options& o) {
    auto fonts = std::make_shared<engine::platform::FontLibrary>(o.resources);
    fonts->install();
    engine::RuntimeConfig cfg = game::config::runtimeConfig();
    cfg.platform.resourceDir = o.resources;
    cfg.platform.documentsDir = o.dataDir;
    engine::Runtime rt(std::move(cfg));
    // Fixed before the game starts up, so that random numbers drawn during startup repeat with the
    // seed as well.
    rt.random().fixSeed(o.seed);
    Bot bot(o, rt);
    std::unique_ptr<engine::platform::InputRecorder> recorder;
    // Set up before the first frame, so that the recording covers the run from its beginning.
    if (o.record) {
        recorder = std::make_unique<engine::platform::InputRecorder>(
            rt, *o.record,
            "touches of pea-bot --seed " + std::to_string(o.seed) + " --turns " + std::to_string(o.turns) +
                "\nreplay: prize-egg-arcade --headless --seed " + std::to_string(o.seed) +
                " --input FILE --frames N (N from the last line), from a fresh --data-dir");
        if (!recorder->ok()) {
            bot.report.outcome = Report::Outcome::Failed;
            bot.report.problem = "cannot write " + o.record->string();
            return bot.report;
        }
    }
    desktopAds::install(rt, o.ads);
    game::startup(rt);
    rt.applicationStart();
    // The game's console lines are shown with --verbose only; they are dropped every frame so
    // that a long run keeps none of them.
    engine::console::Capture console(!o.verbose);
    AdCounter ads;
    while (!bot.finished()) {
        bot.step();
        rt.frame();
        ads.look(rt, bot.report);
        console.clear();
    }
    bot.report.frames = static_cast<long long>(rt.frameCount());
    // The dump is written after a hang too, when it shows where the game stood. A failure to write
    // it replaces only the outcome Done, so an earlier problem stays in the report.
    if (o.dump && !engine::platform::writeSceneDump(rt, *o.dump) &&
        bot.report.outcome == Report::Outcome::Done) {
        bot.report.outcome = Report::Outcome::Failed;
        bot.report.problem = "cannot write " + o.dump->string();
    }
    // Closing is tried whatever the outcome; its failure, too, is reported only if nothing went
    // wrong before.
    if (recorder && !recorder->close() && bot.report.outcome == Report::Outcome::Done) {
        bot.report.outcome = Report::Outcome::Failed;
        bot.report.problem = "cannot write " + o.record->string();
    }
    // rt is local and is destroyed on return, so the game must not keep hold of it.
    game::installRuntime(nullptr);
    return bot.report;
}

void printReport(const Report& r, const Options& o, std::ostream& out) {
    char line[160];
    std::snprintf(line, sizeof line, "pea-bot: %d turn(s), seed %llu, %lld frames (%.0f s of game time)\n",
                  r.turns, static_cast<unsigned long long>(o.seed), r.frames, r.frames / 30.0);
    out << line;
    out << "game       played    won   lost   mean time (s)   prizes   levels\n";
    GameStats total;
    auto row = [&](const std::string& name, const GameStats& g) {
        // The mean is taken over the games that ended, not those played: a game cut off by a hang
        // has no time in gameMs. Two games with 90000 ms together print 45.0, and none print 0.0.
        const int ended = g.won + g.lost;
        std::snprintf(line, sizeof line, "%-9s %7d %6d %6d %15.1f %8d %8d\n", name.c_str(), g.played, g.won,
                      g.lost, ended ? g.gameMs / ended / 1000 : 0.0, g.prizes, g.levels);
        out << line;
    };
    for (const char* k : kGames) {
        const auto it = r.games.find(k);
        // A game the wheel never chose has no entry and still gets its row, filled with zeros.
        const GameStats g = it == r.games.end() ? GameStats{} : it->second;
        row(k, g);
        total.played += g.played;
        total.won += g.won;
        total.lost += g.lost;
        total.gameMs += g.gameMs;
        total.prizes += g.prizes;
        total.levels += g.levels;
    }
    // The mean in this row comes from the summed times, so it is weighted by games and is not the
    // mean of the rows above.
    row("all", total);
    std::snprintf(line, sizeof line, "token: space %d -> %d\n", r.startSpace, r.endSpace);
    out << line;
    // Integer division counts the completed fours: 11 changes hold 2 fourth changes.
    std::snprintf(line, sizeof line,
                  "ads: %d change(s) of screen, %d fourth change(s), %d served; %d interstitial(s) shown\n",
                  r.sceneChanges, r.sceneChanges / 4, r.servedFourthChanges, r.interstitials);
    out << line;
    for (const MemorySample& m : r.memory) {
        std::snprintf(line, sizeof line,
                      "memory after turn %d: %.1f MB resident, peak %.1f MB, heap %.2f MB live\n", m.turn,
                      m.rssKb / 1024.0, m.peakKb / 1024.0, m.heapKb / 1024.0);
        out << line;
    }
    // Written straight to the stream, since the problem text can be longer than the line buffer,
    // where snprintf would cut it off.
    if (r.outcome != Report::Outcome::Done) out << "pea-bot: " << r.problem << "\n";
}

} // namespace bot
