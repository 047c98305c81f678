#pragma once
// Global settings, set at start-up and read by name. Only the mute flags, TARGET_SCENE and
// listPlayedGames change while the game runs; none of them is saved.

#include <optional>
#include <string>
#include <vector>

namespace game {

struct WaterfallEntry {
    std::string adType;    // "applovin" or "admob"
    std::string INT_ID;    // AppLovin: the SDK key; AdMob: the interstitial unit
    std::string BANNER_ID; // empty: no banners
};

inline std::string MAIN_FONT;
inline std::string DIGITAL_FONT;
inline int NUM_PRIZES = 0;
inline bool ENABLE_DEMO_GAME_BUTTON = false;
inline std::string DEMO_GAME_URL;
inline std::string MORE_GAMES_LINK;
inline std::vector<WaterfallEntry> WATERFALL_ORDER;
inline bool MUSIC_MUTED = false;
inline bool SOUND_MUTED = false;
inline std::string TARGET_SCENE;
// Not set until the map is first created in a run.
inline std::optional<std::vector<std::string>> listPlayedGames;
// Shared by the claw control and the claw machine.
inline bool isPlayingClawMoveSound = false;

} // namespace game
