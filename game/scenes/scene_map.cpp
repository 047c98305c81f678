/*
 * Draws the board with a pulsing token on the space for the player's level, and a wheel that picks
 * the next game. Control runs one way: tapping the token opens the wheel overlay, dragging records
 * rotations, and releasing after enough movement starts a chain of tweens that ends in a scene
 * change. The chosen game's key goes into the global listPlayedGames, and its scene name into
 * TARGET_SCENE, which the hand-off scene reads. Tweens and bus listeners share kTag, so destroy
 * can drop them together.
 */
#include "scenes/scene_map.hpp"

#include "config/sharedGeometry.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "scenes/sceneEffects.hpp"
#include "utility/assetManager.hpp"
#include "utility/eventManager.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"
#include "utility/firstSteps.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

double angleDegrees(double x, double y, engine::Vec2 centre) {
    return std::atan2(y - centre.y, x - centre.x) * 180.0 / M_PI;
}

} // namespace

void scene_map::create(const engine::Fields&) {
    // Filled only when empty, so the games already played in this cycle survive repeated visits to
    // the map.
    if (!listPlayedGames) listPlayedGames.emplace();
    dispatch("hideAd");
    spinning_ = false;
    dragging_ = false;
    recent_.clear();

    auto& d = rt().display();
    const int level = fileParsing::getUserLevel();
    const int space = geometry::spaceForLevel(level);
    const int background = geometry::backgroundForSpace(space);

    auto bg = d.newImageRect(view, "assets/images/background/map" + std::to_string(background) + "_dots.png",
                             geometry::kDesignWidth, geometry::kDesignHeight);
    bg->name = "background";
    bg->setPosition(geometry::kDesignWidth / 2, geometry::kDesignHeight / 2);

    const geometry::Point at = geometry::boardSpace(space);
    token_ = d.newImageRect(view, "assets/images/background/player_icon2.png", geometry::kPlayerTokenSize,
                            geometry::kPlayerTokenSize);
    token_->name = "player";
    token_->setPosition(at.x, at.y);
    sceneEffects::pulse(token_, kTag);
    // Kept in a member because openWheel needs this same handler to take the listener off again.
    tokenTap_ = engine::makeHandler([this](const engine::Event&) {
        openWheel();
        return true;
    });
    token_->addEventListener("tap", tokenTap_);
    if (firstSteps::pending(firstSteps::Step::TapToken)) showTokenHint(at.x, at.y);

    overlay_ = d.newGroup(view);
    overlay_->name = "wheelOverlay";
    auto assets = assetManager::getAssets("menu/map", overlay_);
    auto shadow = factory::forgeShadowText("Spin the wheel!", "main", 48);
    shadow->setPosition(geometry::kDesignWidth / 2, 945);
    overlay_->insert(shadow);
    overlay_->isVisible = false;
    // A layout without a wheel leaves this null; show then attaches no touch handler, so no spin
    // can start.
    wheel_ = assets.count("wheel") ? assets["wheel"] : nullptr;
    // Home is moved out of the overlay into the view, so hiding the overlay does not hide it.
    if (auto home = assets.count("home") ? assets["home"] : nullptr) view->insert(home);
}

void scene_map::show(const engine::Fields&) {
    if (wheel_) {
        wheelTouch_ = engine::makeHandler([this](const engine::Event& e) { return onWheelTouch(e); });
        wheel_->addEventListener("touch", wheelTouch_);
    }
    homeHandler_ = engine::makeListener([this](const engine::Event&) {
        dispatch("button_sound");
        // Leaving mid-spin is refused, though the click still sounds. The flag stays set through
        // both spins and the settling pause.
        if (spinning_) return;
        changeScene("scene_menu", {}, engine::Effect::SlideRight);
    });
    eventManager::addListener("home_hit", homeHandler_, kTag);
}

void scene_map::destroy() {
    // The tween callbacks capture this, so none may be left to fire once the scene is gone.
    rt().tweens().cancelTag(kTag);
    eventManager::removeAllEvents(kTag);
}

void scene_map::showTokenHint(double x, double y) {
    // Above the token, pointing down at it; below it, pointing up, where the top is too near.
    const double reach = geometry::kPlayerTokenSize / 2 + kHintGap;
    // The hint goes above only if gap, arrow and the whole bubble fit. With a token 100 units
    // high, reach is 56 and y must exceed 56 + 84 + 112 = 252.
    const bool above = y - reach - kHintArrowLength - kHintBubbleHalfHeight * 2 > 0;
    const double side = above ? -1 : 1;
    const engine::Vec2 arrow{x, y + side * (reach + kHintArrowLength / 2)};
    // Keeps the bubble 8 units inside either edge, while the arrow stays in line with the token.
    const double bubbleX =
        std::clamp(x, kHintBubbleHalfWidth + 8, geometry::kDesignWidth - kHintBubbleHalfWidth - 8);
    const engine::Vec2 bubble{bubbleX, arrow.y + side * (kHintArrowLength / 2 + kHintBubbleHalfHeight)};
    hint_ = sceneEffects::hint(view, {"tap your egg"}, bubble, arrow, above ? 0 : 180, kTag);
}

void scene_map::openWheel() {
    dispatch("button_sound");
    if (hint_) {
        hint_->removeSelf();
        hint_ = nullptr;
        firstSteps::markDone(firstSteps::Step::TapToken);
    }
    token_->removeEventListener("tap", tokenTap_); // the wheel opens once per visit
    overlay_->anchorChildren = true;
    overlay_->setPosition(geometry::kDesignWidth / 2, geometry::kDesignHeight / 2);
    overlay_->setScale(0.5, 0.5);
    overlay_->isVisible = true;
    const std::weak_ptr<engine::DisplayObject> wheel = wheel_;
    rt().tweens().to(overlay_, {.xScale = 1, .yScale = 1}, {.time = 400, .tag = kTag, .onComplete = [wheel] {
                                                                // The wheel starts upright once the overlay has
                                                                // grown to full size. The weak reference skips this
                                                                // if the wheel is gone or was never loaded.
                                                                if (auto w = wheel.lock()) w->rotation = 0;
                                                            }});
}

bool scene_map::onWheelTouch(const engine::Event& e) {
    const std::string& phase = e.string("phase");
    if (phase == "began") {
        rt().input().setFocus(wheel_);
        dragging_ = true;
        dragStartRotation_ = wheel_->rotation;
        recent_.clear();
        return true;
    }
    if (!dragging_) return true; // a touch that began elsewhere does not drive the wheel
    if (phase == "moved") {
        // The centre is taken in content coordinates so that it can be compared with the touch
        // positions.
        const engine::Vec2 centre = wheel_->localToContent(0, 0);
        const double start = angleDegrees(e.number("xStart"), e.number("yStart"), centre);
        const double current = angleDegrees(e.number("x"), e.number("y"), centre);
        // Turns the wheel by the finger's angle around the centre since the press: from 10
        // degrees, a finger going from 0 to 30 leaves it at 40.
        wheel_->rotation = current - start + dragStartRotation_;
        recent_.push_back(wheel_->rotation);
        // Only the last three rotations count, so the flick is judged by the end of the drag.
        if (recent_.size() > 3) recent_.erase(recent_.begin());
        return true;
    }
    // ended or cancelled
    rt().input().setFocus(nullptr);
    dragging_ = false;
    // A direction needs two recorded rotations. A mere tap or a cancelled touch leaves the wheel
    // ready for another drag.
    if (phase == "ended" && recent_.size() >= 2) spin();
    return true;
}

void scene_map::spin() {
    // From here the tweens own the rotation; a further drag would fight them or start a second
    // spin.
    wheel_->removeEventListener("touch", wheelTouch_);
    spinning_ = true;
    // The oldest two of the recorded rotations give the direction of the flick.
    const double target = recent_[0] - recent_[1] > 0 ? -kSpinTarget : kSpinTarget;
    dispatch("wheel_spin_sound");
    const std::weak_ptr<engine::DisplayObject> wheel = wheel_;
    rt().tweens().to(
        wheel_, {.rotation = target},
        {.time = kFirstSpinMs, .tag = kTag, .onComplete = [this, wheel, target] {
             auto w = wheel.lock();
             if (!w) return;
             std::vector<const geometry::PickerSlot*> open;
             for (const auto& slot : geometry::kPickerSlots) {
                 const auto& played = *listPlayedGames;
                 if (std::find(played.begin(), played.end(), slot.gameKey) == played.end())
                     open.push_back(&slot);
             }
             if (open.empty()) { // a cycle can never be full between spins; start a new one
                 listPlayedGames->clear();
                 for (const auto& slot : geometry::kPickerSlots)
                     open.push_back(&slot);
             }
             // The draw runs from 1 to the number of open slots, so 1 is taken off to index the
             // vector.
             const auto* chosen =
                 open[static_cast<size_t>(rt().random().integer(1, static_cast<long long>(open.size())) - 1)];
             const std::string key(chosen->gameKey);
             // One more full turn the same way, then on to the slot. The target is a whole number
             // of turns, so either direction rests at the slot's angle: for 72, 1872 and -1728
             // look the same.
             const double rest = target > 0 ? target + 360 + chosen->angle : target - 360 + chosen->angle;
             rt().tweens().to(w, {.rotation = rest},
                              {.time = kSecondSpinMs, .tag = kTag, .onComplete = [this, key] {
                                   rt().tweens().delay(
                                       {.time = kSettleMs, .tag = kTag, .onComplete = [this, key] {
                                            // Must be set before the change to scene_clean, which
                                            // enters whatever scene is named here.
                                            TARGET_SCENE = "scene_" + key;
                                            spinning_ = false;
                                            listPlayedGames->push_back(key);
                                            // The fifth game empties the list, itself included, so
                                            // every slot is open again on the next visit.
                                            if (listPlayedGames->size() >= 5) listPlayedGames->clear();
                                            changeScene("scene_clean", {}, engine::Effect::Fade);
                                        }});
                               }});
         }});
}

} // namespace game
