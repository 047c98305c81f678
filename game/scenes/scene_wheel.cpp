#include "scenes/scene_wheel.hpp"

#include "config/wheelGeometry.hpp"
#include "main/app.hpp"
#include "scenes/gameButtons.hpp"
#include "scenes/sceneEffects.hpp"
#include "utility/assetManager.hpp"
#include "utility/eventManager.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

namespace wg = wheelGeometry;

// The slow phase starts at speed and runs out like a real wheel: the last peg passes the pointer
// with about a third of the time to go, and the wheel creeps on to the segment's middle.
double easeOutCubic(double t) {
    const double u = 1 - t;
    return 1 - u * u * u;
}

// The running pulse tween is kept on the button itself, in its "handle" field.
void holdHandle(engine::DisplayObject& button, engine::TweenId id) {
    button.props["handle"] = engine::Value::opaque(id);
}

engine::TweenId heldHandle(const engine::DisplayObject& button) {
    auto it = button.props.find("handle");
    if (it == button.props.end()) return 0;
    const std::any* a = it->second.asOpaque();
    const auto* id = a ? std::any_cast<engine::TweenId>(a) : nullptr;
    return id ? *id : 0;
}

// One half of the pulse: scale to s, then the other half back to `next`.
void pulseTo(const std::weak_ptr<engine::DisplayObject>& w, double s, double next) {
    auto button = w.lock();
    if (!button) return;
    const engine::TweenId id = rt().tweens().to(button, {.xScale = s, .yScale = s},
                                                {.time = scene_wheel::kPulseMs,
                                                 .tag = scene_wheel::kTag,
                                                 .onComplete = [w, s, next] { pulseTo(w, next, s); }});
    holdHandle(*button, id);
}

} // namespace

void scene_wheel::create(const engine::Fields&) {
    dispatch("showBannerAd", {{"isBottom", true}});
    won_.clear();
    eggPictures_.clear();
    spinning_ = false;

    assets_ = assetManager::getAssets("game/wheel", view);
    if (!gameButtons::layoutUsable(assets_, "game/wheel", kTag)) return;
    wheel_ = asset("wheel");
    if (!wheel_) {
        // The layout lost its wheel (the loader has said so): turn a stand-in, so the game still ends.
        wheel_ = rt().display().newGroup(view);
        wheel_->setPosition(wg::kWheelCentre.x, wg::kWheelCentre.y);
    }
    lastRotation_ = wheel_->rotation;
    blur_ = asset("wheel_blur");
    if (blur_) blur_->alpha = 0;
    if (auto wedge = asset("wedge")) {
        wedge->setAnchor(wg::kWedgeAnchor.x, wg::kWedgeAnchor.y);
        wedge->setPosition(wg::kWedgePosition.x, wg::kWedgePosition.y);
    }
    spinsLeft_ = kSpinsPerGame;
    drawSpinsLeft();
    spin_ = asset("spin");
    startPulse();
}

void scene_wheel::show(const engine::Fields&) {
    if (assets_.empty()) return; // no layout: on the way back to the map
    gameButtons::listenForPause(view, kTag);
    gameButtons::listenForMap(kTag);
    eventManager::addListener("spin_hit",
                              engine::makeListener([this](const engine::Event&) { onSpinPressed(); }), kTag);
    eventManager::addListener("enterFrame",
                              engine::makeListener([this](const engine::Event&) { followWheel(); }), kTag);
}

void scene_wheel::hide() {
    rt().tweens().cancelTag(kTag);
    eventManager::removeAllEvents(kTag);
}

void scene_wheel::onSpinPressed() {
    dispatch("button_sound");
    // The flag stays set after the last egg, so presses then only click too.
    if (spinning_ || spinsLeft_ <= 0) return;
    stopPulse();
    spinning_ = true;
    spinsLeft_ -= 1;
    drawSpinsLeft();
    spinWheel();
}

void scene_wheel::spinWheel() {
    dispatch("wheel_spin_sound");
    rt().tweens().to(wheel_, {.rotation = wheel_->rotation + kFastTurn},
                     {.time = kFastMs, .tag = kTag, .onComplete = [this] {
                          const auto k =
                              rt().random().integer(1, static_cast<long long>(wg::kSegments.size()));
                          slowDownOnto(static_cast<std::size_t>(k - 1));
                      }});
}

// On past the next whole turn, to rest with the segment under the pointer.
void scene_wheel::slowDownOnto(std::size_t segment) {
    const double turns = std::floor(wheel_->rotation / 360);
    const double rest = 360 * (turns + 1) + wg::kSegments[segment].stopAngle;
    rt().tweens().to(wheel_, {.rotation = rest},
                     {.time = kSlowMs, .easing = easeOutCubic, .tag = kTag, .onComplete = [this, segment] {
                          landEgg(segment);
                      }});
}

void scene_wheel::landEgg(std::size_t segment) {
    const EggKind kind(wg::kSegments[segment].eggKind);
    const auto size = geometry::kEggFullSize;
    auto egg = rt().display().newImageRect(view, "assets/images/eggs/" + kind + "_full.png", size.width,
                                           size.height);
    sceneEffects::addBelowPopups(view, egg);
    egg->name = kind;
    egg->setPosition(wg::kEggPopPoint.x, wg::kEggPopPoint.y);
    egg->setScale(wg::kEggScale, wg::kEggScale);
    eggPictures_.push_back(egg);
    won_.push_back(kind);
    if (won_.size() < 2) dispatch("wheel_crowd_sound");

    const auto place = wg::kEggRestPlaces[std::min(won_.size(), wg::kEggRestPlaces.size()) - 1];
    rt().tweens().to(
        egg, {.x = place.x, .y = place.y},
        {.time = kEggFlightMs, .easing = engine::easing::outQuad, .tag = kTag, .onComplete = [this] {
             if (spinsLeft_ <= 0) {
                 winMenu::initialize(view, kTag);
                 winMenu::showEggPrizes(won_);
                 return;
             }
             startPulse();
             spinning_ = false;
         }});
}

// Follows the wheel's speed, once a frame. At 30 frames a second the fast phase turns the wheel
// by about a segment a frame, which the eye would take for a wheel standing still: above a few
// degrees a frame the smeared picture fades in over it.
//
// The pointer is a flapper: each peg on the rim (one between every two segments) pushes it aside
// as it comes past, and it springs back; when pegs come faster than it can follow it stays pushed.
// At rest its segment's middle is under it and it hangs straight.
void scene_wheel::followWheel() {
    const double step = std::fabs(wheel_->rotation - lastRotation_);
    lastRotation_ = wheel_->rotation;
    if (blur_) {
        blur_->rotation = wheel_->rotation;
        blur_->alpha = std::clamp((step - kBlurFromStep) / (kBlurFullStep - kBlurFromStep), 0.0, 1.0);
    }
    auto wedge = asset("wedge");
    if (!wedge) return;
    // How far the wheel has turned from one peg at the pointer to the next, from 0 to 1.
    double p = std::fmod(wheel_->rotation - wg::kSegmentSpan / 2, wg::kSegmentSpan) / wg::kSegmentSpan;
    if (p < 0) p += 1;
    double push = 0;
    if (step >= kFlapHeldStep) {
        push = 1;
    } else if (p > 1 - kFlapPushPart) {
        push = (p - (1 - kFlapPushPart)) / kFlapPushPart;
    } else if (p < kFlapReturnPart) {
        push = 1 - p / kFlapReturnPart;
    }
    // Pegs passing clockwise push the tip along with them: the flapper turns anticlockwise on its pin.
    wedge->rotation = -kFlapDegrees * push;
}

void scene_wheel::startPulse() {
    if (spin_) pulseTo(spin_, kPulseScale, 1);
}

void scene_wheel::stopPulse() {
    if (!spin_) return;
    rt().tweens().cancel(heldHandle(*spin_));
    spin_->props.erase("handle");
    spin_->setScale(1, 1);
}

void scene_wheel::drawSpinsLeft() {
    sceneEffects::replaceCounter(spinsText_, view, std::to_string(spinsLeft_), wg::kSpinsLeftPosition.x,
                                 wg::kSpinsLeftPosition.y, "spinsLeft");
}

} // namespace game
