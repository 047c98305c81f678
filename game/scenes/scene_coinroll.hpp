#pragma once
// Coin roll: ten coins rolled from a swinging chute up a field of fifteen scoring holes, nine
// walls and a patrolling blocker. 50 points or more after the tenth coin win one egg; less
// opens the lose popup.
//
// A coin's life: aiming (the chute and the coin swing), gliding (400 units in 500 ms while it
// shrinks, blind to what it passes over), rolling (13 units a frame; the first physics contact
// with a hole or a wall ends the roll, and the blocker is tested by bounding boxes every frame),
// then sinking into a hole or fading away, and the next coin. The field's bodies are all
// sensors in a world without gravity: physics only reports overlaps, nothing moves under it.

#include "engine/DisplayObject.hpp"
#include "engine/EventBus.hpp"
#include "engine/Geometry.hpp"
#include "engine/Scene.hpp"
#include "utility/animation.hpp"
#include "utility/assetManager.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class scene_coinroll : public engine::Scene {
public:
    static constexpr const char* kTag = "coinroll";
    // Only the swing's tweens carry this tag, so that it can be frozen alone.
    static constexpr const char* kSwingTag = "chute";

    static constexpr int kCoinsPerGame = 10;
    static constexpr int kScoreToWin = 50;

    static constexpr double kSwingAngle = 30;      // degrees either side
    static constexpr double kSwingOutMs = 1000;    // 0 to -30, and +30 back to 0
    static constexpr double kSwingAcrossMs = 2000; // -30 to +30
    static constexpr double kPatrolMs = 2500;      // each way
    static constexpr double kGlideDistance = 400;
    static constexpr double kGlideMs = 500;
    static constexpr double kGlideScale = 0.6;
    static constexpr double kRollStep = 13; // units a frame after the glide
    static constexpr double kSinkMoveMs = 200;
    static constexpr double kSinkShrinkMs = 400;
    static constexpr double kSinkScale = 0.2;
    static constexpr double kFadeMs = 400;
    static constexpr double kCoinHalfWidth = 12, kCoinHalfHeight = 35; // the coin's body, unscaled

    enum class CoinState { Aiming, Gliding, Rolling, Sinking, Lost, GameOver };

    // How the last roll ended: the name of the hole or wall it met, "blocker", or "off field"
    // when it left the design space; and the frames from the press to that moment.
    struct RollEnd {
        std::string by;
        int frames = 0;
    };

    // Nothing of the game runs once it is being left: neither its own tweens nor the swing.
    scene_coinroll() { tags = {kTag, kSwingTag}; }

    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void hide() override;

    int score() const { return score_; }
    int coinsLeft() const { return coinsLeft_; }
    bool coinInFlight() const { return coinInFlight_; }
    CoinState state() const { return state_; }
    engine::Vec2 rollDirection() const { return direction_; }
    const std::vector<std::string>& wonEggs() const { return wonEggs_; }
    const RollEnd& lastRoll() const { return lastRoll_; }
    int rollsEnded() const { return rollsEnded_; }

    // The coin in the chute or in flight (the animation's group).
    engine::GroupRef coin() const { return coin_; }
    engine::ObjectRef asset(const std::string& name) const { return assets_.get(name); }
    engine::ObjectRef scoreText() const { return scoreText_; }
    engine::ObjectRef coinsLeftText() const { return coinsLeftText_; }

private:
    void startPatrol(double homeX);
    void startSwing();
    void swingTo(double angle, double ms, std::function<void()> then);
    void setupCoin();
    void onRoll();
    void rollCoin();
    void startRolling();
    void rollStep();
    void onCollision(const engine::Event& e);
    void endRoll(const std::string& by);
    void sinkCoin(const engine::ObjectRef& hole);
    void loseCoin(const std::string& by);
    void endGame();
    void drawScore();
    void drawCoinsLeft();

    assetManager::AssetTable assets_;
    engine::ObjectRef chute_, blocker_;
    animation::AnimationRef coinAnim_;
    engine::GroupRef coin_;
    engine::TextRef scoreText_, coinsLeftText_;

    int score_ = 0;
    int coinsLeft_ = kCoinsPerGame;
    std::vector<std::string> wonEggs_;
    bool coinInFlight_ = false;
    CoinState state_ = CoinState::Aiming;
    engine::Vec2 direction_{0, -1};

    std::uint64_t pressFrame_ = 0;
    RollEnd lastRoll_;
    int rollsEnded_ = 0;
};

} // namespace game
