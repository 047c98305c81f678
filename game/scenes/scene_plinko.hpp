#pragma once
// Plinko: the player slides a coin along the top of a peg board and lets go; it falls through
// the pegs into one of six slots, each worth a fixed number of points. Points add up over as
// many coins as it takes; 10 or more win one egg. The home button leads back to the map.
//
// The coin goes ready -> dragging -> falling -> landed, and from there back to ready 400 ms
// later, or to won. It lands when it meets the ground, or when it has come to rest anywhere
// else: a falling coin whose centre stays within kStillDistance of one point for kStillFrames
// frames (a second) lands where it is. Before that, a coin balanced on a peg or on a divider's
// flat top is nudged off to one side every kNudgeFrames still frames, and falls on. Either way the landing is
// scored by which slot area the coin overlaps, and handled once.

#include "engine/DisplayObject.hpp"
#include "engine/Geometry.hpp"
#include "engine/Scene.hpp"
#include "engine/Tween.hpp"
#include "utility/animation.hpp"

#include <array>
#include <string>
#include <vector>

namespace game {

class scene_plinko : public engine::Scene {
public:
    static constexpr const char* kTag = "plinko";
    static constexpr int kPointsToWin = 10;
    static constexpr double kGravityY = 85; // m/s^2, downwards
    static constexpr double kPauseDelayMs = 1;
    static constexpr double kNextCoinDelayMs = 400;
    static constexpr double kPulseMs = 600;
    static constexpr double kPulseDepth = 0.2;
    static constexpr double kStillDistance = 1; // design units
    static constexpr int kStillFrames = 30;
    // A coin at rest while it falls is pushed sideways at this speed (metres a second) after
    // every kNudgeFrames still frames, which tips it off a peg or a divider's top.
    static constexpr int kNudgeFrames = 6;
    static constexpr double kNudgeSpeed = 1;

    enum class CoinState { Ready, Dragging, Falling, Landed, Won };

    scene_plinko() { tags = {kTag}; }

    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void hide() override;

    int score() const { return score_; }
    CoinState coinState() const { return state_; }
    engine::ObjectRef coin() const { return coin_; }
    engine::Vec2 coinHome() const { return home_; }
    engine::ObjectRef ground() const { return ground_; }
    engine::TextRef scoreText() const { return scoreText_; }
    engine::ObjectRef slotArea(size_t i) const { return slotAreas_.at(i); }
    engine::ObjectRef slotLabel(size_t i) const { return slotLabels_.at(i); }
    animation::AnimationRef lights() const { return lights_; }
    // The scale the coin pulses from, and whether its pulse is running.
    double coinRestScale() const { return restScale_; }
    bool isCoinPulsing() const;

    // What the last landing was: the slot it counted for (-1: none), the frames from the drop
    // to the landing, and whether the coin had come to rest away from the ground.
    struct Landing {
        int slot = -1;
        int points = 0;
        int fallFrames = 0;
        bool stopped = false;
    };
    const Landing& lastLanding() const { return lastLanding_; }
    int landings() const { return landings_; }
    // How many times a coin at rest has been pushed off where it balanced.
    int nudges() const { return nudges_; }

private:
    void buildBoard();
    void startPulse();
    void pulseTo(double scale, double next);
    void stopPulse();
    bool onCoinTouch(const engine::Event& e);
    void drop();
    void onFrame();
    void land(bool stopped);
    void scoreLanding();
    void setUpNextCoin();
    void drawScore();
    engine::RectRef invisibleRect(double x, double y, double w, double h, const std::string& name);

    int score_ = 0;
    CoinState state_ = CoinState::Ready;
    bool leaving_ = false;
    engine::ObjectRef coin_;
    engine::Vec2 home_{};
    double restScale_ = 1;
    engine::TweenId pulse_ = 0;
    engine::Handler coinTouch_, landing_;
    engine::RectRef ground_;
    std::vector<engine::ObjectRef> slotAreas_, slotLabels_;
    animation::AnimationRef lights_;
    engine::TextRef scoreText_;
    // The stopped-coin watch: where the coin was when it last moved, and for how many frames
    // it has stayed there.
    engine::Vec2 stillAt_{};
    int stillFrames_ = 0;
    int fallFrames_ = 0;
    Landing lastLanding_;
    int landings_ = 0;
    int nudges_ = 0;
};

} // namespace game
