#include "scenes/scene_plinko.hpp"

#include "config/plinkoGeometry.hpp"
#include "engine/Console.hpp"
#include "gameplay/winMenu.hpp"
#include "main/app.hpp"
#include "main/main.hpp"
#include "scenes/gameButtons.hpp"
#include "scenes/sceneEffects.hpp"
#include "utility/assetManager.hpp"
#include "utility/collision.hpp"
#include "utility/eventManager.hpp"
#include "utility/factory.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

namespace geo = plinkoGeometry;

engine::BodyDef staticBody(engine::ShapeKind shape, double density, double friction, double bounce,
                           double radius = 0) {
    engine::BodyDef def;
    def.type = engine::BodyType::Static;
    def.shape = shape;
    def.radius = radius;
    def.density = density;
    def.friction = friction;
    def.bounce = bounce;
    return def;
}

const engine::BodyDef kGroundBody = staticBody(engine::ShapeKind::Rect, 3, 0.5, 0);
const engine::BodyDef kDividerBody = staticBody(engine::ShapeKind::Rect, 3, 0.5, 0);
// Of the fixed bodies only the walls have any bounce, so a coin is thrown back from the sides but
// not from pegs, dividers or ground.
const engine::BodyDef kWallBody = staticBody(engine::ShapeKind::Rect, 3, 0, 0.3);
const engine::BodyDef kPegBody = staticBody(engine::ShapeKind::Circle, 1, 0, 0, geo::kPegRadius);

// The coin borrows the fixed bodies' builder and is then made dynamic, so that gravity and the
// nudge impulse can move it.
engine::BodyDef coinBody() {
    engine::BodyDef def = staticBody(engine::ShapeKind::Circle, 3, 0, 0, geo::kCoinRadius);
    def.type = engine::BodyType::Dynamic;
    return def;
}

void stopLoop() {
    dispatch("stop_sound", {{"sound", "plinko_sound"}});
}

} // namespace

void scene_plinko::create(const engine::Fields&) {
    dispatch("hideAd");
    score_ = 0;
    state_ = CoinState::Ready;
    leaving_ = false;

    const auto assets = assetManager::getAssets("game/plinko", view);
    coin_ = assets.get("coin");
    if (!coin_) {
        engine::console::print("PLINKO: the layout has no coin; using the default coin");
        coin_ = rt().display().newImageRect(view, "assets/images/plinko/coin.png", geo::kCoinSize,
                                            geo::kCoinSize);
        coin_->setPosition(geo::kCoinHome.x, geo::kCoinHome.y);
    }
    coin_->name = "coin";
    home_ = {coin_->x, coin_->y};
    startPulse();
    coinTouch_ = engine::makeHandler([this](const engine::Event& e) { return onCoinTouch(e); });
    coin_->addEventListener("touch", coinTouch_);
    landing_ = engine::makeListener([this](const engine::Event& e) {
        if (e.string("phase") != "began") return;
        if (e.object("target") == coin_ && e.object("other") == ground_) land(false);
    });

    buildBoard();

    lights_ = assets.animation("lights");
    if (lights_)
        animation::play(lights_, kTag); // its lights stand still with the game
    else
        engine::console::print("PLINKO: the layout has no lights animation");

    drawScore();

    for (const auto& slot : geo::kSlots) {
        auto label = factory::forgeShadowText(factory::numberText(slot.points), "main", geo::kSlotLabelSize);
        label->setPosition(slot.x, geo::kSlotY);
        view->insert(label);
        slotLabels_.push_back(label);
    }
}

engine::RectRef scene_plinko::invisibleRect(double x, double y, double w, double h, const std::string& name) {
    auto r = rt().display().newRect(view, x, y, w, h);
    // Hidden as well as nearly transparent: nothing of them would show, and blending these
    // fills into the software target would cost more than drawing the rest of the board.
    r->alpha = factory::kTouchableAlpha;
    r->isVisible = false;
    r->name = name;
    return r;
}

// The ground, dividers, walls and pegs stand in for what the board picture shows; the slot
// areas are what a landing is scored by.
void scene_plinko::buildBoard() {
    ground_ = invisibleRect(geo::kGroundCentre.x, geo::kGroundCentre.y, geo::kGroundSize.width,
                            geo::kGroundSize.height, "ground");
    std::vector<engine::ObjectRef> dividers, walls, pegs;
    for (double x : geo::kDividerXs)
        dividers.push_back(
            invisibleRect(x, geo::kDividerY, geo::kDividerSize.width, geo::kDividerSize.height, "divider"));
    for (double x : geo::kWallXs)
        walls.push_back(invisibleRect(x, geo::kWallY, geo::kWallSize.width, geo::kWallSize.height, "wall"));
    for (const auto& p : geo::pegCentres())
        pegs.push_back(invisibleRect(p.x, p.y, 2 * geo::kPegRadius, 2 * geo::kPegRadius, "peg"));
    // The slot areas get no physics body: the coin falls straight through them, and they are used
    // solely for the overlap test in scoreLanding.
    for (const auto& slot : geo::kSlots)
        slotAreas_.push_back(
            invisibleRect(slot.x, geo::kSlotY, geo::kSlotAreaSize.width, geo::kSlotAreaSize.height, "slot"));

    auto& physics = rt().physics();
    physics.start(0, kGravityY);
    physics.addBody(ground_, kGroundBody);
    for (const auto& d : dividers)
        physics.addBody(d, kDividerBody);
    for (const auto& w : walls)
        physics.addBody(w, kWallBody);
    for (const auto& p : pegs)
        physics.addBody(p, kPegBody);
}

void scene_plinko::show(const engine::Fields&) {
    eventManager::addListener("home_hit", engine::makeListener([this](const engine::Event&) {
                                  dispatch("button_sound");
                                  leaving_ = true; // a coin that lands on the way out counts for nothing
                                  changeScene("scene_map", {}, engine::Effect::SlideRight);
                              }),
                              kTag);
    gameButtons::listenForPause(view, kTag);
    eventManager::addListener("enterFrame", engine::makeListener([this](const engine::Event&) { onFrame(); }),
                              kTag);
}

void scene_plinko::hide() {
    rt().tweens().cancelTag(kTag);
    eventManager::removeAllEvents(kTag);
    // The loop only ends with a landing; a coin still falling as the scene goes must not leave
    // it playing on the next screen.
    if (state_ == CoinState::Falling) stopLoop();
}

// ---- the coin at rest: pulse and drag ----------------------------------------------------------

void scene_plinko::startPulse() {
    // The rest scale is read from the coin itself, so the coin must be at its resting size here;
    // stopPulse restores that size before any later restart.
    restScale_ = coin_->xScale;
    pulseTo(restScale_ - kPulseDepth, restScale_);
}

// Each finished leg starts the next with the two scales swapped. With a rest scale of 1 and a
// depth of 0.1, say, the targets run 0.9, 1, 0.9 and so on until the tween is cancelled. The
// callback holds the coin weakly, so the pulse does not keep it alive.
void scene_plinko::pulseTo(double scale, double next) {
    const std::weak_ptr<engine::DisplayObject> coin = coin_;
    pulse_ = rt().tweens().to(coin_, {.xScale = scale, .yScale = scale},
                              {.time = kPulseMs, .tag = kTag, .onComplete = [this, coin, scale, next] {
                                   if (coin.lock()) pulseTo(next, scale);
                               }});
}

void scene_plinko::stopPulse() {
    rt().tweens().cancel(pulse_);
    pulse_ = 0;
    coin_->setScale(restScale_, restScale_);
}

bool scene_plinko::isCoinPulsing() const {
    return pulse_ != 0 && rt().tweens().isActive(pulse_);
}

bool scene_plinko::onCoinTouch(const engine::Event& e) {
    auto& input = rt().input();
    const std::string& phase = e.string("phase");
    const bool focused = input.focus() == coin_;
    if (phase == "began") {
        stopPulse();
        input.setFocus(coin_);
        state_ = CoinState::Dragging;
        // Only x follows the finger, held within the drag limits; the coin keeps its height.
        coin_->x = std::clamp(e.number("x"), geo::kDragMinX, geo::kDragMaxX);
    } else if (phase == "moved") {
        if (focused) coin_->x = std::clamp(e.number("x"), geo::kDragMinX, geo::kDragMaxX);
    } else if (phase == "ended") {
        // Also a touch that began elsewhere and ends on the coin: it drops where it stands.
        input.setFocus(nullptr);
        // Without a drag the pulse is still running and would go on resizing the falling coin.
        if (state_ != CoinState::Dragging) stopPulse();
        // A falling coin can't be grabbed again; setUpNextCoin puts the listener back.
        coin_->removeEventListener("touch", coinTouch_);
        drop();
    } else if (focused) {
        // A cancelled drag (the window lost the finger) is no release: the coin goes home.
        input.setFocus(nullptr);
        coin_->setPosition(home_.x, home_.y);
        state_ = CoinState::Ready;
        startPulse();
    }
    return true;
}

// ---- falling and landing -----------------------------------------------------------------------

void scene_plinko::drop() {
    dispatch("plinko_sound", {{"loops", -1}});
    coin_->name = "coin";
    // The body is added only now, since the physics world has been running since buildBoard and
    // would otherwise pull the resting coin down.
    rt().physics().addBody(coin_, coinBody());
    coin_->addEventListener(engine::Physics::kCollisionEvent, landing_);
    ground_->addEventListener(engine::Physics::kCollisionEvent, landing_);
    state_ = CoinState::Falling;
    stillAt_ = {coin_->x, coin_->y};
    stillFrames_ = 0;
    fallFrames_ = 0;
}

// The stopped-coin watch, once per frame while the coin falls.
void scene_plinko::onFrame() {
    if (state_ != CoinState::Falling || rt().physics().isPaused()) return;
    ++fallFrames_;
    const engine::Vec2 at{coin_->x, coin_->y};
    // The reference point moves only once the coin is far enough from it, so a slow roll still
    // counts as movement when its small steps add up.
    if (std::hypot(at.x - stillAt_.x, at.y - stillAt_.y) >= kStillDistance) {
        stillAt_ = at;
        stillFrames_ = 0;
    } else if (++stillFrames_ >= kStillFrames) {
        land(true);
    } else if (stillFrames_ % kNudgeFrames == 0) {
        // Balanced on a peg or on a divider's top: a small push to one side, chosen by the
        // game's generator, tips it off so that it falls on.
        auto& physics = rt().physics();
        const double side = rt().random().integer(0, 1) == 0 ? -1 : 1;
        // Multiplying by the mass makes the change of speed kNudgeSpeed whatever the coin weighs.
        physics.applyLinearImpulse(*coin_, side * kNudgeSpeed * physics.mass(*coin_), 0);
        ++nudges_;
    }
}

void scene_plinko::land(bool stopped) {
    // A second report of the same landing stops here because the state has already changed. When
    // leaving, the state stays Falling, which is what makes hide stop the sound loop.
    if (state_ != CoinState::Falling || leaving_) return;
    state_ = CoinState::Landed;
    // Slot and points start as a miss; scoreLanding fills them in, so it must run after this.
    lastLanding_ = {-1, 0, fallFrames_, stopped};
    ++landings_;
    // This delay must be shorter than kNextCoinDelayMs. Otherwise the pause would follow the
    // resume in setUpNextCoin, and the next coin would hang where it was dropped, with onFrame
    // skipping its watch too.
    rt().tweens().delay({.time = kPauseDelayMs, .tag = kTag, .onComplete = [] { rt().physics().pause(); }});
    scoreLanding();
    stopLoop();
}

void scene_plinko::scoreLanding() {
    // The last overlapping slot in slot order counts.
    int slot = -1;
    for (size_t i = 0; i < slotAreas_.size(); ++i)
        if (collision::isColliding(slotAreas_[i], coin_)) slot = static_cast<int>(i);
    // A coin that overlaps no slot, such as one stopped high among the pegs, keeps slot -1 and
    // earns 0 points.
    const int points = slot < 0 ? 0 : geo::kSlots[static_cast<size_t>(slot)].points;
    lastLanding_.slot = slot;
    lastLanding_.points = points;
    // A good landing rings; one worth nothing buzzes, so that a miss is heard as a miss.
    dispatch(points > 0 ? "good_alert_sound" : "incorrect_sound");
    score_ += points;
    drawScore();

    // A win returns before the next coin is scheduled, so the touch listener stays off and no
    // further coin can be dropped under the prize popup.
    if (score_ >= kPointsToWin) {
        state_ = CoinState::Won;
        const EggKind egg = winMenu::randomPrizeGameEgg();
        winMenu::initialize(view, kTag);
        winMenu::showEggPrizes({egg});
        return;
    }
    rt().tweens().delay({.time = kNextCoinDelayMs, .tag = kTag, .onComplete = [this] { setUpNextCoin(); }});
}

void scene_plinko::setUpNextCoin() {
    auto& physics = rt().physics();
    physics.resume();
    // The body goes before the coin is moved home, so that the resumed physics no longer acts on
    // it there.
    physics.removeBody(*coin_);
    // drop adds these two again, so leaving them on would register them twice for the next fall.
    coin_->removeEventListener(engine::Physics::kCollisionEvent, landing_);
    ground_->removeEventListener(engine::Physics::kCollisionEvent, landing_);
    coin_->addEventListener("touch", coinTouch_);
    coin_->setPosition(home_.x, home_.y);
    state_ = CoinState::Ready;
    startPulse();
}

void scene_plinko::drawScore() {
    std::string digits = std::to_string(score_);
    // Scores below ten are padded to two digits: 5 shows as 05, while 12 stays as it is.
    if (score_ < 10) digits.insert(digits.begin(), '0');
    sceneEffects::replaceCounter(scoreText_, view, digits, geo::kScoreCentre.x, geo::kScoreCentre.y, "score",
                                 geo::kScoreFontSize);
}

} // namespace game
