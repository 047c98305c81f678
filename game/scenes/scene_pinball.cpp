#include "scenes/scene_pinball.hpp"

#include "config/pinballGeometry.hpp"
#include "engine/Console.hpp"
#include "engine/Physics.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "scenes/gameButtons.hpp"
#include "scenes/gameEnding.hpp"
#include "utility/eventManager.hpp"

#include <cmath>

namespace game {

namespace {

namespace pg = pinballGeometry;

const char* const kBallFile = "assets/images/pinball/pinball_ball.png";
const char* const kCircularBumpers[] = {"bumper1", "bumper6", "bumper7", "bumper8", "bumper9"};
const char* const kPosts[] = {"bumper2", "bumper3"};
const char* const kBoxBumpers[] = {"left_bumper_box1",  "left_bumper_box2",  "left_bumper_box3",
                                   "right_bumper_box1", "right_bumper_box2", "right_bumper_box3"};
constexpr int kWallCount = 15;

bool isCircularBumper(const std::string& name) {
    for (const char* b : kCircularBumpers)
        if (name == b) return true;
    return false;
}

template <size_t N> std::vector<engine::Vec2> points(const std::array<pg::Point, N>& outline) {
    std::vector<engine::Vec2> v;
    for (const auto& p : outline)
        v.push_back({p.x, p.y});
    return v;
}

engine::BodyDef staticBody(engine::ShapeKind shape) {
    engine::BodyDef def;
    def.type = engine::BodyType::Static;
    def.shape = shape;
    return def;
}

} // namespace

// ---- building the table ----------------------------------------------------------------------

void scene_pinball::create(const engine::Fields&) {
    dispatch("hideAd");
    score_ = 0;
    wonEggs_.clear();
    ballsLeft_ = kBallsPerGame;
    movingFlipper_ = nullptr;
    ball_ = nullptr;
    fingerOn_[0] = fingerOn_[1] = false;

    assets_ = assetManager::getAssets("game/pinball", view);
    if (!gameButtons::layoutUsable(assets_, "game/pinball", kTag)) return;
    rt().physics().start(0, kGravity);
    buildBodies();

    for (const char* name : {"flipper_left", "flipper_right"}) {
        const engine::ObjectRef f = asset(name);
        if (!f) continue;
        const double r = f->rotation;
        const bool left = std::string(name) == "flipper_left";
        f->props["strPhase"] = "release";
        f->props["minRot"] = left ? r - kFlipperSwing : r;
        f->props["maxRot"] = left ? r : r + kFlipperSwing;
    }

    drawScore();
    buildBallsLeft();

    // The buttons keep none of the factory's handling: no button events of their own, only
    // the scene's flipper control.
    for (const char* name : {"bumper_left_btn", "bumper_right_btn"}) {
        const engine::ObjectRef b = asset(name);
        if (!b) continue;
        b->removeAllEventListeners();
        const std::weak_ptr<engine::DisplayObject> weak = b;
        b->addEventListener("touch", engine::makeHandler([this, weak](const engine::Event& e) {
                                const engine::ObjectRef self = weak.lock();
                                return self && onFlipperButton(self, e);
                            }));
    }

    ground_ = rt().display().newRect(view, pg::kGroundCentre.x, pg::kGroundCentre.y, pg::kGroundSize.width,
                                     pg::kGroundSize.height);
    ground_->name = "ground";
    ground_->alpha = 0;
    rt().physics().addBody(ground_, staticBody(engine::ShapeKind::Rect));

    placeBall();
}

void scene_pinball::buildBodies() {
    engine::Physics& physics = rt().physics();
    const auto each = [&](const char* name, const engine::BodyDef& def, bool unscale) {
        const engine::ObjectRef o = asset(name);
        if (!o) {
            engine::console::print(std::string("PINBALL: the layout has no \"") + name + "\"");
            return;
        }
        if (unscale) o->setScale(1, 1);
        physics.addBody(o, def);
    };

    engine::BodyDef hole;
    hole.type = engine::BodyType::Dynamic;
    hole.shape = engine::ShapeKind::Circle;
    hole.radius = pg::kHoleRadius;
    hole.isSensor = true;
    hole.gravityScale = 0;
    each("hole1", hole, false);
    each("hole2", hole, false);

    for (const char* name : kCircularBumpers) {
        engine::BodyDef def = staticBody(engine::ShapeKind::Circle);
        const engine::ObjectRef o = asset(name);
        def.radius = o ? pg::kBumperRadiusShare * o->width() * std::fabs(o->xScale) : 1;
        def.bounce = 0.3;
        each(name, def, false);
    }

    engine::BodyDef wall = staticBody(engine::ShapeKind::Rect);
    wall.bounce = 0.3;
    for (int i = 1; i <= kWallCount; ++i)
        each(("wall" + std::to_string(i)).c_str(), wall, true);

    engine::BodyDef post = staticBody(engine::ShapeKind::Polygon);
    post.points = points(pg::kPostOutline);
    for (const char* name : kPosts)
        each(name, post, false);

    engine::BodyDef box = staticBody(engine::ShapeKind::Rect);
    box.bounce = 0.5;
    for (const char* name : kBoxBumpers)
        each(name, box, true);

    engine::BodyDef flipper = staticBody(engine::ShapeKind::Polygon);
    flipper.bounce = 2;
    flipper.points = points(pg::kFlipperLeftOutline);
    each("flipper_left", flipper, false);
    flipper.points = points(pg::kFlipperRightOutline);
    each("flipper_right", flipper, false);
}

// ---- listeners --------------------------------------------------------------------------------

void scene_pinball::show(const engine::Fields&) {
    if (assets_.empty()) return; // no layout: on the way back to the map
    gameButtons::listenForPause(view, kTag, [this] {
        return std::optional<popupParts::Standing>(popupParts::Standing{score_, kScoreToWin});
    });
    eventManager::addListener(engine::Physics::kCollisionEvent,
                              engine::makeListener([this](const engine::Event& e) { onCollision(e); }), kTag);
    eventManager::addListener("enterFrame", engine::makeListener([this](const engine::Event&) {
                                  stepFlippers();
                                  watchBall();
                              }),
                              kTag);
}

void scene_pinball::hide() {
    rt().physics().stop();
    rt().tweens().cancelTag(kTag);
    eventManager::removeAllEvents(kTag);
}

// The ball and the score go in under the buttons, so that the popups, which are built on
// top of the view, always cover them, also when they are replaced while a popup is open.
void scene_pinball::insertUnderButtons(const engine::ObjectRef& o) {
    const engine::ObjectRef button = asset("bumper_left_btn");
    const int at = button ? view->indexOf(*button) : -1;
    if (at >= 0)
        view->insertAt(static_cast<size_t>(at), o);
    else
        view->insert(o);
}

// ---- the ball ---------------------------------------------------------------------------------

void scene_pinball::placeBall() {
    for (const char* hidden : {"double_label", "spring2"})
        if (auto o = asset(hidden)) o->isVisible = false;
    if (auto o = asset("spring1")) o->isVisible = true;

    if (ball_) ball_->removeSelf();
    ball_ = rt().display().newImageRect(nullptr, kBallFile, pg::kBallPicture.width, pg::kBallPicture.height);
    insertUnderButtons(ball_);
    ball_->name = "ball";
    ball_->setPosition(pg::kBallStart.x, pg::kBallStart.y);
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.shape = engine::ShapeKind::Circle;
    def.radius = pg::kBallRadius;
    def.density = pg::kBallDensity;
    def.friction = pg::kBallFriction;
    def.bounce = 0;
    def.gravityScale = 0; // it rests in the lane until it is shot
    rt().physics().addBody(ball_, def);
    ballReady_ = true;
    ballState_ = BallState::Waiting;
}

void scene_pinball::launch() {
    dispatch("pinball_shoot_sound");
    engine::Physics& physics = rt().physics();
    physics.setGravityScale(*ball_, 1);
    const double impulse = static_cast<double>(rt().random().integer(kLaunchImpulseMin, kLaunchImpulseMax));
    // Straight up, at the ball's lowest point.
    physics.applyLinearImpulse(*ball_, 0, -impulse, ball_->x, ball_->y + ball_->height() * ball_->yScale / 2);
    if (auto o = asset("spring2")) o->isVisible = true;
    if (auto o = asset("spring1")) o->isVisible = false;
    ballState_ = BallState::InPlay;
    launchedAt_ = playedMs_;
    stillX_ = ball_->x;
    stillY_ = ball_->y;
    stillSince_ = launchedAt_;
}

double scene_pinball::ballTimeInPlay() const {
    return ballState_ == BallState::InPlay ? playedMs_ - launchedAt_ : 0;
}

// ---- flippers ---------------------------------------------------------------------------------

bool scene_pinball::onFlipperButton(const engine::ObjectRef& button, const engine::Event& e) {
    const bool left = button->name == "bumper_left_btn";
    const std::string& phase = e.string("phase");
    if (phase == "began") fingerOn_[left ? 0 : 1] = true;
    if (phase == "ended" || phase == "cancelled") fingerOn_[left ? 0 : 1] = false;

    const engine::ObjectRef flipper = asset(left ? "flipper_left" : "flipper_right");
    if (ballReady_) {
        ballReady_ = false;
        launch();
        if (phase == "began") {
            // The rest of the launching touch comes to this button wherever it goes, so that
            // its end is heard (and the stall watch knows the finger has gone).
            rt().input().setFocus(button);
        } else if (phase == "ended" && flipper) {
            // A finger held on a flipper through a drain lets go as it launches the next
            // ball: that flipper comes down as from any release.
            rt().input().setFocus(nullptr);
            movingFlipper_ = flipper;
            flipper->props["strPhase"] = "release";
        }
        return true;
    }
    if (!flipper) return true;
    if (phase == "began") {
        rt().input().setFocus(button);
        movingFlipper_ = flipper;
        flipper->props["strPhase"] = "held";
    } else if (phase == "ended") {
        rt().input().setFocus(nullptr);
        movingFlipper_ = flipper;
        flipper->props["strPhase"] = "release";
    }
    return true;
}

// One step of the moving flipper: up while its button is held, back down once released,
// stopping at its limit.
void scene_pinball::stepFlippers() {
    const engine::ObjectRef f = movingFlipper_;
    if (!f) return;
    const bool left = f->name == "flipper_left";
    const bool rising = f->props["strPhase"].asString() == "held";
    const double minRot = f->props["minRot"].asNumber(), maxRot = f->props["maxRot"].asNumber();
    // The left flipper rises turning counter-clockwise, the right one clockwise.
    const double dir = (left == rising) ? -1 : 1;
    f->rotation += dir * kFlipperStep;
    if (dir < 0 && f->rotation <= minRot) {
        f->rotation = minRot;
        movingFlipper_ = nullptr;
    } else if (dir > 0 && f->rotation >= maxRot) {
        f->rotation = maxRot;
        movingFlipper_ = nullptr;
    }
}

bool scene_pinball::fingerOnFlipperButton() const {
    return fingerOn_[0] || fingerOn_[1];
}

// No ball stays on the table for ever: one that has stopped moving (and is not being held up
// by a flipper) or has left the table is lost like any other.
void scene_pinball::watchBall() {
    if (ballState_ != BallState::InPlay || !ball_) return;
    // Played time: the frames this step ran, so that time under the pause popup never counts.
    playedMs_ += rt().frameMs();
    const double now = playedMs_;
    const double w = rt().contentWidth();
    const bool offTable = ball_->x < -kOffTableMargin || ball_->x > w + kOffTableMargin ||
                          ball_->y < -kOffTableMargin || ball_->y > pg::kGroundCentre.y + kOffTableMargin;
    if (offTable) {
        engine::console::print("PINBALL: the ball left the table");
        loseBall(ground_);
        return;
    }
    if (std::hypot(ball_->x - stillX_, ball_->y - stillY_) > kStallDistance || fingerOnFlipperButton()) {
        stillX_ = ball_->x;
        stillY_ = ball_->y;
        stillSince_ = now;
        return;
    }
    if (now - stillSince_ >= kStallMs) {
        engine::console::print("PINBALL: the ball stopped moving");
        loseBall(ground_);
    }
}

// ---- collisions ------------------------------------------------------------------------------

void scene_pinball::onCollision(const engine::Event& e) {
    if (e.string("phase") != "began" || !ball_) return;
    const engine::ObjectRef a = e.object("object1"), b = e.object("object2");
    engine::ObjectRef other;
    if (a == ball_)
        other = b;
    else if (b == ball_)
        other = a;
    if (!other) return;
    // A ball already on its way out touches nothing more: it is lost once.
    if (ballState_ != BallState::InPlay) return;

    const engine::Value& value = other->props.count("score") ? other->props.at("score") : engine::Value{};
    if (value.isNumber()) {
        score_ += static_cast<int>(value.asNumber());
        drawScore();
        dispatch("bumper_sound");
        if (isCircularBumper(other->name)) pulse(other);
    } else if (other->name == "hole1" || other->name == "hole2") {
        loseBall(other);
    } else if (other == ground_) {
        loseBall(other);
    } else if (other->name == "flipper_left" || other->name == "flipper_right") {
        dispatch("flipper_hit_sound");
    }
}

void scene_pinball::pulse(const engine::ObjectRef& bumper) {
    engine::TweenManager& tweens = rt().tweens();
    if (auto h = bumper->props.find("handle"); h != bumper->props.end() && h->second.isNumber())
        tweens.cancel(static_cast<engine::TweenId>(h->second.asNumber()));
    const std::weak_ptr<engine::DisplayObject> weak = bumper;
    const engine::TweenId up = tweens.to(bumper, {.xScale = kPulseScale, .yScale = kPulseScale},
                                         {.time = kPulseUpMs, .tag = kTag, .onComplete = [weak] {
                                              const engine::ObjectRef b = weak.lock();
                                              if (!b) return;
                                              const engine::TweenId down =
                                                  rt().tweens().to(b, {.xScale = 1, .yScale = 1},
                                                                   {.time = kPulseDownMs, .tag = kTag});
                                              b->props["handle"] = static_cast<double>(down);
                                          }});
    bumper->props["handle"] = static_cast<double>(up);
}

// The ball is lost into a hole or the ground: its body is switched off just after the
// contact (never inside the report of it), it glides into the target, shrinks and fades, and
// then the next ball is placed or the game ends.
void scene_pinball::loseBall(const engine::ObjectRef& target) {
    if (ballState_ != BallState::InPlay || !ball_ || !target) return;
    ballState_ = BallState::Draining;
    dispatch("incorrect_sound"); // the ball is gone: heard at once, not only seen
    const engine::ImageRef ball = ball_;
    const double tx = target->x, ty = target->y;
    engine::TweenManager& tweens = rt().tweens();
    tweens.delay({.time = kSwitchOffDelayMs, .tag = kTag, .onComplete = [this, ball, tx, ty] {
                      if (ball->isRemoved()) return;
                      rt().physics().setBodyActive(*ball, false);
                      rt().physics().setGravityScale(*ball, 0);
                      rt().tweens().to(ball, {.x = tx, .y = ty},
                                       {.time = kGlideMs, .tag = kTag, .onComplete = [this, ball] {
                                            rt().tweens().to(
                                                ball,
                                                {.xScale = kShrinkScale, .yScale = kShrinkScale, .alpha = 0},
                                                {.time = kShrinkMs, .tag = kTag, .onComplete = [this] {
                                                     --ballsLeft_;
                                                     drawBallsLeft();
                                                     if (ballsLeft_ > 0)
                                                         placeBall();
                                                     else
                                                         endGame();
                                                 }});
                                        }});
                  }});
}

void scene_pinball::endGame() {
    ballState_ = BallState::GameOver;
    gameEnding::showResult(view, kTag, score_ >= kScoreToWin, wonEggs_, {score_, kScoreToWin});
}

// The balls of the game stand in the top bar, one picture each; a lost ball goes dark.
void scene_pinball::buildBallsLeft() {
    ballIcons_.clear();
    for (int i = 0; i < kBallsPerGame; ++i) {
        const engine::ImageRef icon =
            rt().display().newImageRect(nullptr, kBallFile, pg::kBallsLeftSize, pg::kBallsLeftSize);
        insertUnderButtons(icon);
        icon->name = "ball_left";
        icon->setPosition(pg::kBallsLeftFirst.x + pg::kBallsLeftStep * i, pg::kBallsLeftFirst.y);
        ballIcons_.push_back(icon);
    }
    drawBallsLeft();
}

void scene_pinball::drawBallsLeft() {
    for (size_t i = 0; i < ballIcons_.size(); ++i)
        ballIcons_[i]->alpha = static_cast<int>(i) < ballsLeft_ ? 1 : kSpentBallAlpha;
}

// Every digit is its own red text, anchored on its right edge, the last one at the right.
constexpr double kDigitFill = 0.88; // of the digit step, the rest is the gap between digits
void scene_pinball::drawScore() {
    if (scoreDigits_) scoreDigits_->removeSelf();
    scoreDigits_ = rt().display().newGroup();
    insertUnderButtons(scoreDigits_);
    scoreDigits_->name = "score";
    const std::string digits = std::to_string(score_);
    for (size_t k = 0; k < digits.size(); ++k) {
        const std::string ch(1, digits[digits.size() - 1 - k]);
        const engine::TextRef t = rt().display().newText(
            scoreDigits_, ch, pg::kScoreRight.x - pg::kScoreDigitStep * static_cast<double>(k),
            pg::kScoreRight.y, DIGITAL_FONT, pg::kScoreFontSize);
        t->setAnchor(1, 0.5);
        t->setFillColor(1, 0, 0);
        // The counter font's digits are wider than the step they are set at: each is narrowed
        // to fit its place, so that neighbours never overlap.
        const double fit = kDigitFill * pg::kScoreDigitStep;
        if (t->width() > fit) t->xScale = fit / t->width();
    }
}

} // namespace game
