#pragma once
// A player for one of the prize games: it looks at the game's screen every frame and plans
// touches when the hands are free. One player serves every game of its kind in a run, so it
// may learn from one game to the next.

#include "Hands.hpp"
#include "Screen.hpp"

#include <memory>
#include <string_view>

namespace bot {

class GamePlayer {
public:
    virtual ~GamePlayer() = default;
    // A new game of this kind starts.
    virtual void begin() {}
    // Every frame of the game, popups open or not, before play().
    virtual void watch(const Screen& s) { (void)s; }
    // No popup is open and the hands have nothing left to do (a touch may still be held
    // down): plan more.
    virtual void play(const Screen& s, Hands& hands) = 0;
};

// The player for a game scene ("scene_claw"), or nullptr for a scene that is not a game the
// bot knows.
std::unique_ptr<GamePlayer> makePlayer(std::string_view scene);

// Players, one per game.
std::unique_ptr<GamePlayer> makeClawPlayer();
std::unique_ptr<GamePlayer> makeCoinRollPlayer();
std::unique_ptr<GamePlayer> makePinballPlayer();
std::unique_ptr<GamePlayer> makePlinkoPlayer();
std::unique_ptr<GamePlayer> makeWheelPlayer();

} // namespace bot
