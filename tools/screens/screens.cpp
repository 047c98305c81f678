// pea-screens OUTDIR: plays the game headless, only through touches and taps, and writes a
// screenshot at each stop of the tour: the menu, the gallery, the map with the wheel open,
// the claw machine mid-game, the win popup with its prizes, the prize wheel mid-spin and with
// both eggs on its shelf, a coin rolling up the coin roll field, the pause popup over it and
// the lose popup at its end, and plinko with a coin falling through the pegs. The menu is
// shot once more with both sound switches off.

#include "coinrollPlayer.hpp"
#include "config/coinrollGeometry.hpp"
#include "config/runtimeSettings.hpp"
#include "engine/Console.hpp"
#include "engine/Runtime.hpp"
#include "engine/platform/FontLibrary.hpp"
#include "engine/platform/OffscreenTarget.hpp"
#include "gameplay/claw.hpp"
#include "gameplay/loseMenu.hpp"
#include "gameplay/machine.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "main/startup.hpp"
#include "scenes/scene_map.hpp"
#include "scenes/scene_menu.hpp"
#include "scenes/scene_plinko.hpp"
#include "scenes/scene_wheel.hpp"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include <cli/commandLine.hpp>

namespace fs = std::filesystem;
using namespace game;

namespace {

struct Tour {
    engine::Runtime& rt;
    engine::platform::OffscreenTarget& target;
    fs::path out;

    void run(double ms) { rt.advance(ms); }
    void tap(double x, double y) {
        rt.input().tap(x, y);
        rt.frame();
    }
    void tap(const engine::ObjectRef& o) {
        const engine::Vec2 c = o->contentBounds().centre();
        tap(c.x, c.y);
    }
    bool reach(const std::string& bare, double maxMs = 8000) {
        const double end = rt.now() + maxMs;
        while (rt.now() < end &&
               (rt.scenes().currentSceneName() != sceneId(bare) || rt.scenes().inTransition()))
            rt.frame();
        return rt.scenes().currentSceneName() == sceneId(bare);
    }
    void shot(const std::string& name) {
        const fs::path file = out / name;
        rt.draw(); // only the frames written are drawn
        if (target.savePng(file)) std::cout << "wrote " << file.string() << "\n";
    }
    // Holds the claw control to one side for a number of frames, then lets go.
    void steer(int direction, int frames) {
        const engine::Vec2 c = machine::asset("claw_control")->contentBounds().centre();
        rt.input().touchBegan(c.x, c.y);
        rt.frame();
        rt.input().touchMoved(c.x + 40 * direction, c.y);
        for (int i = 0; i < frames; ++i)
            rt.frame();
        rt.input().touchEnded(c.x + 40 * direction, c.y);
        rt.frame();
    }
    double clawX() { return claw::getHitbox()->contentBounds().centre().x; }
    // Drags the map's picker wheel clockwise about its centre c and lets go: a spin.
    void flick(engine::Vec2 c) {
        rt.input().touchBegan(c.x + 200, c.y);
        rt.frame();
        for (int i = 1; i <= 5; ++i) {
            const double a = i * 12 * M_PI / 180;
            rt.input().touchMoved(c.x + 200 * std::cos(a), c.y + 200 * std::sin(a));
            rt.frame();
        }
        rt.input().touchEnded(c.x + 200 * std::cos(1.05), c.y + 200 * std::sin(1.05));
    }
    // On the map: leaves only this game open in the cycle, opens the picker wheel from the
    // token and flicks it, then waits for the game.
    bool spinInto(const std::string& gameKey) {
        listPlayedGames.emplace();
        for (const char* key : {"pinball", "coinroll", "plinko", "wheel", "claw"})
            if (key != gameKey) listPlayedGames->push_back(key);
        auto& map = static_cast<scene_map&>(*rt.scenes().currentScene());
        tap(map.token());
        run(600);
        flick(map.wheel()->localToContent(0, 0));
        if (reach("scene_" + gameKey)) return true;
        std::cerr << "pea-screens: the wheel did not lead to scene_" << gameKey << "\n";
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string outArg;
    CLI::App app{"Plays a tour of the game headless and writes a screenshot at each stop into OUTDIR.",
                 "pea-screens"};
    cli::setup(app);
    app.add_option("OUTDIR", outArg, "the folder the screenshots go to (made if missing)")->required();
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;
    char* base = SDL_GetBasePath();
    const fs::path resources = fs::path(base ? base : ".") / "resources";
    SDL_free(base);
    const fs::path out = outArg;
    fs::create_directories(out);
    const fs::path data = fs::temp_directory_path() / "pea-screens-data";
    fs::remove_all(data);
    fs::create_directories(data);

    auto fonts = std::make_shared<engine::platform::FontLibrary>(resources);
    fonts->install();
    engine::RuntimeConfig cfg = game::config::runtimeConfig();
    cfg.platform.resourceDir = resources;
    cfg.platform.documentsDir = data;
    int status = 0;
    {
        engine::Runtime rt(std::move(cfg));
        rt.random().fixSeed(7);
        engine::platform::OffscreenTarget target(resources, fonts,
                                                 static_cast<int>(game::config::kContentWidth),
                                                 static_cast<int>(game::config::kContentHeight));
        if (!target.valid()) return 1;
        rt.setRenderer(&target.renderer());
        startup(rt);
        Tour t{rt, target, out};

        t.reach("scene_menu");
        t.run(1000);
        t.shot("menu.png");
        auto& menu = static_cast<scene_menu&>(*rt.scenes().currentScene());
        // Both switches off, crossed out; then on again.
        t.tap(menu.asset("button_sound"));
        t.tap(menu.asset("button_music"));
        t.run(100);
        t.shot("menu_muted.png");
        t.tap(menu.asset("button_sound"));
        t.tap(menu.asset("button_music"));
        t.tap(menu.asset("button_gallery"));
        t.run(100);
        t.shot("menu_gallery.png");
        t.tap(384, 200); // closes the gallery

        t.tap(menu.asset("button_play"));
        t.reach("scene_map");
        listPlayedGames = std::vector<std::string>{"pinball", "coinroll", "plinko", "wheel"};
        auto& map = static_cast<scene_map&>(*rt.scenes().currentScene());
        t.tap(map.token());
        t.run(600);
        t.shot("map_wheel.png");
        t.flick(map.wheel()->localToContent(0, 0));
        t.run(1500);
        t.shot("map_spinning.png");
        if (!t.reach("scene_claw")) {
            std::cerr << "pea-screens: the wheel did not lead to the claw machine\n";
            return 1;
        }

        // Aim at eggs until three have gone down the chute.
        int dropped = 0;
        rt.bus().addEventListener("item_dropped",
                                  engine::makeListener([&](const engine::Event&) { ++dropped; }));
        bool midShot = false;
        for (int attempt = 0; attempt < 40 && dropped < 3; ++attempt) {
            std::shared_ptr<Egg> aim;
            for (const auto& e : machine::eggs())
                if (!e->dropped && !e->pickedUp) aim = e;
            if (!aim) break;
            const double dx = aim->hitbox->contentBounds().centre().x - t.clawX();
            if (std::abs(dx) >= claw::kStep)
                t.steer(dx > 0 ? 1 : -1, static_cast<int>(std::abs(dx) / claw::kStep));
            t.tap(machine::asset("button_claw"));
            for (int i = 0; i < 90 && machine::state() != machine::ClawState::Stopped; ++i) {
                rt.frame();
                if (!midShot && claw::getHasItem()) {
                    t.run(300);
                    t.shot("claw_midgame.png");
                    midShot = true;
                }
            }
            if (!claw::getHasItem()) continue;
            t.steer(-1, 100);
            t.tap(machine::asset("button_claw"));
            t.run(1600);
        }
        t.run(500 + 1900 + 2 * 400 + 600);
        t.shot("win_popup.png");
        if (!winMenu::group()) status = 1;
        t.tap(winMenu::quitButton());
        t.reach("scene_map");
        t.run(500);
        t.shot("map_after_win.png");

        // The prize wheel: the last game of a cycle, spun from the map, then played.
        if (!t.spinInto("wheel")) return 1;
        auto& wheel = static_cast<scene_wheel&>(*rt.scenes().currentScene());
        t.tap(wheel.asset("spin"));
        t.run(scene_wheel::kFastMs + scene_wheel::kSlowMs + scene_wheel::kEggFlightMs + 200);
        t.tap(wheel.asset("spin"));
        t.run(scene_wheel::kFastMs + 100); // slowing down, still smeared
        t.shot("wheel_midspin.png");
        while (wheel.wonEggs().size() < 2)
            rt.frame();
        // The last frame of the egg's flight, before the win popup covers the shelf.
        t.run(scene_wheel::kEggFlightMs - 1000.0 / 30 - 1);
        t.shot("wheel_landed.png");

        t.run(2500); // until the win popup offers quit
        t.tap(winMenu::quitButton());
        t.reach("scene_map");

        // Coin roll: a coin aimed at a 10, just past the blocker on its way up; paused there; then
        // the rest of the coins into the middle 3, which loses, and out through the lose popup.
        if (!t.spinInto("coinroll")) return 1;
        testing_support::CoinrollPlayer player(rt);
        player.aimAt(-6);
        while (player.inGame() && player.scene().coin()->y > game::coinrollGeometry::kBlockerStart.y - 100)
            player.frame();
        t.shot("coinroll_midroll.png");
        t.tap(player.scene().asset("pause"));
        t.run(500); // held: the coin stays where it was
        t.shot("coinroll_paused.png");
        for (const auto& c : optionsMenu::group()->children())
            if (c->name == "resume") t.tap(c);
        while (player.rollAt(0))
            player.waitRollEnd();
        t.run(500);
        t.shot("coinroll_lose.png");
        if (!loseMenu::group()) status = 1;
        for (const auto& c :
             loseMenu::group() ? loseMenu::group()->children() : std::vector<engine::ObjectRef>{})
            if (c->name == "quit") t.tap(c);
        t.reach("scene_map");

        // Plinko, the one game left on the wheel: a coin slid to the left and let go.
        if (!t.spinInto("plinko")) return 1;
        t.run(500);
        const engine::Vec2 home = static_cast<scene_plinko&>(*rt.scenes().currentScene()).coinHome();
        rt.input().touchBegan(home.x, home.y);
        rt.frame();
        for (int i = 1; i <= 4; ++i) {
            rt.input().touchMoved(home.x - 30 * i, home.y);
            rt.frame();
        }
        rt.input().touchEnded(home.x - 120, home.y);
        t.run(1800);
        t.shot("plinko_midfall.png");
        rt.setRenderer(nullptr);
    }
    SDL_Quit();
    return status;
}
