#pragma once
// A player for one of the prize games: it looks at the game's screen every frame and plans
// touches when the hands are free.

#include "Hands.hpp"
#include "Screen.hpp"

#include <memory>
#include <string_view>

namespace bot {

class GamePlayer {
public:
    virtual ~GamePlayer() = default;
    // Every frame the game shows without a popup over it, before play().
    virtual void watch(const Screen& s) { (void)s; }
    // The hands have nothing left to do (a touch may still be held down): plan more.
    virtual void play(const Screen& s, Hands& hands) = 0;
};

// The player for a game scene ("scene_claw"), or nullptr for a scene that is not a game the
// bot knows.
std::unique_ptr<GamePlayer> makePlayer(std::string_view scene);

// Players, one per game.
std::unique_ptr<GamePlayer> makeClawPlayer();

} // namespace bot
