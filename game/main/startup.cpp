#include "main/startup.hpp"

#include "adWaterfall/waterfall.hpp"
#include "config/buildSettings.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/keyControls.hpp"
#include "main/main.hpp"
#include "main/storageNotice.hpp"
#include "scenes/sceneList.hpp"
#include "sound/soundManager.hpp"
#include "utility/eventManager.hpp"
#include "utility/fileParsing.hpp"

namespace game {

namespace {

void onSystemEvent(const engine::Event& e) {
    // Back from the background: a busy indicator left showing would cover the game.
    if (e.string("type") == "applicationResume") rt().platform().setBusyIndicator(false);
}

} // namespace

void startup(engine::Runtime& runtime, const StartupOptions& options) {
    installRuntime(&runtime);

    // 1. The status bar stays hidden for the whole run.
    rt().platform().setStatusBarHidden(true);

    // 2. Fonts and the prize count come before anything that builds texts or prize entries.
    MAIN_FONT = "CartoonistKooky.otf";
    DIGITAL_FONT = "digital-7.ttf";
    NUM_PRIZES = 98;

    // 3. The data store; the desktop simulator always starts from a new record.
    // Another copy of the game holding the record keeps it: nothing here writes over it.
    fileParsing::load();
    // The player is told (in the game's look) when it is in use or a save fails.
    const bool own = fileParsing::claimRecord();
    storageNotice::initialize();
    if (rt().platform().isSimulator() && own) fileParsing::deleteUserData();

    // 4. Make sure the player record exists.
    fileParsing::getUserData();

    // 5. Links.
    ENABLE_DEMO_GAME_BUTTON = true;
    DEMO_GAME_URL = build::kDemoGameUrl;
    MORE_GAMES_LINK = build::kMoreGamesLink;

    // 6. The ad networks, in the order they are tried.
    WATERFALL_ORDER = options.waterfallOrder.value_or(std::vector<WaterfallEntry>{
        {"applovin", build::kAppLovinSdkKey, ""},
        {"admob", build::kAdMobInterstitialId, build::kAdMobBannerId},
    });
    waterfall::initialize();

    // 7. Sound and music play at every start.
    MUSIC_MUTED = false;
    SOUND_MUTED = false;

    // 8. Recycling, the scenes, and the scene-change counter on the per-frame tick.
    rt().scenes().recycleOnSceneChange = true;
    registerScenes(rt().scenes());
    sceneCounter::start();

    // 9. Application events.
    rt().bus().addEventListener("system", engine::makeListener(onSystemEvent));
    keyControls::initialize();

    // 10. The registry before the first scene, which registers its handlers through it.
    eventManager::initialize();
    soundManager::initialize();

    // 11. The main menu.
    listPlayedGames.reset();
    isPlayingClawMoveSound = false;
    TARGET_SCENE = "scene_menu";
    changeScene("scene_menu");
}

} // namespace game
