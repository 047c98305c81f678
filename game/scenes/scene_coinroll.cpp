#include "scenes/scene_coinroll.hpp"

#include "config/coinrollGeometry.hpp"
#include "engine/Console.hpp"
#include "engine/Physics.hpp"
#include "main/app.hpp"
#include "scenes/gameButtons.hpp"
#include "scenes/gameEnding.hpp"
#include "scenes/sceneEffects.hpp"
#include "utility/collision.hpp"
#include "utility/eventManager.hpp"

#include <cmath>
#include <numbers>

namespace game {

namespace {

namespace geo = coinrollGeometry;

constexpr const char* kFrameEvent = "enterFrame";

// Every body of the field only reports overlaps: a sensor, moved by nothing but code.
engine::BodyDef sensor(engine::ShapeKind shape) {
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.shape = shape;
    def.isSensor = true;
    def.gravityScale = 0;
    return def;
}

bool insideField(const engine::Bounds& b) {
    return b.xMin >= 0 && b.yMin >= 0 && b.xMax <= geo::kField.width && b.yMax <= geo::kField.height;
}

} // namespace

void scene_coinroll::create(const engine::Fields&) {
    dispatch("showBannerAd", {{"isBottom", true}});
    score_ = 0;
    wonEggs_.clear();
    assets_ = assetManager::getAssets("game/coinroll", view);
    if (!gameButtons::layoutUsable(assets_, "game/coinroll", kTag)) return;
    chute_ = assets_.get("chute");
    blocker_ = assets_.get("blocker");
    rt().physics().start(0, 0);
    drawScore();
    coinsLeft_ = kCoinsPerGame;
    drawCoinsLeft();
    if (blocker_) startPatrol(blocker_->x);
    if (chute_) {
        chute_->setAnchor(geo::kChuteAnchor.x, geo::kChuteAnchor.y);
        chute_->y += geo::kChuteDrop;
    }
    for (int i = 1; i <= 15; ++i) {
        engine::BodyDef hole = sensor(engine::ShapeKind::Circle);
        hole.radius = geo::kHoleRadius;
        if (auto o = assets_.get("hole" + std::to_string(i))) rt().physics().addBody(o, hole);
    }
    for (int i = 1; i <= 9; ++i)
        if (auto o = assets_.get("wall" + std::to_string(i)))
            rt().physics().addBody(o, sensor(engine::ShapeKind::Rect));
    setupCoin();
}

void scene_coinroll::show(const engine::Fields&) {
    if (assets_.empty()) return; // no layout: on the way back to the map
    gameButtons::listenForPause(view, kTag, [this] {
        return std::optional<popupParts::Standing>(popupParts::Standing{score_, kScoreToWin});
    });
    gameButtons::listenForMap(kTag);
    eventManager::addListener("roll_hit", engine::makeListener([this](const engine::Event&) { onRoll(); }),
                              kTag);
}

void scene_coinroll::hide() {
    rt().physics().stop();
    rt().tweens().cancelTag(kTag);
    rt().tweens().cancelTag(kSwingTag);
    rt().timers().cancelTag(kTag);
    eventManager::removeAllEvents(kTag);
}

// To the far end and back to where the patrol began, for as long as the scene lives.
void scene_coinroll::startPatrol(double homeX) {
    rt().tweens().to(blocker_, {.x = geo::kBlockerPatrolX},
                     {.time = kPatrolMs, .tag = kTag, .onComplete = [this, homeX] {
                          rt().tweens().to(blocker_, {.x = homeX},
                                           {.time = kPatrolMs, .tag = kTag, .onComplete = [this, homeX] {
                                                startPatrol(homeX);
                                            }});
                      }});
}

// Coin and chute turn together; a property-less tween of the same length carries the next
// leg, so that freezing the tag stops the cycle where it stands.
void scene_coinroll::swingTo(double angle, double ms, std::function<void()> then) {
    auto& tw = rt().tweens();
    if (coin_) tw.to(coin_, {.rotation = angle}, {.time = ms, .tag = kSwingTag});
    if (chute_) tw.to(chute_, {.rotation = angle}, {.time = ms, .tag = kSwingTag});
    tw.delay({.time = ms, .tag = kSwingTag, .onComplete = std::move(then)});
}

// Out to the left, across to the right, back to the middle, and again, coin and chute at the
// same angle throughout.
void scene_coinroll::startSwing() {
    swingTo(-kSwingAngle, kSwingOutMs, [this] {
        swingTo(kSwingAngle, kSwingAcrossMs, [this] {
            swingTo(0, kSwingOutMs, [this] {
                rt().tweens().cancelTag(kSwingTag);
                if (coin_) coin_->rotation = 0;
                if (chute_) chute_->rotation = 0;
                startSwing();
            });
        });
    });
}

void scene_coinroll::setupCoin() {
    if (coinsLeft_ == 0) {
        endGame();
        return;
    }
    if (coin_) coin_->removeSelf();
    const assetManager::AssetTable loaded = assetManager::getAssets("game/coin_anim", view);
    coinAnim_ = loaded.animation("coin");
    if (coinAnim_) {
        coin_ = coinAnim_->group;
        animation::play(coinAnim_, kTag); // its spin stands still with the game
    } else {
        // Without its animation the game still plays, with the missing picture's placeholder.
        engine::console::print("COIN ROLL: no \"coin\" animation in game/coin_anim, using a placeholder");
        coin_ = rt().display().newGroup(view);
        rt().display().newImageRect(coin_, "assets/images/coinroll/coin1.png", geo::kCoinFrameSize.width,
                                    geo::kCoinFrameSize.height);
    }
    // Drawn with the field, below any popup that is open.
    sceneEffects::addBelowPopups(view, coin_);
    coin_->setPosition(geo::kCoinStart.x, geo::kCoinStart.y);
    // Chute and coin set off together from the middle, so the chute always shows the way the
    // coin will roll (the last roll left the chute frozen where it was pressed).
    coin_->rotation = 0;
    if (chute_) chute_->rotation = 0;
    startSwing();
    coinInFlight_ = false;
    state_ = CoinState::Aiming;
    engine::BodyDef body = sensor(engine::ShapeKind::Polygon);
    body.points = {{-kCoinHalfWidth, -kCoinHalfHeight},
                   {kCoinHalfWidth, -kCoinHalfHeight},
                   {kCoinHalfWidth, kCoinHalfHeight},
                   {-kCoinHalfWidth, kCoinHalfHeight}};
    rt().physics().addBody(coin_, body);
}

void scene_coinroll::onRoll() {
    dispatch("button_sound");
    if (coinInFlight_) return;
    coinInFlight_ = true;
    --coinsLeft_;
    drawCoinsLeft();
    rt().tweens().pauseTag(kSwingTag); // frozen for good: the next cycle discards these tweens
    rollCoin();
}

// The coin rolls the way it points: rotation 0 is straight up, and the angle is measured
// clockwise on screen, so the direction is that of (rotation + 270) degrees.
void scene_coinroll::rollCoin() {
    const double a = (coin_->rotation + 270) * std::numbers::pi / 180;
    direction_ = {std::cos(a), std::sin(a)};
    dispatch("pinball_shoot_sound");
    state_ = CoinState::Gliding;
    pressFrame_ = rt().frameCount();
    rt().tweens().to(coin_,
                     {.x = coin_->x + kGlideDistance * direction_.x,
                      .y = coin_->y + kGlideDistance * direction_.y,
                      .xScale = kGlideScale,
                      .yScale = kGlideScale},
                     {.time = kGlideMs, .tag = kTag, .onComplete = [this] { startRolling(); }});
}

// Contacts that began during the glide were never heard: only from here on do holes and walls
// count.
void scene_coinroll::startRolling() {
    state_ = CoinState::Rolling;
    eventManager::addListener(kFrameEvent, engine::makeListener([this](const engine::Event&) { rollStep(); }),
                              kTag);
    eventManager::addListener(engine::Physics::kCollisionEvent,
                              engine::makeListener([this](const engine::Event& e) { onCollision(e); }), kTag);
}

void scene_coinroll::rollStep() {
    coin_->x += kRollStep * direction_.x;
    coin_->y += kRollStep * direction_.y;
    if (blocker_ && collision::isColliding(coin_, blocker_)) {
        loseCoin("blocker");
    } else if (!insideField(coin_->contentBounds())) {
        // No layout may let a roll run for ever: a coin that leaves the screen is lost.
        loseCoin("off field");
    }
}

void scene_coinroll::onCollision(const engine::Event& e) {
    if (e.string("phase") != "began") return;
    const engine::ObjectRef a = e.object("object1"), b = e.object("object2");
    const engine::ObjectRef other = a == coin_ ? b : b == coin_ ? a : nullptr;
    if (!other) return; // two of the field's own sensors
    endRoll(other->name);
    if (other->props.count("score")) {
        sinkCoin(other);
    } else {
        loseCoin(other->name);
    }
}

// Takes the roll's step and collision handling away (every listener of the two events that the
// registry holds), so nothing else this coin meets counts, not even in the same physics step.
void scene_coinroll::endRoll(const std::string& by) {
    if (state_ == CoinState::Rolling) {
        lastRoll_ = {by, static_cast<int>(rt().frameCount() - pressFrame_)};
        ++rollsEnded_;
        state_ = CoinState::Lost; // until the sinking says otherwise
    }
    eventManager::removeEvent(kFrameEvent);
    eventManager::removeEvent(engine::Physics::kCollisionEvent);
}

void scene_coinroll::sinkCoin(const engine::ObjectRef& hole) {
    state_ = CoinState::Sinking;
    const int value = static_cast<int>(hole->props["score"].asNumber());
    const engine::GroupRef coin = coin_;
    rt().tweens().to(coin, {.x = hole->x, .y = hole->y},
                     {.time = kSinkMoveMs, .tag = kTag, .onComplete = [this, coin, value] {
                          rt().tweens().to(coin, {.xScale = kSinkScale, .yScale = kSinkScale, .alpha = 0},
                                           {.time = kSinkShrinkMs, .tag = kTag, .onComplete = [this, value] {
                                                dispatch("coin_sound");
                                                score_ += value;
                                                drawScore();
                                                setupCoin();
                                            }});
                      }});
}

void scene_coinroll::loseCoin(const std::string& by) {
    dispatch("incorrect_sound");
    endRoll(by);
    state_ = CoinState::Lost;
    rt().tweens().to(coin_, {.alpha = 0},
                     {.time = kFadeMs, .tag = kTag, .onComplete = [this] { setupCoin(); }});
}

// The coin stays "in flight", so the roll button only clicks from now on.
void scene_coinroll::endGame() {
    state_ = CoinState::GameOver;
    gameEnding::showResult(view, kTag, score_ >= kScoreToWin, wonEggs_, {score_, kScoreToWin});
}

// Counters are replaced by a new text on every change.
void scene_coinroll::drawScore() {
    sceneEffects::replaceCounter(scoreText_, view, std::to_string(score_), geo::kScorePos.x, geo::kScorePos.y,
                                 "score");
}

void scene_coinroll::drawCoinsLeft() {
    sceneEffects::replaceCounter(coinsLeftText_, view, std::to_string(coinsLeft_), geo::kCoinsLeftPos.x,
                                 geo::kCoinsLeftPos.y, "coins_left");
}

} // namespace game
