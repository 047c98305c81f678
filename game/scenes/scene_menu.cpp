/*
 * Runs the main menu: create loads the layout and makes the two switches match the saved mute
 * flags, then show connects the buttons to what they do. While the menu is up, a switch's alpha is
 * its state: full means on, anything less means off. A press flips the alpha and dispatches an
 * event named after the button with the new state. Listeners and repeating tweens share kTag, and
 * destroy uses it to clear them all.
 */
#include "scenes/scene_menu.hpp"

#include "main/app.hpp"
#include "main/gallery.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "scenes/sceneEffects.hpp"
#include "utility/assetManager.hpp"
#include "utility/eventManager.hpp"

namespace game {

namespace {

using Weak = std::weak_ptr<engine::DisplayObject>;

// Down 30 over a second, back up over a second and a half, a pause, and again.
void bob(const Weak& w, double restY) {
    // Each leg takes the logo afresh from the weak reference, so the loop ends by itself once the
    // logo is gone. Both legs aim at positions worked out from restY, not from where the logo
    // stands, so it cannot drift: with restY 200 it goes to 230 and back to 200.
    auto logo = w.lock();
    if (!logo) return;
    auto& tw = rt().tweens();
    tw.to(logo, {.y = restY + 30},
          {.time = 1000, .tag = scene_menu::kTag, .onComplete = [w, restY] {
               auto l = w.lock();
               if (!l) return;
               rt().tweens().to(l, {.y = restY},
                                {.time = 1500, .tag = scene_menu::kTag, .onComplete = [w, restY] {
                                     rt().tweens().delay({.time = 100,
                                                          .tag = scene_menu::kTag,
                                                          .onComplete = [w, restY] { bob(w, restY); }});
                                 }});
           }});
}

// Links the picture that create adds to the search in showSoundOff; both must use the same name.
const char* const kSoundOffName = "button_sound_off";

// The sound switch has one picture of its own: off, a crossed-out speaker shows in its place,
// dimmed like the music switch's, while the switch itself still takes the touches.
void showSoundOff(const engine::ObjectRef& button, bool off) {
    // No button, or one that is in no group, leaves nothing to switch.
    const engine::GroupRef parent = button ? button->parent() : nullptr;
    if (!parent) return;
    button->isVisible = !off;
    // The switch has just been hidden if the sound is off. It must still take touches, or the
    // sound could not be turned on again.
    button->isHitTestable = true;
    for (const auto& c : parent->children())
        if (c->name == kSoundOffName) {
            c->isVisible = off;
            // Copied from the button, so callers set the button's alpha before they call.
            c->alpha = button->alpha;
        }
}

// Shared by the sound and music switches; it goes by the pressed object's alpha alone.
void onSwitch(const engine::Event& e) {
    auto target = e.object("target");
    if (!target) return;
    std::string state;
    // A switch at 0.5 goes to 1 and reports "on"; one at 1 goes to 0.5 and reports "off".
    if (target->alpha < 1) {
        target->alpha = 1;
        state = "on";
    } else {
        target->alpha = 0.5;
        state = "off";
    }
    if (target->name == "button_sound") showSoundOff(target, state == "off");
    // The toggle field sets this apart from the plain "button_sound" that the other buttons
    // dispatch as their click.
    dispatch(target->name, {{"toggle", state}});
}

} // namespace

void scene_menu::create(const engine::Fields&) {
    dispatch("showBannerAd", {{"isBottom", true}});
    assets_ = assetManager::getAssets("menu/menu", view);
    if (auto logo = asset("logo")) bob(logo, logo->y);
    // Only the muted case needs work; otherwise the layout's own pictures stand. The 0.5 is more
    // than looks: onSwitch reads it, so the first press turns the music on.
    if (auto music = asset("button_music"); music && MUSIC_MUTED) {
        if (auto on = music->props["toggleOn"].asObject()) on->isVisible = false;
        if (auto off = music->props["toggleOff"].asObject()) off->isVisible = true;
        music->alpha = 0.5;
    }
    if (auto sound = asset("button_sound")) {
        // Above the switch and taking no touches of its own, so the switch still gets them.
        auto off = rt().display().newImageRect(nullptr, "assets/images/buttons/sound_off.png", sound->width(),
                                               sound->height());
        off->name = kSoundOffName;
        off->setPosition(sound->x, sound->y);
        off->setScale(sound->xScale, sound->yScale);
        // Made without a parent so that its depth can be chosen here. With the switch at index 4
        // the picture goes in at 5, directly above it; if the view does not hold the switch, it
        // goes on top of everything.
        const int at = view->indexOf(*sound);
        view->insertAt(at >= 0 ? static_cast<size_t>(at) + 1 : view->numChildren(), off);
        if (SOUND_MUTED) sound->alpha = 0.5;
        // Called for both states, since the new picture has to be hidden when the sound is on.
        showSoundOff(sound, SOUND_MUTED);
    }
}

void scene_menu::show(const engine::Fields&) {
    if (ENABLE_DEMO_GAME_BUTTON) {
        demo_ = rt().display().newImageRect(view, "assets/images/buttons/demo_button.png", 260, 200);
        demo_->name = "demoGame";
        // Placed by share of the content size, a fifth of the way across and near the top, not at
        // fixed design coordinates.
        demo_->setPosition(0.2 * rt().contentWidth(), 0.08 * rt().contentHeight());
        demo_->addEventListener("tap", engine::makeHandler([](const engine::Event&) {
                                    dispatch("button_sound");
                                    rt().platform().openURL(DEMO_GAME_URL);
                                    return true;
                                }));
        sceneEffects::pulse(demo_, kTag);
    }
    // The gallery listener captures this copy of the reference instead of the scene, and so holds
    // the view for as long as the listener itself lives.
    const engine::GroupRef v = view;
    eventManager::addListener("play_hit", engine::makeListener([](const engine::Event&) {
                                  dispatch("button_sound");
                                  changeScene("scene_map", {}, engine::Effect::SlideLeft);
                              }),
                              kTag);
    eventManager::addListener("gallery_hit", engine::makeListener([v](const engine::Event&) {
                                  dispatch("button_sound");
                                  forgeGallery(v);
                              }),
                              kTag);
    eventManager::addListener("more_games_hit", engine::makeListener([](const engine::Event&) {
                                  dispatch("button_sound");
                                  rt().platform().openURL(MORE_GAMES_LINK);
                              }),
                              kTag);
    // One handler serves both switches, because onSwitch finds out from the event's target which
    // one was pressed.
    const engine::Handler onSwitchHandler = engine::makeListener(onSwitch);
    eventManager::addListener("sound_hit", onSwitchHandler, kTag);
    eventManager::addListener("music_hit", onSwitchHandler, kTag);
    dispatch("menu_music");
}

void scene_menu::destroy() {
    // The logo's loop starts its next leg from a callback, but every leg and the pause carry the
    // tag, so cancelling it breaks the loop at any point.
    rt().tweens().cancelTag(kTag);
    eventManager::removeAllEvents(kTag);
}

} // namespace game
