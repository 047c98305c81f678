#pragma once
// The pinball game: three balls shot up the launch lane, two flippers worked by two buttons,
// bumpers, posts and pads that score when the ball touches them, two holes and the bottom of
// the table that take the ball. After the third ball a score of 150 or more wins one egg;
// anything less opens the lose popup.

#include "engine/DisplayObject.hpp"
#include "engine/Scene.hpp"
#include "gameplay/winMenu.hpp"
#include "utility/assetManager.hpp"

#include <string>
#include <vector>

namespace game {

class scene_pinball : public engine::Scene {
public:
    static constexpr const char* kTag = "pinball";
    static constexpr int kBallsPerGame = 3;
    static constexpr int kScoreToWin = 150;
    static constexpr double kGravity = 35; // m/s^2, straight down
    static constexpr int kLaunchImpulseMin = 19, kLaunchImpulseMax = 25;
    static constexpr double kFlipperStep = 10;  // degrees a frame
    static constexpr double kFlipperSwing = 50; // degrees
    static constexpr double kSwitchOffDelayMs = 10;
    static constexpr double kGlideMs = 400, kShrinkMs = 400;
    static constexpr double kShrinkScale = 0.3;
    static constexpr double kPulseScale = 1.2, kPulseUpMs = 100, kPulseDownMs = 200;
    // A ball in play that stays within kStallDistance of one spot for kStallMs, while no
    // finger holds a flipper up under it, is lost as if it had fallen off the table.
    static constexpr double kStallDistance = 6, kStallMs = 4000;
    // A ball this far outside the screen, to the sides or above, has left the table through
    // a gap; below the floor, it has missed it. Either way it is lost.
    static constexpr double kOffTableMargin = 120;
    // How much of a lost ball's picture in the top bar still shows.
    static constexpr double kSpentBallAlpha = 0.25;

    scene_pinball() { tags = {kTag}; }

    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void hide() override;

    enum class BallState { Waiting, InPlay, Draining, GameOver };

    int score() const { return score_; }
    int ballsLeft() const { return ballsLeft_; }
    bool ballReady() const { return ballReady_; }
    BallState ballState() const { return ballState_; }
    engine::ImageRef ball() const { return ball_; }
    engine::ObjectRef movingFlipper() const { return movingFlipper_; }
    const std::vector<EggKind>& wonEggs() const { return wonEggs_; }
    engine::ObjectRef asset(const std::string& name) const { return assets_.get(name); }
    engine::ObjectRef ground() const { return ground_; }
    // The top bar's pictures of the game's balls, the first on the left.
    const std::vector<engine::ImageRef>& ballsLeftIcons() const { return ballIcons_; }
    // Milliseconds the current ball has been in play (0 while it waits), not counting time
    // under the pause popup.
    double ballTimeInPlay() const;

private:
    void buildBodies();
    void placeBall();
    void launch();
    bool onFlipperButton(const engine::ObjectRef& button, const engine::Event& e);
    void stepFlippers();
    void watchBall();
    void onCollision(const engine::Event& e);
    void pulse(const engine::ObjectRef& bumper);
    void loseBall(const engine::ObjectRef& target);
    void endGame();
    void drawScore();
    void buildBallsLeft();
    void drawBallsLeft();
    bool fingerOnFlipperButton() const;
    void insertUnderButtons(const engine::ObjectRef& o);

    assetManager::AssetTable assets_;
    int score_ = 0;
    int ballsLeft_ = kBallsPerGame;
    std::vector<EggKind> wonEggs_;
    bool ballReady_ = false;
    BallState ballState_ = BallState::Waiting;
    engine::ObjectRef movingFlipper_;
    engine::ImageRef ball_;
    engine::RectRef ground_;
    engine::GroupRef scoreDigits_;
    // One picture per ball of the game, lit while the ball is still to be played or in play.
    std::vector<engine::ImageRef> ballIcons_;
    // Buttons a finger is on now (a cancelled touch lets go without lowering its flipper).
    bool fingerOn_[2] = {false, false};
    // Milliseconds the table has been played (frames of the per-frame step), and when the ball
    // in play was launched on that count.
    double playedMs_ = 0;
    double launchedAt_ = 0;
    // Where the ball last moved from, and when: the stall watch.
    double stillX_ = 0, stillY_ = 0, stillSince_ = 0;
};

} // namespace game
